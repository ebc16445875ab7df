// The download step against a real local HTTPS server: request settings, the local file it
// leaves, and the message each failure gives the user.
#include "TestHttpsServer.h"
#include "common/SystemSettings.h"
#include "online/DownloadStep.h"

#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// Expected user message when the failure text mentions a connection reset; the failureMapping rows
// show this wins even when the text also mentions a time-out, and the match ignores case.
const QString serverDown = QStringLiteral("Infelizmente nosso SERVIDOR está temporariamente indisponível");
// Expected when the failure text contains "timeout" in any case and no reset; the "timed out only"
// row shows that the words "timed out" alone fall through to the generic "Erro: " form.
const QString tooSlow =
    QStringLiteral("Infelizmente o tempo de Download pode ter demorado mais que o normal");

// A file that cannot be opened reads as "<missing>", never as empty bytes, so a missing file
// cannot pass a comparison with an emptied one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed open is recorded as a test failure, but QVERIFY returns only from this helper, so the
// calling test keeps going.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // Truncate matters when the caller overwrites a longer file: without it the old tail would
    // stay behind the new content.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A payload big enough to cross several TLS records, with a recognisable pattern.
QByteArray payload()
{
    QByteArray data;
    // Appends "0 1 2 ..." until the size reaches 300 * 1024 = 307200 bytes; the last number may
    // overshoot by a few bytes. The loop is deterministic, so every call yields identical bytes
    // and tests can compare against a fresh payload().
    for (int i = 0; data.size() < 300 * 1024; ++i)
        data += QByteArray::number(i) + ' ';
    return data;
}

// Runs the download of the fixed remote path and returns the text of any thrown std::exception; an
// empty result means the download finished without throwing.
QString downloadFailure(const QString &localFile, const DownloadSettings &settings)
{
    try {
        DownloadStep::doDownload(localFile, QStringLiteral("/atualizacao/global/modelos.zip"), settings);
    } catch (const std::exception &error) {
        // The messages carry accented characters, so what() is read as UTF-8.
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

// One HTTPS server and one temporary folder serve every test function; the server is started once
// in initTestCase and keeps its files between functions.
class tst_DownloadStep : public QObject
{
    Q_OBJECT
    TestHttpsServer server;
    // The same local file names are reused between data rows, which is why each test writes the
    // file's starting content itself.
    QTemporaryDir work;

  private slots:
    void initTestCase()
    {
        QString error;
        // If the server cannot start, the test case stops here with the server's own error text.
        QVERIFY2(server.start(&error), qPrintable(error));
        // Registered once; the rows that ask for modelos.zip download this payload, and others
        // compare against payload() afterwards.
        server.putFile(QStringLiteral("modelos.zip"), payload());
    }

    void failureMapping_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // Rows for the pure text mapping, with no network involved.
        QTest::newRow("reset") << "Recv failure: Connection reset by peer" << serverDown;
        // Both words present in mixed case: reset takes precedence over time-out.
        QTest::newRow("reset before timeout") << "connection RESET by PEER after TimeOut" << serverDown;
        QTest::newRow("timeout lower case") << "read timeout: no data" << tooSlow;
        QTest::newRow("timed out only") << "Operation timed out"
                                        << "Erro: Operation timed out";
        QTest::newRow("other") << "HTTP/1.1 404 Not Found"
                               << "Erro: HTTP/1.1 404 Not Found";
    }
    void failureMapping()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(DownloadStep::mapFailure(message), shown);
    }

    // A successful download must overwrite the local file completely and send a fixed set of
    // request headers.
    void goodDownloadSendsTheFixedRequest()
    {
        const QString local = work.filePath(QStringLiteral("good.zip"));
        // 500 KiB of 'x' is longer than the roughly 300 KiB payload, so the comparison below fails
        // if the download appends or writes in place without emptying the file first.
        writeFile(local, QByteArray(500 * 1024, 'x')); // longer than the download: must be emptied first
        // The mode given to settings() ends up as the first path segment: "ok" gives
        // "/ok/atualizacao/global/modelos.zip", as checked below.
        QCOMPARE(downloadFailure(local, server.settings(QStringLiteral("ok"))), QString());
        QCOMPARE(readAll(local), payload());

        // The server records the last request as JSON with method, path and a headers object.
        const QJsonObject request = server.lastRequest();
        QCOMPARE(request.value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(request.value("path").toString(), QStringLiteral("/ok/atualizacao/global/modelos.zip"));
        const QJsonObject headers = request.value("headers").toObject();
        // The header values are compared literally, so any change to the request settings in the
        // download step shows up here.
        QCOMPARE(headers.value("Accept").toString(), QStringLiteral("text/html, */*"));
        QCOMPARE(headers.value("User-Agent").toString(),
                 QStringLiteral("Mozilla/3.0 (compatible; IndyLibrary)"));
        QCOMPARE(headers.value("Content-Type").toString(),
                 QStringLiteral("application/x-www-form-urlencoded"));
    }

    // Each failure: the user's message, and what the local file holds afterwards.
    void failures_data()
    {
        QTest::addColumn<QString>("mode");
        // trusted = false makes the download fail with the self-signed certificate message;
        // trustTestCa = false clears the extra CA file from the settings instead.
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("trustTestCa");
        QTest::addColumn<QString>("servedName");
        QTest::addColumn<QString>("message");
        // True where the transfer may stop mid-body, so a strict prefix of the payload, possibly
        // empty, is an acceptable leftover.
        QTest::addColumn<bool>("mayBePartial");

        QTest::newRow("404") << "ok" << true << true << "missing.zip"
                             << "Erro: HTTP/1.1 404 Not Found" << false;
        // A 302 is reported as an error with its status line rather than followed, and its body is
        // not kept.
        QTest::newRow("redirect not followed") << "redirect" << true << true << "modelos.zip"
                                               << "Erro: HTTP/1.1 302 Found" << false;
        QTest::newRow("reset mid-body") << "reset" << true << true << "modelos.zip" << serverDown << true;
        // The stall mode stops sending after the body has started, so some bytes may already be on
        // disk.
        QTest::newRow("stall past read timeout")
            << "stall" << true << true << "modelos.zip" << tooSlow << true;
        QTest::newRow("untrusted certificate")
            << "ok" << false << true << "modelos.zip"
            << "Erro: SSL certificate problem: self-signed certificate" << false;
        // The server is trusted, but without the test CA the chain cannot be verified.
        QTest::newRow("test CA not added")
            << "ok" << true << false << "modelos.zip"
            << "Erro: SSL certificate problem: unable to get local issuer certificate" << false;
    }
    void failures()
    {
        QFETCH(QString, mode);
        QFETCH(bool, trusted);
        QFETCH(bool, trustTestCa);
        QFETCH(QString, servedName);
        QFETCH(QString, message);
        QFETCH(bool, mayBePartial);

        const QString local = work.filePath(QStringLiteral("failure.zip"));
        // Every row starts from this text; because it is not a prefix of the payload, both checks
        // below also prove that it was replaced.
        writeFile(local, "previous content");
        DownloadSettings settings = server.settings(mode, trusted);
        // Removing the extra CA file leaves only the default trust store, which does not know the
        // test CA.
        if (!trustTestCa)
            settings.http.extraCaFile.clear();
        QString failure;
        try {
            DownloadStep::doDownload(local, QStringLiteral("/atualizacao/global/") + servedName, settings);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        QCOMPARE(failure, message);

        // For error responses the file must be empty, not left with the old content or the
        // server's error body.
        const QByteArray left = readAll(local);
        if (mayBePartial) {
            // An empty file passes, since every byte array starts with an empty one; a full-size
            // file does not.
            QVERIFY2(payload().startsWith(left) && left.size() < payload().size(), "not a strict prefix");
        } else {
            QCOMPARE(left, QByteArray()); // nothing of an error response's body
        }
    }

    // A server that accepts the connection but never answers the TLS handshake.
    void connectTimeoutGivesTheDownloadTimeMessage()
    {
        // It accepts the TCP connection but never reads or writes, so the TLS handshake waits
        // until the connect time-out.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        DownloadSettings settings = server.settings(QStringLiteral("ok"));
        // The base URL points straight at the silent port, without the mode path segment.
        settings.baseUrl = QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort());
        // 800 ms keeps the test short; the expected tooSlow message shows that a handshake
        // time-out maps the same way as a read time-out.
        settings.http.connectTimeoutMs = 800;
        QCOMPARE(downloadFailure(work.filePath(QStringLiteral("silent.zip")), settings), tooSlow);
    }

    void localFileThatCannotBeCreated()
    {
        // An unchanged count afterwards proves that the unusable local path is detected before any
        // request is sent.
        const int before = server.requestCount();
        const QString local = work.filePath(QStringLiteral("no/such/folder/modelos.zip"));
        const QString failure = downloadFailure(local, server.settings(QStringLiteral("ok")));
        // The error names the full local path followed by the system's reason text.
        QCOMPARE(failure, QStringLiteral("Erro: %1: No such file or directory").arg(local));
        QCOMPARE(server.requestCount(), before);
    }

    void eventsKeepFlowingDuringTheTransfer()
    {
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        // One tick every 50 ms: at least 10 ticks requires at least 500 ms of event processing
        // during the blocking-looking call.
        timer.start(50);
        // The stall mode ends with the read time-out, which gives a known minimum duration for
        // counting ticks.
        QCOMPARE(downloadFailure(work.filePath(QStringLiteral("stall.zip")), server.settings("stall")),
                 tooSlow);
        // The read time-out alone lasts 1000 ms; a blocked thread would see no tick at all.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    }

    void settingsComeFromTheSystemSettingsFile()
    {
        const QString ini = work.filePath(QStringLiteral("Tagmira.ini"));
        // The INI sets only the server address with a trailing "/" and the CA file under
        // [Sistema]; it sets no time-outs.
        writeFile(ini, QStringLiteral("[Sistema]\nServidorAtualizacao=%1/\nCertificadosCA=%2\n")
                           .arg(server.baseUrl(QStringLiteral("ok")), server.caFile())
                           .toUtf8());
        // The file is set back to none right after reading it, so a failing check below cannot
        // leave later code reading this temporary INI.
        SystemSettings::setSettingsFile(ini);
        const DownloadSettings settings = DownloadSettings::fromSystemSettings();
        SystemSettings::setSettingsFile(QString());
        // With no time-outs in the INI, these are the defaults: 5000 ms to connect and 15000 ms to
        // read.
        QCOMPARE(settings.http.connectTimeoutMs, 5000);
        QCOMPARE(settings.http.readTimeoutMs, 15000);
        const QString local = work.filePath(QStringLiteral("configured.zip"));
        // Downloading with the settings read from the file proves that the address and CA file
        // were taken over correctly.
        QCOMPARE(downloadFailure(local, settings), QString());
        QCOMPARE(readAll(local), payload());
    }
};

// Generates main(), which creates the application object and runs every private slot in order.
QTEST_MAIN(tst_DownloadStep)
#include "tst_DownloadStep.moc"

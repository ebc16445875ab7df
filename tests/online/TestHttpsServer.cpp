/*
 * Runs the online tests' local HTTPS update server as a python3 child process in a temporary
 * folder and gives the tests access to it. start() creates the served folder, launches the script
 * and reads its first output line, "READY" and two ports; the URL and settings helpers depend on
 * those ports, so start() must succeed before they are used. Files written into the served folder
 * are served by the script, and its requests.log, one JSON object per line, is read back to count
 * and inspect requests. The destructor kills the process if it is still running.
 */
#include "TestHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

TestHttpsServer::~TestHttpsServer()
{
    // Kills the child only while it runs and waits up to five seconds for it to end.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool TestHttpsServer::start(QString *error)
{
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The served folder must exist before the script starts, since its root is passed on the
    // command line.
    QDir(dir.path()).mkpath(QStringLiteral("root/atualizacao/global"));
    const QString script = QStringLiteral(TAGMIRA_SOURCE_DIR "/tests/online/https_server.py");
    // The script's stderr goes straight to the test output, while stdout stays readable here for
    // the READY line.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("python3"), {script, QStringLiteral("--dir"), dir.path(),
                                              QStringLiteral("--root"), dir.filePath("root")});
    if (!process.waitForStarted(10000)) {
        *error = QStringLiteral("python3 did not start: ") + process.errorString();
        return false;
    }
    QByteArray line;
    // Output may arrive in pieces, so reading continues until a newline ends the line, waiting up
    // to 20 seconds each time.
    while (!line.endsWith('\n')) {
        if (!process.waitForReadyRead(20000)) {
            *error = QStringLiteral("the HTTPS test server did not report its ports");
            return false;
        }
        line += process.readAll();
    }
    // A line such as "READY 40001 40002" gives the trusted port 40001 and the untrusted port
    // 40002.
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 3 || words[0] != "READY") {
        *error = QStringLiteral("unexpected output of the HTTPS test server: ") + QString::fromUtf8(line);
        return false;
    }
    trustedPort = words[1].toInt();
    untrustedPort = words[2].toInt();
    return true;
}

QString TestHttpsServer::serverFile(const QString &name) const
{
    return dir.filePath(QStringLiteral("root/atualizacao/global/") + name);
}

void TestHttpsServer::putFile(const QString &name, const QByteArray &content) const
{
    QFile file(serverFile(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void TestHttpsServer::removeFile(const QString &name) const
{
    QFile::remove(serverFile(name));
}

QString TestHttpsServer::caFile() const
{
    return dir.filePath(QStringLiteral("ca.pem"));
}

QString TestHttpsServer::baseUrl(const QString &mode, bool trustedListener) const
{
    return QStringLiteral("https://127.0.0.1:%1/%2")
        .arg(trustedListener ? trustedPort : untrustedPort)
        .arg(mode);
}

DownloadSettings TestHttpsServer::settings(const QString &mode, bool trustedListener) const
{
    DownloadSettings settings;
    settings.baseUrl = baseUrl(mode, trustedListener);
    // The server certificate is checked against the temporary CA written into the folder, with a
    // one-second read time-out.
    settings.http.extraCaFile = caFile();
    settings.http.readTimeoutMs = testReadTimeoutMs;
    return settings;
}

// Returns the log's lines, or an empty list when the log cannot be opened, for example before any
// request.
static QList<QByteArray> requestLines(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return log.readAll().trimmed().split('\n');
}

int TestHttpsServer::requestCount() const
{
    const QList<QByteArray> lines = requestLines(dir.filePath(QStringLiteral("requests.log")));
    // Splitting an empty log yields one empty element, which is counted as zero requests.
    return lines.size() == 1 && lines[0].isEmpty() ? 0 : int(lines.size());
}

QJsonObject TestHttpsServer::lastRequest() const
{
    const QList<QByteArray> lines = requestLines(dir.filePath(QStringLiteral("requests.log")));
    // The last log line parsed as JSON; an unreadable line or missing log gives an empty object.
    return lines.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(lines.last()).object();
}

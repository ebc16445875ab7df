/*
 * Checks the general helpers: text cleaning, counting, truncation, colour conversion, property
 * copying between objects, the host name, the folder picker, connection checks and version stamps
 * read from executables. Before a call that opens a modal dialog or message box, a test arms a
 * single-shot timer. Its callback runs inside the dialog's own event loop, inspects the active
 * modal widget and closes it, so the blocking call can return. initTestCase sets a Brazilian
 * Portuguese default locale and points the settings at a temporary file that only icmpEcho writes,
 * and the network tests use loopback listeners so that no outside host is needed.
 */
#include "common/SystemSettings.h"
#include "common/UtilSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

using Version = std::array<quint16, 4>;
// Registered so that a four-part version can be a data-table column.
Q_DECLARE_METATYPE(Version)

// Objects for the property copy: same names, different enumeration values.
class Ficha : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString nome MEMBER m_nome)
    Q_PROPERTY(int idade MEMBER m_idade)
    Q_PROPERTY(Cor cor MEMBER m_cor)
    Q_PROPERTY(QObject *dono MEMBER m_dono)
  public:
    // Ficha and FichaSemIdade share property names, but their enumerations give the same names
    // different values (Verde is 2 here and 20 there), and FichaSemIdade has no idade.
    enum Cor { Azul = 1, Verde = 2 };
    Q_ENUM(Cor)
    QString m_nome;
    int m_idade = 0;
    Cor m_cor = Azul;
    QObject *m_dono = nullptr;
};

class FichaSemIdade : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString nome MEMBER m_nome)
    Q_PROPERTY(Tom cor MEMBER m_cor)
    Q_PROPERTY(QObject *dono MEMBER m_dono)
  public:
    enum Tom { Verde = 20, Azul = 10 };
    Q_ENUM(Tom)
    QString m_nome;
    Tom m_cor = Azul;
    QObject *m_dono = nullptr;
};

class TestUtilSystem : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void counting();
    void substringExists_data();
    void substringExists();
    void truncation_data();
    void truncation();
    void hexColour_data();
    void hexColour();
    void copyObject();
    void computerName();
    void folderPicker();
    void internetCheckOnLoopback();
    void tcpCheck();
    void tcpCheckTimesOut();
    void icmpEcho();
    void versionCut_data();
    void versionCut();
    void versionReadFromExecutables();
    void versionFallbacks();

  private:
    QTemporaryDir m_dir;
};

void TestUtilSystem::initTestCase()
{
    // Fixes number and text formatting for the whole run; this locale writes a comma for decimals
    // and a dot for thousands.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    SystemSettings::setSettingsFile(m_dir.filePath("Tagmira.ini"));
}

using TextHelper = QString (*)(const QString &);
Q_DECLARE_METATYPE(TextHelper)

void TestUtilSystem::texts_data()
{
    QTest::addColumn<TextHelper>("helper");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Adds one row; carrying the helper pointer lets one test body run every text function.
    const auto row = [](const char *name, TextHelper h, const QString &in, const QString &out) {
        QTest::newRow(name) << h << in << out;
    };
    row("accents", &TUtilSystem::doRemoveAcento, QStringLiteral("Ação Éí"), "Acao Ei");
    row("accents, all of the table", &TUtilSystem::doRemoveAcento,
        QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ"), "aaeouaoaeioucunyAAEOUAOAEIOUCUNY");
    // Only the letters in the table above are changed, so è, ë and È stay as they are.
    row("accents, others untouched", &TUtilSystem::doRemoveAcento, QStringLiteral("èëÈ"),
        QStringLiteral("èëÈ"));
    // The ASCII variant also takes è and Ñ to their base letters and turns characters with no
    // plain form, ø and the euro sign, into question marks.
    row("ASCII", &TUtilSystem::doRemoveAcentoAnsi, QStringLiteral("Ação èÑ ø € ok"), "Acao eN ? ? ok");
    row("digits", &TUtilSystem::doSomenteNumeros, "12.345-6", "123456");
    row("digits, 300 positions", &TUtilSystem::doSomenteNumeros, QString("a1").repeated(150),
        QString(150, u'1'));
    row("digits, empty", &TUtilSystem::doSomenteNumeros, "", "");
    // Only unaccented letters survive, so ã is dropped along with the blank and the digits.
    row("letters", &TUtilSystem::doSomenteLetras, QStringLiteral("Pão 10"), "Po");
    row("letters, signs dropped", &TUtilSystem::doSomenteLetras, "a-Z_9 z!", "aZz");
    row("clean company number", &TUtilSystem::doLimparString, "12.345.678/0001-95", "12345678000195");
    row("clean every sign", &TUtilSystem::doLimparString, "a-b.c,d:e;f*g h/i\\j_k+l", "abcdefghijkl");
    row("clean empty", &TUtilSystem::doLimparString, "", "");
    row("zeros", &TUtilSystem::doRetirarZeros, "000120", "120");
    row("zeros only", &TUtilSystem::doRetirarZeros, "000", "");
    // Only leading zeros are removed.
    row("zeros inside kept", &TUtilSystem::doRetirarZeros, "1020", "1020");
}

void TestUtilSystem::texts()
{
    QFETCH(TextHelper, helper);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(helper(input), expected);
}

void TestUtilSystem::counting()
{
    QCOMPARE(TUtilSystem::doContaCaracter("a,b,,c", u','), 3);
    // The count is case-sensitive, so only the capital A matches.
    QCOMPARE(TUtilSystem::doContaCaracter("aAa", u'A'), 1);
    QCOMPARE(TUtilSystem::doContaCaracter("", u'a'), 0);
    QVERIFY(TUtilSystem::IsValueIn(3, {1, 2, 3}));
    QVERIFY(!TUtilSystem::IsValueIn(4, {1, 2, 3}));
    QVERIFY(!TUtilSystem::IsValueIn(3, {}));
}

void TestUtilSystem::substringExists_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("expected");
    // The search is cut to its letters and upper-cased, so " abc " becomes "ABC"; the element
    // "ABC" matches, while " ABC" with its leading blank does not.
    QTest::newRow("first element matches") << QStringList{"ABC", " ABC"} << " abc " << true;
    QTest::newRow("leading blank never matches") << QStringList{" ABC"} << " abc " << false;
    QTest::newRow("element in lower case") << QStringList{"xyz", "abc"} << "ABC" << true;
    // ç and ã are not plain letters, so "ação" becomes "AO".
    QTest::newRow("search keeps only plain letters") << QStringList{"AO"} << QStringLiteral("ação") << true;
    QTest::newRow("digits dropped from the search") << QStringList{"AB"} << "a1b" << true;
    QTest::newRow("no match") << QStringList{"ABD"} << "abc" << false;
    QTest::newRow("empty list") << QStringList{} << "abc" << false;
}

void TestUtilSystem::substringExists()
{
    QFETCH(QStringList, list);
    QFETCH(QString, search);
    QFETCH(bool, expected);
    QCOMPARE(TUtilSystem::doSubstringExiste(list, search), expected);
}

void TestUtilSystem::truncation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("two places") << 12.3456 << 2 << 12.34;
    // Digits past the requested places are cut, not rounded: 2.999 to two places is 2.99.
    QTest::newRow("no rounding") << 2.999 << 2 << 2.99;
    QTest::newRow("zero places") << 12.3456 << 0 << 12.0;
    // Negative values are cut toward zero, so -1.239 gives -1.2, not -1.3.
    QTest::newRow("negative value") << -1.239 << 1 << -1.2;
    QTest::newRow("whole number") << 5.0 << 2 << 5.0;
    QTest::newRow("fewer places than asked") << 0.5 << 3 << 0.5;
    // Runs under the default locale set in initTestCase, whose thousands separator must not get
    // into the result.
    QTest::newRow("thousands, no separator") << 1234.5678 << 1 << 1234.5;
    // A negative place count behaves like zero.
    QTest::newRow("negative places") << 7.89 << -1 << 7.0;
}

void TestUtilSystem::truncation()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(TUtilSystem::doTruncaValores(value, decimals), expected);
}

void TestUtilSystem::hexColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: conversion error
    // Pairs are read as red, green and blue and packed with red in the lowest byte, so "2B579A"
    // gives 0x2B + 0x57 × 256 + 0x9A × 65536 = 0x9A572B.
    QTest::newRow("red in the lowest byte") << "FF0000" << 255;
    QTest::newRow("blue in the highest byte") << "0000FF" << 16711680;
    QTest::newRow("accent colour") << "2B579A" << 0x9A572B;
    QTest::newRow("lower case") << "2b579a" << 0x9A572B;
    QTest::newRow("characters after the sixth ignored") << "ABCDEF12" << 0xEFCDAB;
    // The fifth character forms a pair on its own, so "A" gives 0x0A in the blue byte.
    QTest::newRow("five characters: last pair of one") << "FF00A" << 0x0A00FF;
    QTest::newRow("leading # refused") << "#FF0000" << -1;
    QTest::newRow("too short") << "FF00" << -1;
    QTest::newRow("not hexadecimal") << "GG0000" << -1;
}

void TestUtilSystem::hexColour()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    if (expected < 0)
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TUtilSystem::doHexToTColor(text));
    else
        QCOMPARE(TUtilSystem::doHexToTColor(text), expected);
}

void TestUtilSystem::copyObject()
{
    QObject owner;
    Ficha source;
    source.setObjectName("origem");
    source.m_nome = "Ana";
    source.m_idade = 30;
    source.m_cor = Ficha::Verde;
    source.m_dono = &owner;

    Ficha same;
    TUtilSystem::doCopyObject(&source, &same);
    // objectName is copied along with the declared properties.
    QCOMPARE(same.objectName(), QStringLiteral("origem"));
    QCOMPARE(same.m_nome, QStringLiteral("Ana"));
    QCOMPARE(same.m_idade, 30);
    QCOMPARE(same.m_cor, Ficha::Verde);
    QCOMPARE(same.m_dono, &owner); // shallow: the reference is copied

    // In alphabetical order: cor and dono are copied (the colour by its name), then idade is
    // missing and stops the copy before nome.
    FichaSemIdade other;
    // The copy throws once a property of the source is missing from the target.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TUtilSystem::doCopyObject(&source, &other));
    // Verde is copied by name, so the target holds its own Verde (20), not the source's value 2.
    QCOMPARE(other.m_cor, FichaSemIdade::Verde);
    QCOMPARE(other.m_dono, &owner);
    QVERIFY(other.m_nome.isEmpty());
}

void TestUtilSystem::computerName()
{
    const QString name = TUtilSystem::doNomeComputador();
    QVERIFY(!name.isEmpty());
    // The name is at most 15 characters long and is a prefix of the host name, so a longer host
    // name is cut.
    QVERIFY(name.size() <= 15);
    QVERIFY(QSysInfo::machineHostName().startsWith(name));
}

void TestUtilSystem::folderPicker()
{
    QString title;
    // Armed before the blocking call so the dialog is already the active modal widget when it
    // fires; QVERIFY here returns only from the lambda, but a failure is still recorded.
    QTimer::singleShot(100, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        // Go to the folder, then press the dialog's accept button.
        dialog->setDirectory(m_dir.path());
        auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");
        QVERIFY(buttons);
        // Starts from the first button in case none of them reports the accept role.
        QAbstractButton *accept = buttons->buttons().value(0);
        for (QAbstractButton *b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                accept = b;
        QTest::mouseClick(accept, Qt::LeftButton);
    });
    QCOMPARE(TUtilSystem::doSelecionaDiretorio(), m_dir.path());
    QCOMPARE(title, QStringLiteral("Selecione o diretório onde serão gravados os XMLs:"));

    // Escape cancels the dialog, which must give an empty string.
    QTimer::singleShot(100, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    QCOMPARE(TUtilSystem::doSelecionaDiretorio(), QString());
}

namespace
{

// A loopback port where nothing listens.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port; closing the server leaves that port with no
    // listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

void TestUtilSystem::internetCheckOnLoopback()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // The listener accepts the connection but never answers HTTP, and the check still succeeds, so
    // reaching the host and port is enough.
    QVERIFY(TUtilSystem::IsPossuiConexaoInternet(
        QStringLiteral("http://127.0.0.1:%1/x").arg(server.serverPort())));
    QVERIFY(!TUtilSystem::IsPossuiConexaoInternet(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())));
    // An empty address counts as no connection.
    QVERIFY(!TUtilSystem::IsPossuiConexaoInternet(QString()));
}

void TestUtilSystem::tcpCheck()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QVERIFY(TUtilSystem::doPing("127.0.0.1", server.serverPort()));
    // The listener sees an incoming connection, so doPing made a real TCP connect.
    QTRY_VERIFY(server.hasPendingConnections()); // a real connection was made

    QString shown;
    // The failed check shows a modal message box, and this handler reads its text and presses OK
    // so that doPing can return.
    QTimer::singleShot(50, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        QCOMPARE(box->buttons().size(), 1);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QVERIFY(!TUtilSystem::doPing("127.0.0.1", closedPort()));
    // The box text is a fixed prefix, a CRLF, then the socket error text in the default locale.
    QCOMPARE(shown, QStringLiteral("Erro: \r\nConexão recusada."));
}

// A loopback listener whose accept queue is full drops further connection requests, so a
// connection attempt gets no answer and runs into the 3000 ms time-out.
void TestUtilSystem::tcpCheckTimesOut()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), size) == 0);
    // Backlog 0, and nothing in the test ever accepts, so queued connections are never taken off
    // the queue.
    QVERIFY(::listen(listener, 0) == 0);
    QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) == 0);
    const quint16 port = ntohs(address.sin_port);
    QList<QTcpSocket *> fillers;
    // The fillers occupy the queue; each wait is capped at 200 ms because a filler that finds the
    // queue full gets no answer.
    for (int i = 0; i < 3; ++i) {
        fillers << new QTcpSocket(this);
        fillers.last()->connectToHost(QHostAddress::LocalHost, port);
        fillers.last()->waitForConnected(200);
    }

    QString shown;
    QTimer::singleShot(50, [&] {
        // The box appears only after doPing gives up, about three seconds in, so the handler keeps
        // processing events for up to 6000 ms while it waits for the box.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()), 6000);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        shown = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!TUtilSystem::doPing("127.0.0.1", port));
    QCOMPARE(shown, QStringLiteral("Erro: \r\nTempo de conexão esgotado."));
    // Leaves 100 ms of slack below the 3000 ms time-out.
    QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
    // The fillers are parented to the test object but are deleted here rather than at the end of
    // the run.
    qDeleteAll(fillers);
    ::close(listener);
}

void TestUtilSystem::icmpEcho()
{
    QCOMPARE(doTempoPing(QString()), -1);
    // Starts from a fresh file holding only HostPing, so the ping check targets loopback instead
    // of the shipped host.
    QFile::remove(m_dir.filePath("Tagmira.ini"));
    {
        QFile file(m_dir.filePath("Tagmira.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Sistema]\nHostPing=127.0.0.1\n");
    }
    // Probes whether ICMP sockets are allowed, trying a datagram socket first and a raw one only
    // if that fails; both are closed at once because only the permission matters.
    const int datagram = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    const int raw = datagram < 0 ? ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP) : -1;
    if (datagram >= 0)
        ::close(datagram);
    if (raw >= 0)
        ::close(raw);
    if (datagram < 0 && raw < 0)
        QSKIP("this system allows neither an ICMP datagram socket (net.ipv4.ping_group_range) nor a raw one");
    const int roundTrip = doTempoPing("127.0.0.1");
    QVERIFY2(roundTrip >= 0 && roundTrip < 5000, qPrintable(QString::number(roundTrip)));
    // With HostPing set to loopback, this check pings 127.0.0.1.
    QVERIFY(TUtilSystem::IsPossuiConexaoGooglePing());
    // Removes the file so that later tests see the shipped values again.
    QFile::remove(m_dir.filePath("Tagmira.ini"));
}

void TestUtilSystem::versionCut_data()
{
    QTest::addColumn<Version>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.2.2.0") << Version{1, 2, 2, 0} << "1.2.2.0";
    QTest::newRow("2.10.0.7") << Version{2, 10, 0, 7} << "2.10.0.7";
    // Each part is shown with at most its first two digits, so 123 becomes 12, 100 becomes 10 and
    // 65535 becomes 65.
    QTest::newRow("1.2.123.4") << Version{1, 2, 123, 4} << "1.2.12.4";
    QTest::newRow("99 and 100") << Version{99, 100, 0, 0} << "99.10.0.0";
    QTest::newRow("largest part") << Version{65535, 1000, 5, 10} << "65.10.5.10";
}

void TestUtilSystem::versionCut()
{
    QFETCH(Version, version);
    QFETCH(QString, text);
    QCOMPARE(TUtilSystem::doFormataVersao(version), text);
}

void TestUtilSystem::versionReadFromExecutables()
{
    // This test program carries the project's version, written by the build.
    const QStringList parts = QStringLiteral(TAGMIRA_PROJECT_VERSION).split(u'.');
    // Parts missing from the macro read as 0 through value().
    const Version project{quint16(parts.value(0).toUInt()), quint16(parts.value(1).toUInt()),
                          quint16(parts.value(2).toUInt()), quint16(parts.value(3).toUInt())};
    // An empty name means the running test program itself.
    QCOMPARE(TUtilSystem::doLeVersaoArquivo(QString()), std::optional<Version>(project));
    QCOMPARE(TUtilSystem::doVersaoCompilada(), project);
    QCOMPARE(TUtilSystem::doGetBuildInfo(QString()), TUtilSystem::doFormataVersao(project));

    // Another executable, stamped 2.10.123.7 by the build, read from its file (also a copy).
    QCOMPARE(TUtilSystem::doLeVersaoArquivo(TAGMIRA_VERSION_PROBE), std::optional<Version>({2, 10, 123, 7}));
    // 123 is shown as 12 because of the two-digit cut.
    QCOMPARE(TUtilSystem::doGetBuildInfo(TAGMIRA_VERSION_PROBE), QStringLiteral("2.10.12.7"));
    // The copy checks that the stamp is read from the file's contents under any path, not from the
    // executable's original location.
    const QString copy = m_dir.filePath("copia.exe");
    QVERIFY(QFile::copy(TAGMIRA_VERSION_PROBE, copy));
    QCOMPARE(TUtilSystem::doGetBuildInfo(copy), QStringLiteral("2.10.12.7"));
    // The stamp lives in an allocated section, so it survives stripping of a release build.
    const QString strip = QStandardPaths::findExecutable("strip");
    if (!strip.isEmpty()) {
        QCOMPARE(QProcess::execute(strip, {"--strip-all", copy}), 0);
        QCOMPARE(TUtilSystem::doGetBuildInfo(copy), QStringLiteral("2.10.12.7"));
    }
}

void TestUtilSystem::versionFallbacks()
{
    QFile probe(TAGMIRA_VERSION_PROBE);
    QVERIFY(probe.open(QIODevice::ReadOnly));
    const QByteArray bytes = probe.readAll();
    // Uses qFatal instead of QVERIFY because QVERIFY's bare return on failure does not fit a
    // lambda that returns the file name.
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    };
    QByteArray corrupted = bytes;
    // Finds the eight-byte marker of the stamp; magic > 0 confirms it is present and not at the
    // very start.
    const qsizetype magic = corrupted.indexOf(QByteArray("TGMVERS\0", 8));
    QVERIFY(magic > 0);
    // Changing only its first byte leaves the rest of the file intact, so only the marker check
    // can reject it.
    corrupted[magic] = 'X';

    QCOMPARE(TUtilSystem::doGetBuildInfo(m_dir.filePath("nao_existe.exe")), QStringLiteral("0.0.0.0"));
    QCOMPARE(TUtilSystem::doGetBuildInfo(write("texto.exe", "not an executable\n")),
             QStringLiteral("0.0.0.0"));
    // Only the first 200 bytes of the stamped executable.
    QCOMPARE(TUtilSystem::doGetBuildInfo(write("cortado.exe", bytes.left(200))), QStringLiteral("0.0.0.0"));
    QCOMPARE(TUtilSystem::doGetBuildInfo(write("marca.exe", corrupted)), QStringLiteral("0.0.0.0"));
    // A folder path.
    QCOMPARE(TUtilSystem::doGetBuildInfo(m_dir.path()), QStringLiteral("0.0.0.0"));
    if (QFile::exists("/bin/true")) // an executable without a version stamp
        QCOMPARE(TUtilSystem::doGetBuildInfo("/bin/true"), QStringLiteral("0.0.0.0"));
}

// A full application object, because folderPicker and the connection checks open widgets.
QTEST_MAIN(TestUtilSystem)
#include "tst_UtilSystem.moc"

/*
 * Drives the main window TfrmPrincipal through its show sequence, each test in a fresh temporary
 * working folder. init creates the folder and remembers the previous working folder. enterFolder
 * fills it with marker files and switches into it. cleanup moves back out before deleting it. Each
 * window test installs a terminator lambda, so ending the program only sets a flag, and an
 * AlertAnswerer collects the alerts the window shows into seen, so their titles and texts can be
 * compared.
 */
#include "AlertAnswerer.h"
#include "app/Principal.h"
#include "app/RibbonBar.h"
#include "app/RibbonGroup.h"
#include "catalogue/ProductArea.h"
#include "catalogue/SearchEdit.h"
#include "common/UtilSystem.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

// The main window's show sequence in throwaway working folders, its ribbon and the exit command.
class TestPrincipal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void withoutCompanionTheAlertEndsTheProgram();
    void statusBarNamesTheCompanion_data();
    void statusBarNamesTheCompanion();
    void ribbonHasTheTenCommands();
    void exitEndsAtOnce();
    void screenshot();

private:
    void enterFolder(const QStringList &files);

    // Working folder from before the test, restored in cleanup. Tests change the process-wide
    // current folder, so later tests would otherwise run inside a deleted directory.
    QString m_previousDir;
    // Recreated in every init, so each test and each data row starts from an empty folder. It is
    // held by pointer so cleanup can delete it after leaving it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPrincipal::init()
{
    m_previousDir = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPrincipal::cleanup()
{
    // Leave the temporary folder before deleting it, so the process never keeps a removed folder
    // as its current one.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// Creates each named file empty, except .ini files, which get both section spellings pointing at a
// database that cannot be reached. A failed open marks the test failed and stops the loop. The
// working folder changes last, so the window's relative lookups see every file.
void TestPrincipal::enterFolder(const QStringList &files)
{
    for (const QString &name : files) {
        QFile f(QDir(m_dir->path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // settings that point nowhere: the connection fails quietly, the product load reports it
        if (name.endsWith(QStringLiteral(".ini")))
            f.write("[Conexao]\r\nDatabase=/nonexistent/nothing.fdb\r\nHostname=\r\n"
                    "[CONEXAO]\r\nBANCO=nothing\r\nSERVIDOR=127.0.0.1\r\nPORTA=1\r\n");
    }
    QDir::setCurrent(m_dir->path());
}

// With only the settings file and no executable marker, showing the window must raise exactly one
// alert listing the three accepted settings files, call the terminator, stay hidden and leave the
// status label empty. The title takes a different form from the one set after a successful start.
void TestPrincipal::withoutCompanionTheAlertEndsTheProgram()
{
    enterFolder({QStringLiteral("String_Conexao.ini")});  // the settings file alone is no companion
    AlertAnswerer answerer({});
    TfrmPrincipal w;
    bool terminated = false;
    w.setTerminator([&] { terminated = true; });
    w.show();
    QVERIFY(terminated);
    // The window may never have created a native handle, so either no handle or an invisible one
    // passes.
    QVERIFY(!w.windowHandle() || !w.windowHandle()->isVisible());
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("ALERTA"));
    QCOMPARE(answerer.seen[0].message.split('\n'),
             QStringList({QStringLiteral("Não foi encontrado o arquivo INI na pasta:"),
                          QStringLiteral("- String_Conexao.ini (Bexor)"),
                          QStringLiteral("- String_Conexao.ini (Quentix)"), QStringLiteral("- Config.ini (Zimra)")}));
    QCOMPARE(w.windowTitle(), QStringLiteral("Tagmira :: [1.0.0.0]"));
    QVERIFY(w.lblSistema->text().isEmpty());
}

// Each row gives the files present and the expected status text. The last two rows fix precedence
// when several markers coexist: Config.ini is checked before the Quentix marker, and the Velmora
// marker beats both.
void TestPrincipal::statusBarNamesTheCompanion_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("status");
    QTest::newRow("bexor") << QStringList{"String_Conexao.ini", "Velmora.exe"} << "Sistema Bexor";
    QTest::newRow("quentix") << QStringList{"String_Conexao.ini", "Quentix.exe"} << "Sistema Quentix";
    QTest::newRow("zimra") << QStringList{"Config.ini"} << "Sistema Zimra";
    QTest::newRow("quentix and zimra: zimra is asked first")
        << QStringList{"String_Conexao.ini", "Quentix.exe", "Config.ini"} << "Sistema Zimra";
    QTest::newRow("bexor wins over everything")
        << QStringList{"String_Conexao.ini", "Velmora.exe", "Quentix.exe", "Config.ini"} << "Sistema Bexor";
}

void TestPrincipal::statusBarNamesTheCompanion()
{
    QFETCH(QStringList, files);
    QFETCH(QString, status);
    enterFolder(files);
    AlertAnswerer answerer({});  // the unreachable database is reported by the product load
    TfrmPrincipal w;
    bool terminated = false;
    w.setTerminator([&] { terminated = true; });
    w.show();
    // The unreachable database only raises an alert that the answerer handles. It must not end the
    // program.
    QVERIFY(!terminated);
    QVERIFY(w.windowHandle() && w.windowHandle()->isVisible());
    QCOMPARE(w.lblSistema->text(), status);
    // The invoice or order number box belongs to Bexor alone.
    QCOMPARE(w.productArea()->edtNFePedido->isVisible(), status == QStringLiteral("Sistema Bexor"));
    const QString version = TUtilSystem::doGetBuildInfo(QString());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{1,2}\\.\\d{1,2}$")).match(version).hasMatch(),
             qPrintable(version));
    QCOMPARE(w.windowTitle(), QStringLiteral("Tagmira [ %1 ]").arg(version));
}

// Expects one MENU tab and four groups in order, holding 2+3+3+2 = 10 buttons in the order
// findChildren returns them. Every button needs an icon, a 35x35 icon size and a tooltip equal to
// its text.
void TestPrincipal::ribbonHasTheTenCommands()
{
    TfrmPrincipal w;
    QCOMPARE(w.dxRibbon1->tabCaptions(), QStringList{QStringLiteral("MENU")});
    QCOMPARE(w.dxRibbon1->activeTab(), 0);
    const QList<QPair<QString, QStringList>> expected = {
        {"Impressão", {"Imprimir Etiquetas", "Pré-Visualizar Etiquetas"}},
        {"Design de Etiquetas", {"Nova Etiqueta", "Editar Etiqueta", "Excluir Etiqueta"}},
        {"Ferramentas", {"Baixar Layout", "Importar Layout", "Exportar Layout"}},
        {"Sistema", {"Atualizar Sistema", "Sair do Sistema"}},
    };
    const auto groups = w.dxRibbon1->groups();
    QCOMPARE(groups.size(), expected.size());
    for (int i = 0; i < groups.size(); ++i) {
        QCOMPARE(groups[i]->caption(), expected[i].first);
        QStringList captions;
        for (auto *b : groups[i]->findChildren<QToolButton *>()) {
            QCOMPARE(b->toolTip(), b->text());
            QCOMPARE(b->iconSize(), QSize(35, 35));
            QVERIFY(!b->icon().isNull());
            captions << b->text();
        }
        QCOMPARE(captions, expected[i].second);
    }
    QCOMPARE(w.dxRibbon1->height(), 122);
}

// No folder is prepared and the window is never shown. The click is delivered synchronously, so
// the terminator must already have run when mouseClick returns.
void TestPrincipal::exitEndsAtOnce()
{
    TfrmPrincipal w;
    bool terminated = false;
    w.setTerminator([&] { terminated = true; });
    QTest::mouseClick(w.btnSair, Qt::LeftButton);
    QVERIFY(terminated);
}

// Saves an image of the window with only Config.ini present and its server unreachable. The empty
// terminator keeps the grab going even if the window asks to end the program.
void TestPrincipal::screenshot()
{
    enterFolder({QStringLiteral("Config.ini")});
    AlertAnswerer answerer({});
    TfrmPrincipal w;
    w.setTerminator([] {});
    w.resize(1366, 768);
    w.show();
    // Grabbing before the window is exposed could capture an unpainted surface.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.grab().save(QStringLiteral(TAGMIRA_SCREENSHOTS "/main-window-empty.png")));
}

QTEST_MAIN(TestPrincipal)
#include "tst_principal.moc"

/*
 * Builds the demo companion folder once with the make-demo script, switches into it and shows one
 * main window that every test shares. QtTest runs the slots in declaration order, so each test
 * starts from the state the previous one left. initTestCase fails if any alert appears during the
 * show. searchTickAndGrab leaves ticked rows that previewWithNothingTickedSaysSo clears by
 * emptying the search box. cleanupTestCase destroys the window before restoring the working
 * folder.
 */
#include "AlertAnswerer.h"
#include "app/Principal.h"
#include "catalogue/ProductArea.h"
#include "catalogue/ProductCatalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/SearchEdit.h"
#include "labels/LabelStore.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The main window on the demo companion folder (embedded database, no server): the whole
// show sequence against real data, the command enabling of the label list, a search and ticks.
class TestPrincipalDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsTheDemoCatalogueAndLayouts();
    void searchTickAndGrab();
    void previewWithNothingTickedSaysSo();

private:
    // Lives for the whole test case, because the shared window uses the folder's files while it is
    // shown.
    QTemporaryDir m_dir;
    QString m_previousDir;
    std::unique_ptr<TfrmPrincipal> m_window;
};

void TestPrincipalDemo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral(TAGMIRA_SOURCE_DIR "/scripts/make-demo.sh"),
               {QStringLiteral(TAGMIRA_BUILD_DIR), m_dir.path()});
    // Allows the script two minutes; a timeout or a non-zero exit fails the whole case.
    QVERIFY(make.waitForFinished(120000));
    QCOMPARE(make.exitCode(), 0);
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());

    // Any alert during the show sequence fails the case, with the first message given as the
    // reason.
    AlertAnswerer answerer({});
    m_window = std::make_unique<TfrmPrincipal>();
    m_window->setTerminator([] {});
    m_window->resize(1366, 768);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY2(answerer.seen.isEmpty(), qPrintable(answerer.seen.value(0).message));
}

void TestPrincipalDemo::cleanupTestCase()
{
    m_window.reset();
    QDir::setCurrent(m_previousDir);
}

// Checks that the Velmora marker was detected, that there are at least 2000 products and that the
// record count label matches them. Preview, print and export must follow whether the current label
// has a layout, while the new-label command stays enabled.
void TestPrincipalDemo::showsTheDemoCatalogueAndLayouts()
{
    TfrmPrincipal &w = *m_window;
    QCOMPARE(w.lblSistema->text(), QStringLiteral("Sistema Bexor"));
    QVERIFY(w.productArea()->edtNFePedido->isVisible());
    const int products = w.productArea()->cdsProdutos()->recordCount();
    QVERIFY(products >= 2000);
    QCOMPARE(w.lblRegistros->text(), QStringLiteral("Registros.: %1").arg(products));

    // Commands follow whether the selected label has a layout.
    LabelStore &labels = w.qryEtiquetas();
    QVERIFY(labels.recordCount() >= 4);
    for (int row = 0; row < labels.recordCount(); ++row) {
        // Moving the current row must update the buttons at once, with no event loop in between.
        labels.setCurrentRow(row);
        const bool hasLayout = !labels.layout().isNull();
        QCOMPARE(w.btnPreVisualizar->isEnabled(), hasLayout);
        QCOMPARE(w.btnImprimirEtiquetas->isEnabled(), hasLayout);
        QCOMPARE(w.btnExportarLayout->isEnabled(), hasLayout);
        QVERIFY(w.btnNovaEtiqueta->isEnabled());
    }
    // Leaves the first label current for the tests that follow.
    labels.first();
}

void TestPrincipalDemo::searchTickAndGrab()
{
    TfrmPrincipal &w = *m_window;
    ProductArea *area = w.productArea();
    // Typed in lowercase but expected back in uppercase. The filtered list must be non-empty and
    // smaller than the full catalogue, and every description must contain the term.
    QTest::keyClicks(area->edtPesquisa, QStringLiteral("arroz"));
    QCOMPARE(area->edtPesquisa->text(), QStringLiteral("ARROZ"));
    ProductList *list = area->cdsProdutos();
    QVERIFY(list->recordCount() > 0);
    QVERIFY(list->recordCount() < 2000);
    for (int row = 0; row < list->recordCount(); ++row)
        QVERIFY(list->value(row, ProductList::Descricao).toString().contains(QStringLiteral("ARROZ")));
    QCOMPARE(w.lblRegistros->text(), QStringLiteral("Registros.: %1").arg(list->recordCount()));

    // Ticks rows 0, 2 and 3 with quantities 1, 3 and 4, stopping at the first index past the end
    // of a short result.
    for (int row : {0, 2, 3}) {
        if (row >= list->recordCount())
            break;
        list->setCurrentRecord(row);
        list->edit();
        list->setValue(ProductList::Selecionado, 1);
        list->setValue(ProductList::Qtde, row + 1);
        list->post();
    }
    QVERIFY(w.productArea()->IsPossuiLinhaSelecionada());
    // The short wait lets pending repaints finish before the grab.
    QTest::qWait(50);
    QVERIFY(w.grab().save(QStringLiteral(TAGMIRA_SCREENSHOTS "/main-window-demo.png")));
}

// The first label has a layout, so preview is enabled, and clicking it with no ticked rows must
// raise a single ERRO alert. QTRY_COMPARE keeps polling in case the alert arrives through the
// event loop.
void TestPrincipalDemo::previewWithNothingTickedSaysSo()
{
    TfrmPrincipal &w = *m_window;
    w.productArea()->edtPesquisa->clear();  // reload: every tick is gone
    QVERIFY(!w.productArea()->IsPossuiLinhaSelecionada());
    w.qryEtiquetas().first();
    QVERIFY(w.btnPreVisualizar->isEnabled());
    AlertAnswerer answerer({});
    QTest::mouseClick(w.btnPreVisualizar, Qt::LeftButton);
    QTRY_COMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("ERRO"));
    QCOMPARE(answerer.seen[0].message, QStringLiteral("Não existem registros selecionados !"));
}

QTEST_MAIN(TestPrincipalDemo)
#include "tst_principal_demo.moc"

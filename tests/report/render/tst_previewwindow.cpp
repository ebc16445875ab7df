// The preview window on real widgets (offscreen): lazy drawing of long reports, navigation,
// zoom, find, selection and copy, prepared report files, PDF export, and a screenshot of
// a sheet of labels through the report object.
#include "RenderFixtures.h"
#include "report/Report.h"
#include "report/engine/CsvDataset.h"
#include "report/render/ObjectStyle.h"
#include "report/ui/preview/PreviewPageView.h"
#include "report/ui/preview/PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using fixtures::element;

class PreviewWindowTest : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void longReportOpensLazily();
    void navigationAndZoom();
    void findText();
    void selectionAndCopy();
    void preparedFileAndPdf();
    void reportObjectShowsSheetOfLabels();
    void pageSetupPreparesAgain();

  private:
    report::PreparedReport m_report;
    static constexpr int pages = 5000;
};

void PreviewWindowTest::initTestCase()
{
    auto memo =
        element("TfrxMemoView", {{"Font.Name", "Arial"}, {"Font.Height", "-16"}, {"ParentFont", "False"}});
    auto code = element("TfrxBarCodeView", {{"BarType", "bcCode128"}, {"Zoom", "1,5"}});
    for (int i = 0; i < pages; ++i) {
        report::PreparedPage page;
        page.paperSizeMm = QSizeF(100, 60);
        page.objects.push_back(
            {memo, QRectF(10, 10, 300, 24), QStringLiteral("Produto %1").arg(i + 1), nullptr});
        page.objects.push_back({code, QRectF(10, 50, 300, 90), QStringLiteral("P%1").arg(i + 1), nullptr});
        m_report.addPage(page);
    }
}

void PreviewWindowTest::longReportOpensLazily()
{
    report::PreviewWindow window(m_report);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pageView()->pageCount(), pages);
    QCOMPARE(window.zoom(), 1.0);
    // Only the pages in view were drawn (100 x 60 mm pages: a few fit in 700 px).
    QVERIFY(window.pageView()->pagesRendered() > 0);
    QVERIFY2(window.pageView()->pagesRendered() <= 4,
             qPrintable(QString::number(window.pageView()->pagesRendered())));
    for (const char *name :
         {"print", "open", "exportPdf", "zoomIn", "zoomOut", "fullScreen", "find", "outline", "pageSetup",
          "firstPage", "previousPage", "nextPage", "lastPage", "copy", "selection", "close"})
        QVERIFY2(window.action(name), name);
    QCOMPARE(window.action("print")->toolTip(), QStringLiteral("Imprimir"));
    QCOMPARE(window.action("exportPdf")->toolTip(), QStringLiteral("Exportar para PDF"));
    QCOMPARE(window.action("firstPage")->toolTip(), QStringLiteral("Primeira página"));
    QVERIFY(window.findChild<QAction *>("exportMenuPdf"));
    QVERIFY(window.findChild<QAction *>("savePrepared"));
}

void PreviewWindowTest::navigationAndZoom()
{
    report::PreviewWindow window(m_report);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.currentPage(), 0);
    QVERIFY(!window.action("previousPage")->isEnabled());
    window.action("nextPage")->trigger();
    QCOMPARE(window.currentPage(), 1);
    window.action("lastPage")->trigger();
    QCOMPARE(window.currentPage(), pages - 1);
    QVERIFY(!window.action("nextPage")->isEnabled());
    window.action("previousPage")->trigger();
    QCOMPARE(window.currentPage(), pages - 2);
    window.action("firstPage")->trigger();
    QCOMPARE(window.currentPage(), 0);
    const int rendered = window.pageView()->pagesRendered();
    QVERIFY2(rendered < 20,
             qPrintable(QString::number(rendered))); // jumping to the end drew no pages in between

    window.action("zoomIn")->trigger();
    QCOMPARE(window.zoom(), 1.25);
    window.action("zoomOut")->trigger();
    window.action("zoomOut")->trigger();
    QCOMPARE(window.zoom(), 0.75);
    window.goToPage(41);
    window.setZoom(2.0);
    QCOMPARE(window.currentPage(), 41); // zooming keeps the page in view

    window.action("fullScreen")->trigger();
    QTRY_VERIFY(window.isFullScreen());
    window.action("fullScreen")->trigger();
    QTRY_VERIFY(!window.isFullScreen());
}

void PreviewWindowTest::findText()
{
    report::PreviewWindow window(m_report);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.findNext("produto 4321"));
    QCOMPARE(window.currentPage(), 4320);
    // The next match of a shorter text starts after the last one.
    QVERIFY(window.findNext("produto 432"));
    QCOMPARE(window.currentPage(), 4321); // "Produto 4322"
    QVERIFY(!window.findNext("não existe em página nenhuma"));
}

void PreviewWindowTest::selectionAndCopy()
{
    report::PreviewWindow window(m_report);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.action("selection")->trigger();
    report::PreviewPageView *view = window.pageView();
    QVERIFY(view->selectionMode());
    // Click on the memo of page 1 (10,10 page px at 100 %; pages are centred in the view).
    const double scale = view->logicalDpiX() / 96.0;
    const double pageWidth = 100 / 25.4 * 96 * scale;
    const QPoint click(int((view->viewport()->width() - pageWidth) / 2 + 20 * scale), int(12 + 20 * scale));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, click);
    QCOMPARE(view->selection().size(), 1);
    QCOMPARE(view->selection().first(), qMakePair(0, 0));
    window.action("copy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Produto 1"));

    // Without a selection the current page is copied as a picture.
    view->clearSelection();
    window.action("copy")->trigger();
    QVERIFY(QApplication::clipboard()->mimeData()->hasImage());
}

void PreviewWindowTest::preparedFileAndPdf()
{
    report::PreparedReport small;
    for (int i = 0; i < 3; ++i)
        small.addPage(m_report.page(i));
    report::PreviewWindow window(small);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir dir;
    QVERIFY(window.savePrepared(dir.filePath("saved.tgp")));
    small.clear();
    window.reload();
    QCOMPARE(window.pageView()->pageCount(), 0);
    QVERIFY(window.openPrepared(dir.filePath("saved.tgp")));
    QCOMPARE(window.pageView()->pageCount(), 3);
    QCOMPARE(small.page(2).objects.at(0).text, QStringLiteral("Produto 3"));

    QVERIFY(window.exportPdf(dir.filePath("preview.pdf")));
    QProcess info;
    info.start("pdfinfo", {dir.filePath("preview.pdf")});
    info.waitForFinished();
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(out.contains(QRegularExpression("Pages:\\s+3")), qPrintable(out));
    QVERIFY(out.contains(QRegularExpression("PDF version:\\s+1.7")));
}

// A print batch of 21 shelf labels: one A4 sheet of the bench layout.
static std::unique_ptr<report::MemoryDataset> shelfBatch()
{
    QString error;
    QByteArray csv = "CODIGO;GTIN;DESCRICAO;VALOR_VENDA\n";
    const QStringList names = {"Açúcar cristal 1 kg",     "Café torrado 500 g",  "Arroz tipo 1 5 kg",
                               "Feijão carioca 1 kg",     "Óleo de soja 900 ml", "Leite integral 1 L",
                               "Macarrão espaguete 500 g"};
    for (int i = 0; i < 21; ++i) {
        const QString body = QStringLiteral("7891000%1").arg(10000 + i * 37, 5, 10, QLatin1Char('0'));
        csv += QStringLiteral("%1;%2;%3;%4,%5\n")
                   .arg(i + 1)
                   .arg(fixtures::ean13(body))
                   .arg(names[i % names.size()])
                   .arg(3 + i * 2)
                   .arg(i % 2 ? 49 : 99)
                   .toUtf8();
    }
    auto batch = report::CsvDataset::parse(csv, "frxDados", &error);
    return batch;
}

// The application's path up to the preview: the bench layout loaded, the batch bound, the
// sheet prepared (one page).
static void prepareShelfSheet(report::Report &rep, report::MemoryDataset *batch)
{
    QVERIFY(batch);
    rep.setShowMessages(false);
    QVERIFY(rep.loadFromFile(TAGMIRA_SOURCE_DIR "/bench/labels/shelf-labels.fr3"));
    rep.addDataset(batch);
    QVERIFY(rep.prepareReport());
    QCOMPARE(rep.preparedPages().pageCount(), 1);
}

void PreviewWindowTest::reportObjectShowsSheetOfLabels()
{
    // The application's path: load a layout, bind the batch, prepare, show (modal).
    auto batch = shelfBatch();
    report::Report rep;
    prepareShelfSheet(rep, batch.get());
    if (QTest::currentTestFailed())
        return;

    bool shown = false, modal = false, maximised = false;
    QImage grab;
    QTimer::singleShot(300, [&] {
        auto *window = qobject_cast<report::PreviewWindow *>(QApplication::activeModalWidget());
        if (!window)
            return;
        shown = true;
        modal = window->isModal();
        maximised = window->windowState() & Qt::WindowMaximized;
        window->resize(1100, 900); // offscreen screens have no real maximised size
        window->action("outline")->trigger();
        QTest::qWait(100);
        grab = window->grab().toImage();
        grab.save(QStringLiteral(TAGMIRA_SCREENSHOTS "/preview-shelf-labels.png"));
        window->action("close")->trigger();
    });
    rep.showPreparedReport(); // returns when the window closes
    QVERIFY(shown);
    QVERIFY(modal);
    QVERIFY(maximised);
    QVERIFY(rep.messages().isEmpty());
    // The sheet is on screen: dark ink (text and bars) over a good part of the page area.
    const QRect ink =
        fixtures::inkBounds(grab, QRect(grab.width() / 3, 60, grab.width() * 2 / 3 - 20, grab.height() - 80));
    QVERIFY(ink.width() > grab.width() / 2 && ink.height() > grab.height() / 2);
}

void PreviewWindowTest::pageSetupPreparesAgain()
{
    auto batch = shelfBatch();
    report::Report rep;
    prepareShelfSheet(rep, batch.get());
    if (QTest::currentTestFailed())
        return;

    int pagesBefore = -1, pagesAfter = -1;
    bool dialogSeen = false;
    QTimer::singleShot(300, [&] {
        auto *window = qobject_cast<report::PreviewWindow *>(QApplication::activeModalWidget());
        if (!window)
            return;
        pagesBefore = window->pageView()->pageCount();
        // The margins dialog: a 100 mm top margin leaves room for fewer rows of labels.
        QTimer::singleShot(200, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == window)
                return;
            dialogSeen = true;
            const auto boxes = dialog->findChildren<QDoubleSpinBox *>();
            if (boxes.size() == 4)
                boxes[1]->setValue(100); // left, top, right, bottom
            dialog->accept();
        });
        window->action("pageSetup")->trigger();
        pagesAfter = window->pageView()->pageCount();
        window->action("close")->trigger();
    });
    rep.showPreparedReport();
    QVERIFY(dialogSeen);
    QCOMPARE(pagesBefore, 1);
    QCOMPARE(pagesAfter, 2); // 21 labels no longer fit one sheet
    QCOMPARE(report::style::number(*rep.document().findByName("Page1"), "TopMargin"), 100.0);
}

QTEST_MAIN(PreviewWindowTest)
#include "tst_previewwindow.moc"

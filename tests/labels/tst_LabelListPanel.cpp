// The label list on the left of the main window, drawn offscreen over a real ETIQUETA table.
#include "DemoLayouts.h"
#include "labels/EtiquetaFixture.h"
#include "labels/LabelCardGrid.h"
#include "labels/LabelListPanel.h"
#include "labels/LabelStore.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Accent colour that the tests expect both as the header's window colour and as the frame around
// the current row's card.
const QColor Accent(0x2B, 0x57, 0x9A);

// Linear search through the loaded rows by TitleRole, returning the first matching row or -1 when
// no row has that title.
int titlesIndex(const LabelStore &store, const QString &title)
{
    for (int row = 0; row < store.recordCount(); ++row)
        if (store.index(row).data(LabelStore::TitleRole).toString() == title)
            return row;
    return -1;
}

}  // namespace

class TestLabelListPanel : public QObject {
    Q_OBJECT
private slots:
    // Runs once after every test function, so fixture connections opened by ETIQUETA_CONNECTION
    // are released together at the end.
    void cleanupTestCase() { EtiquetaFixture::releaseAll(); }
    void rowCountFollowsTheHeight_data();
    void rowCountFollowsTheHeight();
    void looksAndSelection();
};

// The expected counts follow the height divided by 80, rounded down but never below one: 159 gives
// 1, 160 gives 2, 464 gives 5, and 0 still gives a single panel.
void TestLabelListPanel::rowCountFollowsTheHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rows");
    QTest::newRow("79") << 79 << 1;
    QTest::newRow("159") << 159 << 1;
    QTest::newRow("160") << 160 << 2;
    QTest::newRow("240") << 240 << 3;
    QTest::newRow("464") << 464 << 5;
    QTest::newRow("0") << 0 << 1;
}

void TestLabelListPanel::rowCountFollowsTheHeight()
{
    QFETCH(int, height);
    QFETCH(int, rows);
    LabelCardGrid grid;
    grid.resize(299, height);
    grid.show();  // a zero-height window is never exposed: sizes are all this needs
    // The panel count is recomputed explicitly here, so the check below reads it right away from
    // the current size.
    grid.doAjustarGrid();
    QCOMPARE(grid.panelCount(), rows);
    // The minimum height is only required when the grid is tall enough for it; at 0 or 79 the lone
    // panel is necessarily smaller.
    if (height >= LabelCardGrid::MinimumPanelHeight)
        QVERIFY(grid.panelHeight() >= LabelCardGrid::MinimumPanelHeight);
    // Integer division of the viewport height, e.g. a 240-pixel viewport split into 3 rows gives
    // panels of 80.
    QCOMPARE(grid.panelHeight(), grid.viewport()->height() / rows);  // equal shares
}

void TestLabelListPanel::looksAndSelection()
{
    ETIQUETA_CONNECTION(db, FixtureHost::Bexor);
    // Ids run from 1 without gaps through the demo rows and then the two extra rows below.
    int id = 1;
    for (const DemoLayout &demo : DemoLayouts::all())
        EtiquetaFixture::insert(*db, id++, demo.title, demo.description,
                                demo.layout.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : demo.layout);
    EtiquetaFixture::insert(*db, id++, QStringLiteral("BALCÃO FRIOS"),
                            QStringLiteral("Descrição longa que não cabe numa linha do cartão e é cortada onde a "
                                           "caixa termina, sem reticências"),
                            QByteArray("<TfrxReport/>"));
    // A title that sorts after all others, so with five visible panels it is only reached by
    // scrolling.
    EtiquetaFixture::insert(*db, id++, QStringLiteral("ZZ ÚLTIMA"), QStringLiteral("Só aparece rolando"));

    LabelStore store(*db);
    store.doCarregaEtiquetas();
    LabelListPanel panel;
    panel.setStore(&store);
    panel.resize(LabelListPanel::PanelWidth, 480);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QCOMPARE(panel.width(), 329);
    QCOMPARE(panel.header()->text(), QStringLiteral("Etiquetas Gravadas"));
    QCOMPARE(panel.header()->height(), 31);
    QCOMPARE(panel.header()->geometry().topLeft(), QPoint(15, 15));
    // The header starts 15 pixels down and is 31 tall, and the grid begins 3 pixels below it.
    QCOMPARE(panel.grid()->geometry().top(), 15 + 31 + 3);
    // QRect::bottom() is top + height - 1, so this checks a 15-pixel margin below the grid.
    QCOMPARE(panel.grid()->geometry().bottom(), 480 - 15 - 1);
    QVERIFY(panel.header()->font().bold());
    QCOMPARE(panel.header()->font().pixelSize(), 13);
    QCOMPARE(panel.header()->palette().color(QPalette::Window), Accent);
    QCOMPARE(panel.grid()->viewport()->cursor().shape(), Qt::PointingHandCursor);

    LabelCardGrid *grid = panel.grid();
    QCOMPARE(grid->panelCount(), LabelCardGrid::panelCountForHeight(480 - 15 - 15 - 31 - 3));  // 431 -> 5
    QCOMPARE(grid->panelCount(), 5);
    QVERIFY(grid->verticalScrollBar()->isVisible());
    // The scroll bar moves one row per step, so its maximum leaves the last five rows in view.
    QCOMPARE(grid->verticalScrollBar()->maximum(), store.recordCount() - 5);

    // The current row's panel shows the accent as a 5-pixel frame around its white card.
    QImage shot = grid->viewport()->grab().toImage();
    const int h = grid->panelHeight();
    // Pixel (2,2) lies in the 5-pixel frame of row 0, the current row after loading, while (10,10)
    // is already inside the white card.
    QCOMPARE(QColor(shot.pixel(2, 2)), Accent);
    QCOMPARE(QColor(shot.pixel(10, 10)), QColor(Qt::white));
    QCOMPARE(QColor(shot.pixel(2, h + 2)), QColor(Qt::white));  // other rows have no frame
    // The dotted line along the card's bottom edge: grey dots with gaps.
    const QRect card = grid->cardRect(0);
    int dots = 0;
    // Counts the grey pixels along the card's bottom edge; a solid or missing line would fall
    // outside the quarter-to-three-quarters range checked next.
    for (int x = card.left(); x < card.right(); ++x)
        dots += QColor(shot.pixel(x, card.bottom())) == QColor(0x71, 0x71, 0x71);
    QVERIFY2(dots > card.width() / 4 && dots < card.width() * 3 / 4, qPrintable(QString::number(dots)));
    // Saved for inspection only; the image is not compared against anything.
    panel.grab().save(QStringLiteral(TAGMIRA_SCREENSHOTS "/labels-list.png"));

    // A click makes the row current; the commands follow its layout.
    QSignalSpy enabled(&store, &LabelStore::commandsEnabledChanged);
    const int noLayoutRow = titlesIndex(store, "SEM LAYOUT");
    // The row must be among the five visible panels so that its panelRect is on screen and
    // clickable.
    QVERIFY(noLayoutRow >= 0 && noLayoutRow < 5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->panelRect(noLayoutRow).center());
    QCOMPARE(store.currentRow(), noLayoutRow);
    // The clicked row has no layout, so the last enabling signal turns the commands off.
    QCOMPARE(enabled.last().at(0).toBool(), false);
    shot = grid->viewport()->grab().toImage();
    QCOMPARE(QColor(shot.pixel(2, noLayoutRow * h + 2)), Accent);
    QCOMPARE(QColor(shot.pixel(2, 2)), QColor(Qt::white));

    // A double-click on a row asks for the record dialog of that row.
    QSignalSpy doubleClicks(&panel, &LabelListPanel::rowDoubleClicked);
    // A point 20 by 10 pixels inside row 1's card, clearly within the card and not on its frame.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cardRect(1).topLeft() + QPoint(20, 10));
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(doubleClicks.first().at(0).toInt(), 1);
    // The double-click also makes that row current.
    QCOMPARE(store.currentRow(), 1);

    // Moving past the visible rows scrolls the list.
    store.last();
    // Going to the last record scrolls the grid so that record lands in the bottom panel, index 4.
    QCOMPARE(grid->topRow(), store.recordCount() - 5);
    QCOMPARE(grid->rowAt(grid->panelRect(4).center()), store.recordCount() - 1);
}

QTEST_MAIN(TestLabelListPanel)
#include "tst_LabelListPanel.moc"

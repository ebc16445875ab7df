// The product area on a real database file opened in this process: typing reloads, ticks and
// quantities live in the list until the next reload, pending grid edits are posted before the
// current row moves, and the area looks as it should (a PNG grab is written for review).
#include "CompanionFolder.h"
#include "TestDatabases.h"
#include "catalogue/CalcEdit.h"
#include "catalogue/ConexaoSetup.h"
#include "catalogue/ProductArea.h"
#include "catalogue/ProductCatalogue.h"
#include "catalogue/ProductGrid.h"
#include "catalogue/SearchEdit.h"
#include "common/db/DbConnection.h"
#include "common/db/HelperDataSet.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>
#include <memory>

// Every slot shares one embedded database file, one connection and one shown area, all built once
// in initTestCase. init returns the boxes and the list to the 11-row starting state before each
// slot.
class TestProductArea : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void typingReloadsOnceInCapitals();
    void markAllAndReload();
    void selectionScan();
    void emptyResult();
    void pendingGridEditIsPostedBeforeTheRowMoves();
    void editSurvivesFocusLeavingTheGrid();
    void tickColumnAndReadOnlyColumns();
    void layoutAndTexts();
    void failedReloadKeepsTheProgramRunning();
    void sumsInNumberEditors_data();
    void sumsInNumberEditors();
    void screenshotWithSearchAndTicks();

  private:
    // This is the model behind cxGrid1; cellRect maps its indexes to grid rectangles.
    ProductList *list() { return m_area->cdsProdutos(); }
    void typeInto(QWidget *widget, const QString &text);
    // Returns viewport coordinates, the ones the mouse helpers need when they click
    // grid->viewport().
    QRect cellRect(int row, int column) { return m_area->cxGrid1->visualRect(list()->index(row, column)); }

    // Declared first, so it is destroyed last, after the area and the connection that use
    // LOJA.FDB.
    QTemporaryDir m_dir;
    // Built from the fixture's parameters before the connection is configured, and kept for the
    // whole run.
    std::unique_ptr<CompanionFolder> m_folder;
    std::unique_ptr<DbConnection> m_conexao;
    // Destroyed first, before the connection it was handed by reference.
    std::unique_ptr<ProductArea> m_area;
};

void TestProductArea::initTestCase()
{
    TestDbParams params;
    try {
        // If the fixture cannot be created, QFAIL inside initTestCase stops every slot.
        params =
            TestDatabases::createEmbedded(m_dir.filePath(QStringLiteral("LOJA.FDB")), FixtureHost::Bexor);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    m_folder = std::make_unique<CompanionFolder>(params);
    m_conexao = std::make_unique<DbConnection>();
    // The setup is expected to leave the connection open; the area is only built after that check.
    ConexaoSetup::doConfiguraConexao(*m_conexao);
    QVERIFY(m_conexao->isOpen());
    m_area = std::make_unique<ProductArea>(*m_conexao);
    // The width matters: layoutAndTexts checks the column widths against it and restores it
    // afterwards.
    m_area->resize(1100, 600);
    m_area->show();
    // Key events in the slots rely on the area being the active window, so the run fails if it
    // never becomes active.
    QApplication::setActiveWindow(m_area.get());
    QVERIFY(QTest::qWaitForWindowActive(m_area.get()));
}

void TestProductArea::init()
{
    // The box is unticked before the reload, so the reload starts with no ticks.
    m_area->ckbMarcarTodos->setChecked(false);
    m_area->edtNFePedido->clear();
    m_area->edtPesquisa->clear();
    // An explicit reload covers the case where both boxes were already empty.
    m_area->doCarregaProdutos();
    QCOMPARE(list()->rowCount(), 11);
}

// Each character is its own press and release, so the box sees one change per character.
void TestProductArea::typeInto(QWidget *widget, const QString &text)
{
    // keyClicks only takes ASCII; other characters go as key events with their text.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void TestProductArea::typingReloadsOnceInCapitals()
{
    // Counts reloads through the count signal, whose first argument is the "Registros.: n" text.
    QSignalSpy reloads(m_area.get(), &ProductArea::registrosChanged);
    m_area->edtPesquisa->setFocus();
    typeInto(m_area->edtPesquisa, QStringLiteral("feij"));
    QCOMPARE(m_area->edtPesquisa->text(), QStringLiteral("FEIJ"));
    // Four characters give four reloads, so the switch to capitals causes no second reload per
    // key.
    QCOMPARE(reloads.size(), 4);
    QCOMPARE(list()->rowCount(), 1);
    // A paste is one change too, in capitals.
    m_area->edtPesquisa->insert(QStringLiteral("ão"));
    QCOMPARE(m_area->edtPesquisa->text(), QStringLiteral("FEIJÃO"));
    // An insert is one change, so the count grows by exactly one.
    QCOMPARE(reloads.size(), 5);
    QCOMPARE(reloads.last().first().toString(), QStringLiteral("Registros.: 1"));
    QTest::keyClick(m_area->edtPesquisa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_area->edtPesquisa, Qt::Key_Backspace);
    // Select-all and backspace empty the box, and the reload then lists all 11 products again.
    QCOMPARE(reloads.last().first().toString(), QStringLiteral("Registros.: 11"));
    // The invoice box reloads as well.
    typeInto(m_area->edtNFePedido, QStringLiteral("nf-999"));
    QCOMPARE(m_area->edtNFePedido->text(), QStringLiteral("NF-999"));
    QCOMPARE(list()->rowCount(), 1);
    // With only the invoice box filled, the quantity comes from the document instead of the
    // default 1.
    QCOMPARE(list()->value(0, ProductList::Qtde).toInt(), 2);
}

void TestProductArea::markAllAndReload()
{
    // The test starts away from the first row, so the move back to row 0 can be seen.
    list()->setCurrentRecord(5);
    // A click at x 8 lands on the tick square and goes through the mouse handling instead of
    // click().
    QTest::mouseClick(m_area->ckbMarcarTodos, Qt::LeftButton, {},
                      QPoint(8, m_area->ckbMarcarTodos->height() / 2));
    QVERIFY(m_area->ckbMarcarTodos->isChecked());
    for (int row = 0; row < list()->rowCount(); ++row)
        QCOMPARE(list()->value(row, ProductList::Selecionado).toInt(), 1);
    // Marking all leaves the first row current, and the grid follows; quantities keep their
    // default of 1.
    QCOMPARE(list()->currentRecord(), 0);
    QCOMPARE(list()->value(0, ProductList::Qtde).toInt(), 1);
    QCOMPARE(m_area->cxGrid1->currentIndex().row(), 0);

    // A reload drops every tick; the box keeps its state until the next click.
    typeInto(m_area->edtPesquisa, QStringLiteral("A"));
    // The reload clears the ticks but leaves the box checked.
    QVERIFY(m_area->ckbMarcarTodos->isChecked());
    QVERIFY(!m_area->IsPossuiLinhaSelecionada());
    list()->setCurrentRecord(0);
    list()->setValue(ProductList::Selecionado, 1);
    list()->post();
    QTest::mouseClick(m_area->ckbMarcarTodos, Qt::LeftButton, {},
                      QPoint(8, m_area->ckbMarcarTodos->height() / 2));
    // The box toggles by its own state: still checked, it unchecks and clears every tick,
    // including the one set by hand.
    QVERIFY(!m_area->ckbMarcarTodos->isChecked());
    QVERIFY(!m_area->IsPossuiLinhaSelecionada());
}

void TestProductArea::selectionScan()
{
    for (int row : {3, 7}) {
        list()->setCurrentRecord(row);
        list()->setValue(ProductList::Selecionado, 1);
    }
    list()->setCurrentRecord(0);
    // The scan stops on the first ticked row, 3, and leaves it current in both the list and the
    // grid.
    QVERIFY(m_area->IsPossuiLinhaSelecionada());
    QCOMPARE(list()->currentRecord(), 3);
    QCOMPARE(m_area->cxGrid1->currentIndex().row(), 3);

    for (int row : {3, 7}) {
        list()->setCurrentRecord(row);
        list()->setValue(ProductList::Selecionado, 0);
    }
    QVERIFY(!m_area->IsPossuiLinhaSelecionada());
    // With no ticks, the scan walks through to the last of the 11 rows and posts the pending
    // untick of row 7 on the way.
    QCOMPARE(list()->currentRecord(), 10);
    QVERIFY(!IsEditing(list()));
}

void TestProductArea::emptyResult()
{
    const QImage before = m_area->cxGrid1->viewport()->grab().toImage();
    // setText is one change, so it causes one reload, and ZZZZ matches nothing.
    m_area->edtPesquisa->setText(QStringLiteral("ZZZZ"));
    QCOMPARE(list()->rowCount(), 0);
    QCOMPARE(m_area->catalogue()->registrosText(), QStringLiteral("Registros.: 0"));
    QVERIFY(!HasRecords(list()));
    // An empty result still leaves the list active; only a failed reload deactivates it.
    QVERIFY(list()->isActive());
    m_area->ckbMarcarTodos->click();
    QVERIFY(!m_area->IsPossuiLinhaSelecionada());
    // Mark-all and the scan do nothing on an empty list, and no record becomes current.
    QCOMPARE(list()->currentRecord(), -1);

    // The empty grid shows its text where the first row would be.
    const QImage empty = m_area->cxGrid1->viewport()->grab().toImage();
    // A band 160 by 30 pixels, centred horizontally and 10 pixels from the top, where the first
    // row would be.
    const QRect textArea(empty.width() / 2 - 80, 10, 160, 30);
    int inked = 0;
    for (int y = textArea.top(); y <= textArea.bottom(); ++y)
        for (int x = textArea.left(); x <= textArea.right(); ++x)
            inked += qGray(empty.pixel(x, y)) < 200;
    QVERIFY2(inked > 30, "the empty grid shows no text");
    QVERIFY(empty != before);
}

void TestProductArea::pendingGridEditIsPostedBeforeTheRowMoves()
{
    ProductGrid *grid = m_area->cxGrid1;
    const QModelIndex quantity = list()->index(1, ProductList::Qtde);
    grid->setCurrentIndex(quantity);
    grid->edit(quantity);
    // Opening the editor already puts the list in edit state.
    QVERIFY(IsEditing(list()));
    auto *editor = qobject_cast<CalcEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    // Replaces the old quantity with an expression; CalcEdit evaluates it only when the value is
    // taken.
    QTest::keyClicks(editor, "3*4");
    // Still only in the open editor.
    QCOMPARE(list()->value(1, ProductList::Qtde).toInt(), 1);
    QVERIFY(!m_area->IsPossuiLinhaSelecionada()); // moving to the first row posts it
    QVERIFY(!IsEditing(list()));
    // The expression 3*4 was evaluated and posted as 12.
    QCOMPARE(list()->value(1, ProductList::Qtde).toInt(), 12);

    // Moving to another row with the mouse posts as well.
    const QModelIndex description = list()->index(2, ProductList::Descricao);
    grid->setCurrentIndex(description);
    grid->edit(description);
    // The description column gets a plain line editor, not a CalcEdit.
    auto *text = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(text);
    text->setText(QStringLiteral("FEIJÃO NOVO"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect(5, ProductList::Codigo).center());
    QCOMPARE(list()->currentRecord(), 5);
    QVERIFY(!IsEditing(list()));
    QCOMPARE(list()->value(2, ProductList::Descricao).toString(), QStringLiteral("FEIJÃO NOVO"));
}

void TestProductArea::editSurvivesFocusLeavingTheGrid()
{
    ProductGrid *grid = m_area->cxGrid1;
    const QModelIndex price = list()->index(0, ProductList::ValorVenda);
    grid->setCurrentIndex(price);
    grid->edit(price);
    auto *editor = qobject_cast<CalcEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Uses a decimal comma, as the number editors expect.
    editor->setText(QStringLiteral("1234,5"));
    m_area->edtPesquisa->setFocus();
    // Lets the focus change, and the editor commit it triggers, take place.
    QApplication::processEvents();
    // The typed price waits in the pending row, not yet posted.
    QVERIFY(IsEditing(list()));
    // The single-argument value reads the current record, here row 0.
    QCOMPARE(list()->value(ProductList::ValorVenda).toDouble(), 1234.5);
    list()->post();
    // Once posted, the display text has a thousands dot and two decimals after a comma.
    QCOMPARE(list()->data(list()->index(0, ProductList::ValorVenda)).toString(), QStringLiteral("1.234,50"));
}

void TestProductArea::tickColumnAndReadOnlyColumns()
{
    ProductGrid *grid = m_area->cxGrid1;
    // One click on the tick cell both makes row 2 current and ticks it, leaving the row pending.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect(2, ProductList::Selecionado).center());
    QCOMPARE(list()->currentRecord(), 2);
    QVERIFY(IsEditing(list()));
    QCOMPARE(list()->value(ProductList::Selecionado).toInt(), 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect(4, ProductList::Codigo).center());
    // Clicking another row posts the pending tick.
    QVERIFY(!IsEditing(list()));
    QCOMPARE(list()->value(2, ProductList::Selecionado).toInt(), 1);

    for (int column = 0; column < ProductList::FieldCount; ++column) {
        const bool writable = list()->flags(list()->index(0, column)).testFlag(Qt::ItemIsEditable);
        // Only these four columns accept edits.
        QCOMPARE(writable, column == ProductList::Selecionado || column == ProductList::Qtde ||
                               column == ProductList::Descricao || column == ProductList::ValorVenda);
    }
    // Writing a read-only column of the current record, row 4, throws instead of being ignored.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, list()->setValue(ProductList::Codigo, QStringLiteral("X")));
    // Double-clicking a read-only cell opens no editor.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellRect(4, ProductList::Gtin).center());
    QVERIFY(!IsEditing(list()));
    // The space bar toggles the tick of the focused row; other keys type nothing into it.
    grid->setFocus();
    grid->setCurrentIndex(list()->index(4, ProductList::Selecionado));
    QTest::keyClick(grid, Qt::Key_5);
    // Focus still on the grid means the digit opened no editor.
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Space);
    // Space turned the tick of row 4 from 0 to 1 and left the row pending.
    QCOMPARE(list()->value(ProductList::Selecionado).toInt(), 1);
    QVERIFY(IsEditing(list()));
}

void TestProductArea::layoutAndTexts()
{
    ProductGrid *grid = m_area->cxGrid1;
    // The eight visible columns, in model order; ValorAtacado and ValorPromocao come after them
    // and are hidden.
    const QStringList headers = {"[ X ]", "QTDE",      "Código",     "GTIN", "Descrição do Produto",
                                 "UND",   "Categoria", "Valor Venda"};
    int total = 0;
    for (int column = 0; column < headers.size(); ++column) {
        QCOMPARE(list()->headerData(column, Qt::Horizontal).toString(), headers.at(column));
        QVERIFY(!grid->isColumnHidden(column));
        total += grid->columnWidth(column);
    }
    QVERIFY(grid->isColumnHidden(ProductList::ValorAtacado));
    QVERIFY(grid->isColumnHidden(ProductList::ValorPromocao));
    // The visible widths fill the viewport exactly, with no gap and no horizontal scrolling.
    QCOMPARE(total, grid->viewport()->width());
    // Integer division lets the ratio be off by up to 9 pixels: a tick width of 40 allows
    // description widths from 400 to 409.
    QCOMPARE(grid->columnWidth(ProductList::Descricao) / 10, grid->columnWidth(ProductList::Selecionado) / 1);
    // On a narrower window a GTIN still shows whole; the description gives up the room.
    const QSize before = m_area->size();
    m_area->resize(760, before.height());
    QCoreApplication::processEvents();
    // The advance of a 13-digit code in the grid font, the smallest width that shows a GTIN whole.
    const int digits = QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("7891234567890"));
    QVERIFY2(grid->columnWidth(ProductList::Gtin) > digits, qPrintable(QString::number(grid->columnWidth(ProductList::Gtin))));
    QVERIFY(grid->columnWidth(ProductList::Descricao) > grid->columnWidth(ProductList::Gtin));
    // Restores the size that the later slots' cell positions depend on.
    m_area->resize(before);
    QCoreApplication::processEvents();
    QCOMPARE(m_area->edtPesquisa->placeholderText(),
             QStringLiteral("Pesquisar por Código, GTIN ou Descrição do Produto"));
    QCOMPARE(m_area->edtNFePedido->placeholderText(), QStringLiteral("Nº NF-e / Pedido"));
    QCOMPARE(m_area->edtNFePedido->width(), 212);
    // Tab skips the search box, which is why the typing slot gives it focus explicitly.
    QCOMPARE(m_area->edtPesquisa->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(m_area->ckbMarcarTodos->text(), QStringLiteral("Marcar/Desmarcar Todos"));
    QCOMPARE(m_area->sImage1->size(), QSize(50, 45));
    QCOMPARE(m_area->edtPesquisa->font().pixelSize(), 18);
    QVERIFY(m_area->edtPesquisa->font().bold());
}

void TestProductArea::failedReloadKeepsTheProgramRunning()
{
    DbConnection broken;
    broken.setHostName(QString());
    // An empty host name together with a file that is never created makes every reload fail.
    broken.setDatabase(m_dir.filePath(QStringLiteral("NAO-EXISTE.FDB")));
    // Building the area on this connection must not throw.
    ProductArea area(broken);
    QSignalSpy failures(&area, &ProductArea::reloadFailed);
    QSignalSpy counts(&area, &ProductArea::registrosChanged);
    area.edtPesquisa->setText(QStringLiteral("A"));
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.first().first().toString().contains(QLatin1String("NAO-EXISTE.FDB")),
             qPrintable(failures.first().first().toString()));
    // A failed reload sends no count, and the list stays inactive.
    QCOMPARE(counts.size(), 0);
    QVERIFY(!area.cdsProdutos()->isActive());
    area.ckbMarcarTodos->click();
    // Mark-all and the scan on an inactive list do nothing and do not throw.
    QVERIFY(!area.IsPossuiLinhaSelecionada());
}

void TestProductArea::sumsInNumberEditors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariant>("value");
    // Whole results come back as qlonglong and fractional ones as double.
    QTest::newRow("whole") << "12" << true << QVariant(qlonglong(12));
    QTest::newRow("decimal comma") << "2,5" << true << QVariant(2.5);
    // Multiplication binds first: 10,5 + 2*3 = 10,5 + 6 = 16,5.
    QTest::newRow("sum") << "10,50+2*3" << true << QVariant(16.5);
    QTest::newRow("brackets") << "(1+2)*4" << true << QVariant(qlonglong(12));
    // An empty text counts as read, but with no value.
    QTest::newRow("empty") << "" << true << QVariant();
    QTest::newRow("division by zero") << "1/0" << false << QVariant();
    // Failures give false together with an empty value.
    QTest::newRow("unfinished") << "3*" << false << QVariant();
}

void TestProductArea::sumsInNumberEditors()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QVariant, value);
    CalcEdit edit(false);
    edit.setText(text);
    bool readOk = false;
    // Success is reported through the pointer, apart from the value.
    const QVariant result = edit.number(&readOk);
    QCOMPARE(readOk, ok);
    QCOMPARE(result, value);
}

void TestProductArea::screenshotWithSearchAndTicks()
{
    // A realistic catalogue of its own, so the picture looks like a shop's.
    QTemporaryDir dir;
    // A catalogue of 400 generated products in its own folder, separate from the database the
    // slots share.
    const TestDbParams params =
        TestDatabases::createEmbedded(dir.filePath(QStringLiteral("DEMO.FDB")), FixtureHost::Bexor,
                                      SampleCatalogue::generatedProducts(400));
    CompanionFolder folder(params);
    DbConnection conexao;
    ConexaoSetup::doConfiguraConexao(conexao);
    ProductArea area(conexao);
    area.resize(1100, 560);
    area.show();
    // Only painting is needed here, so being exposed is enough and the window need not be active.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.edtPesquisa->setText(QStringLiteral("ARROZ"));
    QVERIFY(area.cdsProdutos()->rowCount() > 5);
    for (int row : {0, 2, 3}) {
        area.cdsProdutos()->setCurrentRecord(row);
        area.cdsProdutos()->setValue(ProductList::Selecionado, 1);
        // Rows 0, 2 and 3 get ticks and the quantities 2, 4 and 5.
        area.cdsProdutos()->setValue(ProductList::Qtde, row + 2);
    }
    area.cdsProdutos()->setCurrentRecord(1);
    const QImage image = area.grab().toImage();
    QDir().mkpath(QStringLiteral(TAGMIRA_SCREENSHOTS));
    QVERIFY(image.save(QStringLiteral(TAGMIRA_SCREENSHOTS "/catalogue-product-area.png")));
}

QTEST_MAIN(TestProductArea)
#include "tst_ProductArea.moc"

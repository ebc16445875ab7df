/*
 * Builds the product area's widgets and lays them out top to bottom: search bar, grid, then the
 * tick-all box. It wires them to a ProductCatalogue it owns. Typing in either box calls
 * edtNFePedidoChange, which reloads through the catalogue with the texts of both boxes and turns
 * an exception into the reloadFailed signal. The tick-all box passes its checked state to the
 * catalogue, and the catalogue's count text is forwarded unchanged as registrosChanged. The grid
 * and the catalogue work on the single ProductList that cdsProdutos() returns.
 */
#include "catalogue/ProductArea.h"

#include "catalogue/ProductCatalogue.h"
#include "catalogue/ProductGrid.h"
#include "catalogue/SearchEdit.h"
#include "common/Constantes.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <exception>

ProductArea::ProductArea(DbConnection &AConexao, QWidget *parent)
    : QWidget(parent), m_catalogue(new ProductCatalogue(AConexao, this))
{
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setStyleSheet(QStringLiteral("#Panel4 { background: white; }"));
    auto *bar = new QHBoxLayout(Panel4);
    bar->setContentsMargins(4, 6, 10, 6);
    bar->setSpacing(8);
    sImage1 = new QLabel(Panel4);
    sImage1->setFixedSize(50, 45);
    sImage1->setPixmap(magnifierPicture());
    edtPesquisa =
        new SearchEdit(QStringLiteral("Pesquisar por Código, GTIN ou Descrição do Produto"), Panel4);
    edtNFePedido = new SearchEdit(QStringLiteral("Nº NF-e / Pedido"), Panel4);
    edtNFePedido->setFixedWidth(212);
    bar->addWidget(sImage1);
    bar->addWidget(edtPesquisa, 1);
    bar->addWidget(edtNFePedido);

    // The grid shows the catalogue's own list, so loads and ticks made through m_catalogue appear
    // in it without further wiring.
    cxGrid1 = new ProductGrid(m_catalogue->cdsProdutos(), this);

    ckbMarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), this);
    ckbMarcarTodos->setFont(Constantes::fonteInterface(13, false));
    ckbMarcarTodos->setStyleSheet(
        QStringLiteral("QCheckBox { color: %1; padding: 4px 6px; background: white; }")
            .arg(Constantes::corDestaque.name()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel4);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(ckbMarcarTodos);

    // Both boxes share one handler, so every keystroke in either one starts a full reload that
    // uses the texts of both.
    connect(edtPesquisa, &QLineEdit::textChanged, this, &ProductArea::edtNFePedidoChange);
    connect(edtNFePedido, &QLineEdit::textChanged, this, &ProductArea::edtNFePedidoChange);
    connect(ckbMarcarTodos, &QCheckBox::clicked, this, &ProductArea::ckbMarcarTodosClick);
    // Signal-to-signal connection: the catalogue's count text reaches the area's own
    // registrosChanged unchanged.
    connect(m_catalogue, &ProductCatalogue::registrosChanged, this, &ProductArea::registrosChanged);
}

ProductList *ProductArea::cdsProdutos() const
{
    return m_catalogue->cdsProdutos();
}

void ProductArea::doCarregaProdutos()
{
    m_catalogue->doCarregaProdutos(edtPesquisa->text(), edtNFePedido->text());
}

bool ProductArea::IsPossuiLinhaSelecionada()
{
    return m_catalogue->IsPossuiLinhaSelecionada();
}

void ProductArea::edtNFePedidoChange()
{
    // The failure must not unwind through the line edit's own frames: it is handed on instead.
    try {
        doCarregaProdutos();
    } catch (const std::exception &e) {
        // The message is decoded as UTF-8. Exceptions not derived from std::exception are not
        // caught here.
        emit reloadFailed(QString::fromUtf8(e.what()));
    }
}

void ProductArea::ckbMarcarTodosClick()
{
    m_catalogue->ckbMarcarTodosClick(ckbMarcarTodos->isChecked());
}

// Draws onto a 50×45 transparent pixmap, the size sImage1 is fixed to. The lens is a circle of
// radius 11 centred at (21, 19), the handle is a thicker stroke from its lower right toward the
// corner, and a short white arc is added on top.
QPixmap ProductArea::magnifierPicture()
{
    QPixmap pixmap(50, 45);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Constantes::corDestaque;
    p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(0xE8, 0xEF, 0xF8));
    p.drawEllipse(QPointF(21, 19), 11, 11);
    p.setPen(QPen(accent, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(29.5, 27.5), QPointF(38, 36));
    // A glint on the lens.
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree, so this arc starts at 100° and spans 70°.
    p.drawArc(QRectF(14, 12, 14, 14), 100 * 16, 70 * 16);
    return pixmap;
}

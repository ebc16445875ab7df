/*
 * Builds the label list panel: a white, fixed-width frame with a header label stacked above the
 * card grid. The layout uses the class's margin and gap. The grid's double-click signal is
 * re-emitted as the panel's own, and store and row-count calls go straight to the grid.
 */
#include "labels/LabelListPanel.h"

#include "labels/LabelCardGrid.h"

#include <QLabel>
#include <QVBoxLayout>

LabelListPanel::LabelListPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setFixedWidth(PanelWidth);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The header's height is fixed, so only the grid below it grows or shrinks with the panel.
    Panel3 = new QLabel(QStringLiteral("Etiquetas Gravadas"), this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(HeaderHeight);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);
    QPalette headerPal = Panel3->palette();
    headerPal.setColor(QPalette::Window, QColor(0x2B, 0x57, 0x9A));
    headerPal.setColor(QPalette::WindowText, Qt::white);
    Panel3->setPalette(headerPal);
    QFont headerFont(QStringLiteral("Segoe UI"));
    headerFont.setPixelSize(13);
    headerFont.setBold(true);
    Panel3->setFont(headerFont);

    DBCtrlGrid = new LabelCardGrid(this);
    // This connects one signal to another, so listeners of the panel receive the grid's row index
    // unchanged.
    connect(DBCtrlGrid, &LabelCardGrid::rowDoubleClicked, this, &LabelListPanel::rowDoubleClicked);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->setSpacing(HeaderGap);
    layout->addWidget(Panel3);
    // Stretch factor 1 gives the grid all the height left below the header and gap.
    layout->addWidget(DBCtrlGrid, 1);
}

void LabelListPanel::setStore(LabelStore *store)
{
    DBCtrlGrid->setStore(store);
}

void LabelListPanel::doAjustarGrid()
{
    DBCtrlGrid->doAjustarGrid();
}

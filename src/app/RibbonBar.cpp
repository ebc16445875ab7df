/*
 * Draws the command ribbon: an accent-coloured strip of tab captions on top and, under it, a panel
 * whose horizontal layout holds the groups in the order addGroup was called. Tabs are only
 * captions in a list; their rectangles are recomputed from text widths at every paint, and the
 * active tab is filled with the panel colour so it merges with the area below.
 */
#include "app/RibbonBar.h"

#include "app/RibbonGroup.h"
#include "app/AppStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

namespace {
const QColor kPanel(0xF3, 0xF3, 0xF3);
}

RibbonBar::RibbonBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dxRibbon1"));
    setFixedHeight(kHeight);
    auto *layout = new QHBoxLayout(this);
    // The top margin equals the tab strip's height, so groups start under the strip; the stretch
    // added below packs them to the left.
    layout->setContentsMargins(4, kTabStripHeight, 4, 1);
    layout->setSpacing(0);
    m_groupLayout = new QHBoxLayout;
    m_groupLayout->setSpacing(0);
    layout->addLayout(m_groupLayout);
    layout->addStretch();
}

int RibbonBar::addTab(const QString &caption)
{
    m_tabs << caption;
    update();
    return m_tabs.size() - 1;
}

void RibbonBar::setActiveTab(int index)
{
    // An out-of-range index leaves the active tab unchanged; it starts at -1, so no tab is
    // highlighted until one is set.
    if (index >= 0 && index < m_tabs.size())
        m_activeTab = index;
    update();
}

RibbonGroup *RibbonBar::addGroup(const QString &caption)
{
    auto *group = new RibbonGroup(caption, this);
    m_groupLayout->addWidget(group);
    m_groups << group;
    return group;
}

QRect RibbonBar::tabRect(int index) const
{
    QFont f = font();
    f.setPixelSize(12);
    const QFontMetrics fm(f);
    // Tabs sit side by side from x = 8, each its text width plus 28 px: a tab 40 px wide in text
    // covers 8 to 76, and the next starts at 76.
    int x = 8;
    for (int i = 0; i < index; ++i)
        x += fm.horizontalAdvance(m_tabs[i]) + 28;
    return QRect(x, 3, fm.horizontalAdvance(m_tabs.value(index)) + 28, kTabStripHeight - 3);
}

void RibbonBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), kTabStripHeight), AppStyle::accent());
    p.fillRect(QRect(0, kTabStripHeight, width(), height() - kTabStripHeight), kPanel);
    p.setPen(QColor(0xD5, 0xD5, 0xD5));
    p.drawLine(0, height() - 1, width(), height() - 1);

    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    for (int i = 0; i < m_tabs.size(); ++i) {
        const QRect r = tabRect(i);
        if (i == m_activeTab) {
            p.fillRect(r, kPanel);
            p.setPen(AppStyle::accent());
        } else {
            p.setPen(Qt::white);
        }
        p.drawText(r, Qt::AlignCenter, m_tabs[i]);
    }
}

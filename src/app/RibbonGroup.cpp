/*
 * Lays out a ribbon group as a vertical layout whose top row holds the large buttons, with a
 * bottom margin kept free for the caption that paintEvent draws itself, together with a separator
 * line on the right edge. The constructor builds the layouts, and addLargeButton configures each
 * RibbonButton and appends it to that row. kCaptionHeight ties the reserved margin to the painted
 * caption strip.
 */
#include "app/RibbonGroup.h"

#include "app/RibbonButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kCaptionHeight = 18;
}

RibbonGroup::RibbonGroup(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    setObjectName(QStringLiteral("RibbonGroup"));
    auto *outer = new QVBoxLayout(this);
    // The bottom margin of kCaptionHeight is the strip paintEvent fills with the caption; changing
    // one without the other lets the buttons overlap the text.
    outer->setContentsMargins(4, 1, 6, kCaptionHeight);
    outer->setSpacing(0);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(2);
    outer->addLayout(m_buttons);
    // The stretch keeps the button row at the top when the group is taller than its buttons.
    outer->addStretch();
}

QToolButton *RibbonGroup::addLargeButton(const QString &objectName, const QString &caption, const QIcon &icon)
{
    auto *button = new RibbonButton(this);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(35, 35));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumWidth(52);
    button->setFocusPolicy(Qt::NoFocus);
    m_buttons->addWidget(button);
    return button;
}

void RibbonGroup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(0x60, 0x60, 0x60));
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    // With a height of 90 the caption box spans y 72 to 87; its width stops one pixel short so the
    // text centres left of the separator column.
    const QRect captionRect(0, height() - kCaptionHeight, width() - 1, kCaptionHeight - 3);
    p.drawText(captionRect, Qt::AlignCenter, m_caption);
    // separator between groups
    p.setPen(QColor(0xD5, 0xD5, 0xD5));
    p.drawLine(width() - 1, 6, width() - 1, height() - 6);
}

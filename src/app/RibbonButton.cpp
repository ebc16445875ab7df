/*
 * Paints a large ribbon button itself: hover and pressed backgrounds, the icon centred at the top,
 * and the caption in one or two centred lines beneath. captionLines decides the wrap, and both
 * sizeHint and paintEvent call it, so the reserved size and the drawing agree.
 */
#include "app/RibbonButton.h"

#include <QPainter>
#include <QStyleOptionToolButton>

namespace {
constexpr int kPadding = 6;
constexpr int kIconTop = 2;
}

RibbonButton::RibbonButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setAttribute(Qt::WA_Hover);
}

QStringList RibbonButton::captionLines() const
{
    const QString caption = text();
    const QFontMetrics fm(font());
    // A caption up to 70 px wide, or one with no space, stays on one line.
    if (fm.horizontalAdvance(caption) <= 70 || !caption.contains(' '))
        return {caption};
    QStringList best{caption};
    int bestWidth = fm.horizontalAdvance(caption);
    // Every space is tried and the split whose wider half is narrowest wins: "Sair do Sistema"
    // becomes "Sair" and "do Sistema" or "Sair do" and "Sistema", whichever wider half is shorter.
    for (int i = caption.indexOf(' '); i >= 0; i = caption.indexOf(' ', i + 1)) {
        const QString a = caption.left(i), b = caption.mid(i + 1);
        const int w = std::max(fm.horizontalAdvance(a), fm.horizontalAdvance(b));
        if (w < bestWidth) {
            bestWidth = w;
            best = {a, b};
        }
    }
    return best;
}

QSize RibbonButton::sizeHint() const
{
    const QFontMetrics fm(font());
    int w = iconSize().width();
    for (const QString &line : captionLines())
        w = std::max(w, fm.horizontalAdvance(line));
    // The height always reserves two text lines, so one-line and two-line buttons come out equally
    // tall.
    return QSize(w + 2 * kPadding, kIconTop + iconSize().height() + 2 + 2 * fm.height());
}

void RibbonButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool hot = underMouse() && isEnabled();
    if (isDown())
        p.fillRect(rect(), QColor(0xC5, 0xD9, 0xF1));
    else if (hot)
        p.fillRect(rect(), QColor(0xDD, 0xE8, 0xF6));

    const QSize is = iconSize();
    const QRect iconRect((width() - is.width()) / 2, kIconTop, is.width(), is.height());
    icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    p.setPen(isEnabled() ? QColor(0x26, 0x26, 0x26) : QColor(0xA0, 0xA0, 0xA0));
    p.setFont(font());
    const QFontMetrics fm(font());
    // bottom() is the icon's last pixel row, so the text starts 2 px below the icon, the same gap
    // sizeHint reserves.
    int y = iconRect.bottom() + 3;
    for (const QString &line : captionLines()) {
        p.drawText(QRect(0, y, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += fm.height();
    }
}

/*
 * Draws an animated ring of twelve dots. While running, the timer fires every 80 ms, advances
 * fFrame around the ring and asks for a repaint. paintEvent then fades each dot by how far it
 * trails fFrame. setAnimate starts or stops the timer, and animate() reports whether it is
 * running.
 */
#include "common/ActivityIndicator.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

ActivityIndicator::ActivityIndicator(QWidget *parent) : QWidget(parent), fTimer(new QTimer(this))
{
    fTimer->setInterval(80);
    connect(fTimer, &QTimer::timeout, this, [this] {
        // Wraps from 11 back to 0.
        fFrame = (fFrame + 1) % dotCount;
        update();
    });
    setAttribute(Qt::WA_TranslucentBackground);
}

void ActivityIndicator::setColor(const QColor &AColor)
{
    fColor = AColor;
    update();
}

void ActivityIndicator::setAnimate(bool AAnimate)
{
    if (AAnimate)
        fTimer->start();
    else
        fTimer->stop();
}

bool ActivityIndicator::animate() const
{
    return fTimer->isActive();
}

QSize ActivityIndicator::sizeHint() const
{
    return {48, 48};
}

// Dots on a circle, the one at the current frame fully opaque and the ones behind it fading.
void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const double dot = side / 9.0;
    // Keeps the whole dot inside the widget: with a side of 48, dot is about 5.3 and radius about
    // 18.7, so the outer edge reaches 24.
    const double radius = side / 2.0 - dot;
    painter.translate(width() / 2.0, height() / 2.0);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < dotCount; ++i) {
        // How many steps dot i trails the current frame: with fFrame 2 and i 5, age is 9 and alpha
        // is 0.25; at age 11 the alpha floor of 0.15 applies.
        const int age = (fFrame - i + dotCount) % dotCount;
        QColor color = fColor;
        color.setAlphaF(std::max(0.15, 1.0 - age / double(dotCount)));
        painter.setBrush(color);
        // Subtracting π/2 puts dot 0 at the top, and because screen y grows downward, rising i
        // goes clockwise.
        const double angle = 2 * M_PI * i / dotCount - M_PI / 2;
        painter.drawEllipse(QPointF(radius * std::cos(angle), radius * std::sin(angle)), dot, dot);
    }
}

#pragma once

#include "report/render/ObjectStyle.h"

#include <QRectF>

class QPainter;

namespace report
{

// Background fill and per-side frame lines of an object's box.
namespace framepainter
{
void fill(QPainter &painter, const QRectF &rect, const style::Frame &frame);
void outline(QPainter &painter, const QRectF &rect, const style::Frame &frame);
} // namespace framepainter

} // namespace report

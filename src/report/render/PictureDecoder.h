#pragma once

#include <QByteArray>
#include <QImage>

namespace report
{

// Finds the image inside a picture's stored data: the hex text of Picture.PropData (a
// property stream naming the graphic class, then BMP, JPEG or PNG bytes), or the raw
// bytes of a picture taken from a data field.
namespace picturedecoder
{
QImage fromPropData(const QString &hex);
QImage fromBytes(const QByteArray &bytes);
} // namespace picturedecoder

} // namespace report

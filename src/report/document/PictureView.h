#pragma once

#include "report/document/ObjectView.h"

#include <QByteArray>

namespace report
{

// A picture. The embedded image is in Picture.PropData: a property stream whose "Data"
// holds a Delphi graphic class name and its payload (BMP/JPEG with a size prefix, PNG raw).
class PictureView : public ObjectView
{
  public:
    using ObjectView::ObjectView;
    struct Image {
        QString graphicClass; // TBitmap, TJPEGImage, TPngImage, TPNGObject, TMetafile...
        QByteArray bytes;     // the image file's bytes (BMP, JPEG, PNG...); empty if unknown
    };
    Image embeddedImage() const;
    static Image decodePropData(const QString &hex);

    bool center() const { return flag(QStringLiteral("Center"), false); }
    bool stretched() const { return flag(QStringLiteral("Stretched"), true); }
    bool keepAspectRatio() const { return flag(QStringLiteral("KeepAspectRatio"), true); }
    bool transparent() const { return flag(QStringLiteral("Transparent"), false); }
    QColor transparentColor() const { return color(QStringLiteral("TransparentColor"), Qt::white); }
    QString fileLink() const { return text(QStringLiteral("FileLink")); }
};

} // namespace report

/*
 * Extracts an embedded picture from a hex-encoded property stream, whose Data bytes hold a
 * length-prefixed graphic class name followed by the image payload.
 */
#include "report/document/PictureView.h"

#include "report/document/DelphiPropertyStream.h"

#include <QtEndian>

namespace report
{

PictureView::Image PictureView::embeddedImage() const
{
    return decodePropData(text(QStringLiteral("Picture.PropData")));
}

PictureView::Image PictureView::decodePropData(const QString &hex)
{
    Image image;
    if (hex.isEmpty())
        return image;
    QByteArray data;
    for (const auto &p : DelphiPropertyStream::parseHex(hex))
        if (p.first == QLatin1String("Data"))
            data = p.second.toByteArray();
    if (data.isEmpty())
        return image;
    // The first byte is the class name's length: 7 followed by TBitmap leaves the payload starting
    // at offset 8.
    const int nameLength = quint8(data[0]);
    image.graphicClass = QString::fromLatin1(data.mid(1, nameLength));
    QByteArray payload = data.mid(1 + nameLength);
    // BMP and JPEG payloads carry a 32-bit size first; PNG payloads start with the signature.
    if (payload.size() > 4 && !payload.startsWith("\x89PNG")) {
        const quint32 size = qFromLittleEndian<quint32>(payload.constData());
        // A size prefix that is zero or larger than the remaining bytes is ignored, and the
        // payload is kept whole with its first four bytes.
        if (size > 0 && size <= quint32(payload.size() - 4))
            payload = payload.mid(4, size);
    }
    image.bytes = payload;
    return image;
}

} // namespace report

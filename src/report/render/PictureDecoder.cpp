#include "report/render/PictureDecoder.h"

#include <QString>
#include <QtEndian>

namespace report::picturedecoder
{

namespace
{

QImage load(const QByteArray &bytes, qsizetype from, qsizetype length = -1)
{
    if (from < 0 || from >= bytes.size())
        return {};
    const QByteArray part = length > 0 ? bytes.mid(from, length) : bytes.mid(from);
    QImage image;
    image.loadFromData(part);
    return image;
}

// Graphic class name followed by its payload: TBitmap and TJPEGImage keep a 32-bit size
// before the file, the PNG classes do not.
QImage fromGraphicStream(const QByteArray &bytes, qsizetype pos)
{
    if (pos >= bytes.size())
        return {};
    const int nameLength = quint8(bytes.at(pos));
    const QByteArray className = bytes.mid(pos + 1, nameLength);
    qsizetype payload = pos + 1 + nameLength;
    if (className == "TBitmap" || className == "TJPEGImage" || className == "TGIFImage") {
        if (payload + 4 > bytes.size())
            return {};
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + payload);
        return load(bytes, payload + 4, size);
    }
    return load(bytes, payload);
}

} // namespace

QImage fromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QImage direct;
    if (direct.loadFromData(bytes))
        return direct;
    // Property stream: <len>"Data" 0x0A <uint32 length> <len><class name> <payload>
    if (bytes.size() > 10 && quint8(bytes.at(0)) == 4 && bytes.mid(1, 4) == "Data" && bytes.at(5) == 0x0A) {
        QImage image = fromGraphicStream(bytes, 10);
        if (!image.isNull())
            return image;
    }
    // A graphic stream on its own (a blob field written by the graphic class).
    if (bytes.size() > 1 && quint8(bytes.at(0)) < 32 && bytes.at(1) == 'T') {
        QImage image = fromGraphicStream(bytes, 0);
        if (!image.isNull())
            return image;
    }
    // Last resort: the first known image signature.
    for (const QByteArray &magic : {QByteArray("\x89PNG", 4), QByteArray("\xFF\xD8\xFF", 3),
                                    QByteArray("BM", 2), QByteArray("GIF8", 4)}) {
        const qsizetype at = bytes.indexOf(magic);
        if (at >= 0) {
            QImage image = load(bytes, at);
            if (!image.isNull())
                return image;
        }
    }
    return {};
}

QImage fromPropData(const QString &hex)
{
    return fromBytes(QByteArray::fromHex(hex.toLatin1()));
}

} // namespace report::picturedecoder

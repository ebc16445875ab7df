/*
 * Derives a barcode's design text and horizontal alignment from its attributes; a 2D code with a
 * HexData attribute shows that value decoded as UTF-16 instead of Text.
 */
#include "report/document/BarcodeView.h"

namespace report
{

QString BarcodeView::designText() const
{
    if (is2D() && element().hasAttribute(QStringLiteral("HexData")))
        return decodeHexData(text(QStringLiteral("HexData")));
    return text(QStringLiteral("Text"));
}

QString BarcodeView::decodeHexData(const QString &hex)
{
    const QByteArray raw = QByteArray::fromHex(hex.toLatin1());
    // An odd trailing byte is dropped by the halving.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
}

Qt::Alignment BarcodeView::hAlign() const
{
    const QString a = text(QStringLiteral("HAlign"));
    if (a == QLatin1String("haCenter"))
        return Qt::AlignHCenter;
    if (a == QLatin1String("haRight"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

} // namespace report

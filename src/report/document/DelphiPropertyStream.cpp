/*
 * Turns a stream of named, type-tagged values into an ordered list of name/value pairs. A Cursor
 * walks the bytes once from the front: parse reads a length-prefixed name, then Cursor::value
 * reads one tagged value, recursing into lists. A read past the end or an unknown tag clears the
 * cursor's ok flag, which ends parsing; pairs read before that are kept.
 */
#include "report/document/DelphiPropertyStream.h"

#include "report/document/Windows1252.h"

#include <QtEndian>

namespace report
{

namespace
{

// Reads forward over an array it holds by reference, so it must not outlive that array; ok is
// never set back once cleared.
class Cursor
{
  public:
    explicit Cursor(const QByteArray &b) : m_bytes(b) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }

    quint8 byte()
    {
        if (m_pos >= m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        return quint8(m_bytes[m_pos++]);
    }
    // A negative or overlong count returns an empty array and leaves the position unchanged.
    QByteArray take(qint64 n)
    {
        if (n < 0 || m_pos + n > m_bytes.size()) {
            m_ok = false;
            return {};
        }
        QByteArray out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return out;
    }
    // Little-endian and sign-extended: bytes FE FF read with size 2 give -2; too few bytes give 0.
    qint64 integer(int size)
    {
        const QByteArray b = take(size);
        if (b.size() != size)
            return 0;
        const auto *p = reinterpret_cast<const uchar *>(b.constData());
        switch (size) {
        case 1:
            return qint8(p[0]);
        case 2:
            return qFromLittleEndian<qint16>(p);
        case 4:
            return qFromLittleEndian<qint32>(p);
        default:
            return qFromLittleEndian<qint64>(p);
        }
    }
    // One length byte, then that many Windows-1252 bytes, so at most 255 characters.
    QString shortString() { return Windows1252::decode(take(byte())); }

    QVariant value()
    {
        const quint8 type = byte();
        switch (type) {
        case 0x00:
            return {}; // null / end marker handled by callers
        case 0x01: {
            QVariantList list;
            while (m_ok && !atEnd()) {
                // Items run until a 0 tag byte, consumed here so it is not read as a null item, or
                // until the bytes end.
                if (quint8(m_bytes[m_pos]) == 0) {
                    ++m_pos;
                    break;
                }
                list.append(value());
            }
            return list;
        }
        case 0x02:
            return integer(1);
        case 0x03:
            return integer(2);
        case 0x04:
            return integer(4);
        case 0x05:
            // The 10 bytes are skipped so the next tag is read from the right place.
            take(10);
            return {}; // 80-bit extended: not needed by the engine
        case 0x06:
        case 0x07:
            return shortString();
        case 0x08:
            return false;
        case 0x09:
            return true;
        case 0x0A:
            return take(integer(4));
        case 0x0B: {
            QStringList set;
            for (QString s = shortString(); m_ok && !s.isEmpty(); s = shortString())
                set.append(s);
            return set;
        }
        case 0x0C:
            return Windows1252::decode(take(integer(4)));
        case 0x0D:
            return {};
        case 0x0F:
            return double(qFromLittleEndian<float>(take(4).constData()));
        case 0x10:
            // Currency is a 64-bit integer scaled by 10000, so 12345 reads as 1.2345.
            return double(integer(8)) / 10000.0;
        case 0x11:
            return qFromLittleEndian<double>(take(8).constData());
        case 0x12: {
            // The 4-byte count is in UTF-16 code units, two bytes each.
            const QByteArray raw = take(integer(4) * 2);
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
        }
        case 0x13:
            return integer(8);
        case 0x14:
            return QString::fromUtf8(take(integer(4)));
        default:
            m_ok = false;
            return {};
        }
    }

  private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace

DelphiPropertyStream::Properties DelphiPropertyStream::parse(const QByteArray &bytes, bool *ok)
{
    Properties out;
    Cursor cursor(bytes);
    while (cursor.ok() && !cursor.atEnd()) {
        const QString name = cursor.shortString();
        // An empty name ends the property list.
        if (name.isEmpty())
            break;
        const QVariant v = cursor.value();
        if (!cursor.ok())
            break;
        out.append({name, v});
    }
    if (ok)
        *ok = cursor.ok();
    return out;
}

DelphiPropertyStream::Properties DelphiPropertyStream::parseHex(const QString &hex, bool *ok)
{
    return parse(QByteArray::fromHex(hex.toLatin1()), ok);
}

} // namespace report

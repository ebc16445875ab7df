/*
 * Turns a barcode layout element into a drawing. read() gathers the element's attributes into a
 * BarcodeStyle once, and paint() is then called for each object with that style, a target
 * rectangle and the record's data. paint() passes the data to encode(), which keeps 2D results in
 * a cache keyed by symbology, option and data. encodeNow() runs zint and converts its vector
 * output into rectangles and text anchors measured in modules. paint() then scales those modules
 * to pixels, aligns and rotates them inside the box, fills the bars and draws the human-readable
 * text with drawText(); any failure paints the red invalid box and returns a message instead of an
 * empty string.
 */
#include "report/render/BarcodePainter.h"

#include "report/render/FramePainter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <memory>
#include <zint.h>

namespace report
{

// Missing attributes fall back to defaults that differ by class: a 2D element defaults to QR with
// no text, and a 1D element to Code 39 with text.
BarcodeStyle BarcodeStyle::read(const ReportElement &e)
{
    BarcodeStyle s;
    const bool twoD = e.className() == QLatin1String("TfrxBarcode2DView");
    s.barType = e.attribute(QStringLiteral("BarType"),
                            twoD ? QStringLiteral("bcCodeQR") : QStringLiteral("bcCode39"));
    s.symbology =
        BarcodeSymbology::fromBarType(s.barType, style::boolean(e, QStringLiteral("CalcCheckSum"), false));
    if (s.symbology.zintSymbology == BARCODE_QRCODE) {
        const QString level = e.attribute(QStringLiteral("BarProperties.ErrorLevels"), QStringLiteral("ecL"));
        // The error level's position in the list plus one becomes option_1, so ecL gives 1, ecM 2,
        // ecQ 3 and ecH 4. An unknown name gives indexOf -1 + 1 = 0, which the next check turns
        // into 1.
        s.symbology.option1 = QStringLiteral("ecL ecM ecQ ecH").split(QLatin1Char(' ')).indexOf(level) + 1;
        if (s.symbology.option1 <= 0)
            s.symbology.option1 = 1;
    }
    // Zoom is the pixel width of one module; the lower bound keeps a zero or negative value from
    // collapsing the code.
    s.zoom = qMax(0.05, style::number(e, QStringLiteral("Zoom"), 1));
    s.showText = style::boolean(e, QStringLiteral("ShowText"), !twoD);
    // Normalises any integer angle into 0..359, since C++ % keeps the sign: -90 becomes ((-90 %
    // 360) + 360) % 360 = 270, and 450 becomes 90. Only 90 and 270 are later treated as sideways.
    s.rotation = ((int(style::number(e, QStringLiteral("Rotation"), 0)) % 360) + 360) % 360;
    const QString h = e.attribute(QStringLiteral("HAlign"));
    s.hAlign = h == QLatin1String("haCenter")  ? Qt::AlignHCenter
               : h == QLatin1String("haRight") ? Qt::AlignRight
                                               : Qt::AlignLeft;
    s.font = style::font(e);
    s.barColor = style::color(e, QStringLiteral("ColorBar"), Qt::black);
    s.frame = style::frame(e);
    // When HexData is present it takes precedence over Text.
    const QByteArray hex = e.attribute(QStringLiteral("HexData")).toLatin1();
    if (!hex.isEmpty()) {
        // HexData: the text as UTF-16LE code units.
        const QByteArray raw = QByteArray::fromHex(hex);
        // Two bytes make one character, so an odd trailing byte is dropped by the integer halving.
        s.designData =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
        // A leading byte order mark would otherwise be encoded into the symbol.
        if (s.designData.startsWith(QChar(0xFEFF)))
            s.designData.remove(0, 1);
    } else
        s.designData = e.attribute(QStringLiteral("Text"));
    return s;
}

// The cache holds at most 256 entries, because each insert costs the default 1. QCache owns and
// deletes the heap shared_ptr it stores, while callers keep their own copy alive past eviction.
BarcodePainter::BarcodePainter() : m_cache(256) {}
BarcodePainter::~BarcodePainter() = default;

// Three common zint failures get a Portuguese prefix, with zint's own text in parentheses; every
// other code returns zint's text unchanged.
static QString describeZintError(int rc, const char *errtxt)
{
    const QString detail = QString::fromUtf8(errtxt);
    switch (rc) {
    case ZINT_ERROR_INVALID_CHECK:
        return QStringLiteral("dígito verificador inválido (%1)").arg(detail);
    case ZINT_ERROR_INVALID_DATA:
        return QStringLiteral("caractere inválido para o código (%1)").arg(detail);
    case ZINT_ERROR_TOO_LONG:
        return QStringLiteral("dados longos demais (%1)").arg(detail);
    default:
        return detail;
    }
}

// paint() passes 1 as the height for every 2D symbol, so the key needs only the symbology, option1
// and the data.
std::shared_ptr<const BarcodePainter::Encoded> BarcodePainter::encode(const BarcodeStyle &style, QString data,
                                                                      double barHeightModules)
{
    if (!style.symbology.twoDimensional)
        return encodeNow(style, std::move(data), barHeightModules);
    const QString key =
        QStringLiteral("%1|%2|%3").arg(style.symbology.zintSymbology).arg(style.symbology.option1).arg(data);
    // A hit returns the shared result without running zint again, so one Encoded may serve many
    // pages.
    if (const auto *hit = m_cache.object(key))
        return *hit;
    auto enc = encodeNow(style, data, barHeightModules);
    m_cache.insert(key, new std::shared_ptr<const Encoded>(enc));
    return enc;
}

// data is taken by value because prepareData() may trim it, drop a check digit or add Codabar
// start and stop characters. A refusal there, or an error from zint, is recorded in error and
// leaves the bars empty; otherwise bars, texts and bounds are filled in module units.
std::shared_ptr<const BarcodePainter::Encoded>
BarcodePainter::encodeNow(const BarcodeStyle &style, QString data, double barHeightModules) const
{
    auto enc = std::make_shared<Encoded>();
    QString problem;
    if (!style.symbology.prepareData(data, &problem)) {
        enc->error = problem;
    } else {
        // The custom deleter releases the zint symbol on every path out of this block.
        std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> sym(ZBarcode_Create(), ZBarcode_Delete);
        sym->symbology = style.symbology.zintSymbology;
        sym->scale = 0.5f; // one vector unit per module
        // Height is in modules and is kept at one module or more.
        sym->height = float(qMax(1.0, barHeightModules));
        sym->show_hrt = style.showText ? 1 : 0;
        sym->input_mode = UNICODE_MODE;
        if (style.symbology.gs1) {
            // GS1 data with AIs in brackets or parentheses; plain data is plain Code 128.
            if (data.startsWith(QLatin1Char('(')))
                sym->input_mode = GS1_MODE | GS1PARENS_MODE;
            else if (data.startsWith(QLatin1Char('[')))
                sym->input_mode = GS1_MODE;
            else
                sym->symbology = BARCODE_CODE128;
        }
        // option_1 keeps zint's default unless the symbology set one (the QR error level).
        // option_2 is always written, and is 0 when no check digit was requested.
        if (style.symbology.option1 >= 0)
            sym->option_1 = style.symbology.option1;
        sym->option_2 = style.symbology.option2;
        const QByteArray utf8 = data.toUtf8();
        int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                 int(utf8.size()));
        // Values below ZINT_ERROR mean success or a warning, so vector output is still produced.
        if (rc < ZINT_ERROR)
            rc = ZBarcode_Buffer_Vector(sym.get(), 0);
        if (rc >= ZINT_ERROR) {
            enc->error = describeZintError(rc, sym->errtxt);
        } else {
            QRectF bounds;
            // bounds grows as the union of every kept rectangle, so its left edge may be non-zero.
            for (auto *r = sym->vector->rectangles; r; r = r->next) {
                if (r->colour != -1 && r->colour != 7) // only foreground (black) modules
                    continue;
                enc->bars.append(QRectF(r->x, r->y, r->width, r->height));
                bounds |= enc->bars.last();
            }
            for (auto *c = sym->vector->hexagons; c; c = c->next) { // MaxiCode: approximated by squares
                const QRectF sq(c->x - c->diameter / 2, c->y - c->diameter / 2, c->diameter, c->diameter);
                enc->bars.append(sq);
                bounds |= sq;
            }
            // Text strings are skipped when showText is off, and the bounds then cover the bars
            // only.
            for (auto *t = sym->vector->strings; t && style.showText; t = t->next) {
                Encoded::Text text{QPointF(t->x, t->y), t->width, t->halign,
                                   QString::fromUtf8(reinterpret_cast<const char *>(t->text))};
                // Converts zint's anchor into a left edge using halign (1 left, 2 right, otherwise
                // centred): a centred string at x 40 with width 30 starts at 25.
                const double left = t->halign == 1   ? t->x
                                    : t->halign == 2 ? t->x - t->width
                                                     : t->x - t->width / 2;
                // Only the text's horizontal extent is added, at the top of the bar bounds and
                // with a token height, so long text widens the bounds without changing their
                // height.
                bounds |= QRectF(left, bounds.top(), t->width, 0.01);
                enc->texts.append(text);
            }
            enc->bounds = bounds;
        }
    }
    return enc;
}

// Draws one zint text string left, right or centred on anchorX at the given baseline, squeezing it
// horizontally to fit room pixels. When the raw font has a glyph for every character, the string
// is laid out glyph by glyph from design advances. Otherwise, including an invalid raw font or
// empty text, QPainter's own text layout with font fallback is used.
void BarcodePainter::drawText(QPainter &painter, const style::FontSpec &font, const Encoded::Text &text,
                              double anchorX, double baseline, double room)
{
    const QRawFont &raw = font.rawFont;
    const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text.text) : QList<quint32>();
    QList<QPointF> positions;
    double natural = 0;
    // Glyph index 0 is the font's missing-glyph marker, so any 0 forces the fallback path.
    const bool simple = !glyphs.isEmpty() && !glyphs.contains(0);
    if (simple) {
        positions.reserve(glyphs.size());
        for (const QPointF &a : raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics)) {
            positions.append(QPointF(natural, 0));
            natural += a.x();
        }
    } else { // a character the font lacks: full text layout with fallback fonts
        natural = QFontMetricsF(font.font).horizontalAdvance(text.text);
    }
    // Squeezed when wider than the room zint gives the text (long Code 128 data...).
    const double squeeze = room > 0 && natural > room ? room / natural : 1.0;
    // For example, 60 px of natural width in a room of 40 px gives a squeeze of 0.667 and a drawn
    // width of 40; a room of 0 or less disables squeezing.
    const double drawn = natural * squeeze;
    // Alignment uses the squeezed width, so squeezed text stays centred or flush on the anchor.
    const double left = text.halign == 1 ? anchorX : text.halign == 2 ? anchorX - drawn : anchorX - drawn / 2;
    const bool scaled = squeeze < 1;
    // The origin moves to the text's left edge before x is scaled, so only the text narrows while
    // its left edge stays put; the drawing point then becomes (0, 0).
    if (scaled) {
        painter.save();
        painter.translate(left, baseline);
        painter.scale(squeeze, 1);
    }
    const QPointF at = scaled ? QPointF(0, 0) : QPointF(left, baseline);
    if (simple) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(at, run);
    } else {
        painter.setFont(font.font);
        painter.drawText(at, text.text);
    }
    if (scaled)
        painter.restore();
}

// The painter state is saved and restored, so the caller's pen, brush and font are left as they
// were.
void BarcodePainter::paintInvalid(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setPen(QPen(QColor(200, 0, 0), 1));
    painter.setBrush(QColor(255, 228, 228));
    painter.drawRect(rect);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // The pixel size follows the smaller of a third of the height and an eighth of the width, kept
    // within 6..14: a 120x30 box gives min(10, 15) = 10 px.
    font.setPixelSize(qBound(6, int(qMin(rect.height() / 3, rect.width() / 8)), 14));
    painter.setFont(font);
    painter.setPen(QColor(200, 0, 0));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("código inválido"));
    painter.restore();
}

// data replaces the layout's design data only when it is non-empty. The background is filled first
// and the frame outlined last, so frame lines lie over the bars.
QString BarcodePainter::paint(QPainter &painter, const BarcodeStyle &style, const QRectF &rect,
                              const QString &data)
{
    framepainter::fill(painter, rect, style.frame);
    const QString value = data.isEmpty() ? style.designData : data;
    // Symbology 0 comes from a bar type that is absent from the symbology table.
    if (style.symbology.zintSymbology == 0) {
        paintInvalid(painter, rect);
        return QStringLiteral("tipo de código de barras não suportado: %1").arg(style.barType);
    }
    // For sideways codes the box's width and height are swapped, so the layout below works in the
    // code's unrotated frame.
    const bool sideways = style.rotation == 90 || style.rotation == 270;
    const QSizeF box = sideways ? rect.size().transposed() : rect.size();
    const bool oneD = !style.symbology.twoDimensional;
    // Only 1D codes with text reserve a text band below the bars.
    const double textHeight = oneD && style.showText ? style.font.height : 0;
    const double module = style.zoom;
    // For example, a box height of 50, a font height of 14 and a zoom of 2 give bars 36 px tall,
    // passed to zint as 18 modules.
    const double barHeight = qMax(1.0, box.height() - textHeight);

    const auto enc = encode(style, value, oneD ? barHeight / module : 1);
    if (!enc->error.isEmpty()) {
        paintInvalid(painter, rect);
        return QStringLiteral("%1 \"%2\": %3").arg(style.symbology.displayName, value, enc->error);
    }

    // 2D symbols fill the box (square modules); 1D codes use the zoom's narrow bar.
    double scale = module;
    // Fitting keeps the modules square: a 100x80 box and 25x25 module bounds give min(4, 3.2) =
    // 3.2 px per module.
    if (!oneD && enc->bounds.width() > 0)
        scale = qMin(box.width() / enc->bounds.width(), box.height() / enc->bounds.height());
    const double width = enc->bounds.width() * scale;
    double x0 = 0;
    if (style.hAlign & Qt::AlignHCenter)
        x0 = (box.width() - width) / 2;
    else if (style.hAlign & Qt::AlignRight)
        x0 = box.width() - width;
    // Shifts by the bounds' left edge so that the leftmost bar or text, rather than zint's origin,
    // lands on x0.
    x0 -= enc->bounds.left() * scale;

    // Drawn in the code's own coordinates (small, repetitive numbers compress well); only
    // rotated codes save the painter state.
    const bool transformed = style.rotation != 0;
    // Rotates around the rect's centre and then moves to the corner of the unrotated box. The
    // negative angle turns the code counter-clockwise on screen, because Qt's y axis points down.
    if (transformed) {
        painter.save();
        painter.translate(rect.center());
        painter.rotate(-style.rotation);
        painter.translate(-box.width() / 2, -box.height() / 2);
    } else {
        painter.translate(rect.topLeft());
    }
    const QPointF origin(0, 0);

    QVector<QRectF> bars;
    bars.reserve(enc->bars.size());
    // Each bar is scaled from modules to pixels and shifted by x0.
    for (const QRectF &b : enc->bars)
        bars.append(QRectF(origin.x() + x0 + b.x() * scale, origin.y() + b.y() * scale, b.width() * scale,
                           b.height() * scale));
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.barColor);
    // All bars go out in one drawRects call with no pen, so adjacent bars do not grow by a stroke
    // width.
    painter.drawRects(bars.constData(), int(bars.size()));

    if (!enc->texts.isEmpty()) {
        painter.setPen(style.font.color);
        // The baseline sits one ascent below the bar band, so the text fills the band reserved for
        // it; zint's text y is ignored. Each string gets its zint width as the room it is squeezed
        // into.
        const double baseline = origin.y() + barHeight + style.font.ascent;
        for (const auto &t : enc->texts)
            drawText(painter, style.font, t, origin.x() + x0 + t.anchor.x() * scale, baseline,
                     t.width * scale);
    }
    if (transformed)
        painter.restore();
    else
        painter.translate(-rect.topLeft());
    // The outline uses the original rect, since the painter is back in the caller's coordinates
    // here.
    framepainter::outline(painter, rect, style.frame);
    // An empty string tells the caller that the code was drawn.
    return {};
}

} // namespace report

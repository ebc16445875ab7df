/*
 * Reads a text object's style from its layout element and paints the object: background fill
 * first, then text, then the frame outline on top. MemoStyle::read turns the element's alignment,
 * wrap, clip, markup, gap, spacing and rotation attributes into a MemoStyle, which the caller
 * keeps and passes to paint on each draw. paint first tries a fast path that draws one unwrapped
 * line as a glyph run. When that path declines, the text is split into paragraphs, with markup
 * parsed into format ranges when allowed. Each paragraph is laid out with QTextLayout in a box
 * turned for rotation, then aligned vertically, clipped if needed and drawn through a rotated
 * painter.
 */
#include "report/render/MemoPainter.h"

#include "report/render/FramePainter.h"
#include "report/render/MemoMarkup.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace report
{

// Absent attributes keep the MemoStyle defaults, and HAlign or VAlign strings that match none of
// the branches also leave left and top alignment.
MemoStyle MemoStyle::read(const ReportElement &e)
{
    MemoStyle s;
    s.font = style::font(e);
    s.frame = style::frame(e);
    const QString h = e.attribute(QStringLiteral("HAlign"));
    if (h == QLatin1String("haCenter"))
        s.hAlign = Qt::AlignHCenter;
    else if (h == QLatin1String("haRight"))
        s.hAlign = Qt::AlignRight;
    else if (h == QLatin1String("haBlock"))
        s.hAlign = Qt::AlignJustify;
    const QString v = e.attribute(QStringLiteral("VAlign"));
    if (v == QLatin1String("vaCenter"))
        s.vAlign = Qt::AlignVCenter;
    else if (v == QLatin1String("vaBottom"))
        s.vAlign = Qt::AlignBottom;
    // WordWrap and Clipped default to on and markup to off when the attribute is missing; a
    // present value counts as on only when it reads True in any letter case.
    s.wordWrap = style::boolean(e, QStringLiteral("WordWrap"), true);
    s.clipped = style::boolean(e, QStringLiteral("Clipped"), true);
    s.allowHtml = style::boolean(e, QStringLiteral("AllowHTMLTags"), false);
    s.gapX = style::number(e, QStringLiteral("GapX"), 2);
    s.gapY = style::number(e, QStringLiteral("GapY"), 1);
    s.lineSpacing = style::number(e, QStringLiteral("LineSpacing"), 2);
    // Folds any whole-degree rotation into 0..359, so negative values work: -90 gives (-90 % 360 +
    // 360) % 360 = 270, and 450 gives 90. The int cast drops any fractional part first.
    s.rotation = ((int(style::number(e, QStringLiteral("Rotation"), 0)) % 360) + 360) % 360;
    return s;
}

namespace
{

// Splits marked-up text into paragraphs, each with its own format ranges.
struct Paragraph {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

// Returns at least one paragraph even for empty text, because the loop body runs once before the
// end test; a trailing newline yields a final empty paragraph, so "a\n" gives "a" and "".
std::vector<Paragraph> paragraphs(const QString &rawText, bool html)
{
    // CRLF is folded to LF before markup parsing, so format ranges count the same characters that
    // are split below.
    QString normalized = rawText;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const MemoMarkup markup = html ? MemoMarkup::parse(normalized) : MemoMarkup{normalized, {}};
    std::vector<Paragraph> out;
    int start = 0;
    const QString &t = markup.text;
    while (true) {
        int end = int(t.indexOf(QLatin1Char('\n'), start));
        if (end < 0)
            end = int(t.size());
        Paragraph p;
        p.text = t.mid(start, end - start);
        if (p.text.endsWith(QLatin1Char('\r')))
            p.text.chop(1);
        for (const auto &f : markup.formats) {
            // Each format range is clipped to this paragraph and shifted to paragraph-relative
            // positions: a range over 3..9, with paragraphs [0,5) and [6,12), becomes (3,2) in the
            // first and (0,3) in the second. A range covering only the newline is dropped.
            const int a = qMax(f.start, start), b = qMin(f.start + f.length, end);
            if (b > a)
                p.formats.append({a - start, b - a, f.format});
        }
        out.push_back(std::move(p));
        // Stops after the paragraph that reaches the end of the text; otherwise resumes just past
        // the newline.
        if (end >= t.size())
            break;
        start = end + 1;
    }
    return out;
}

} // namespace

// One line of plain text that fits its box (most label texts): drawn as a glyph run, with
// no text layout. False when the text needs the full layout (wrapping, markup, a character
// the font lacks, justification, rotation).
static bool paintSingleLine(QPainter &painter, const MemoStyle &style, const QRectF &rect,
                            const QString &text)
{
    // Line breaks and tabs reject the fast path by their presence alone and are left to the
    // layout.
    if (style.allowHtml || style.rotation != 0 || style.hAlign == Qt::AlignJustify ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
        text.contains(QLatin1Char('\t')))
        return false;
    const QRawFont &raw = style.font.rawFont;
    if (!raw.isValid())
        return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    // Glyph index 0 is the font's missing-glyph entry, so any character the raw font cannot map
    // sends the text to the layout, which can fall back to other fonts.
    if (glyphs.isEmpty() || glyphs.contains(0))
        return false;
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double width = 0;
    // Glyphs are placed left to right at their cumulative design advances, so width ends as the
    // run's total advance.
    for (const QPointF &a : raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics)) {
        positions.append(QPointF(width, 0));
        width += a.x();
    }
    const QRectF content = rect.adjusted(style.gapX, style.gapY, -style.gapX, -style.gapY);
    // The small tolerances (0.01 px across, 0.5 px down) keep text that fits up to rounding on
    // this path; anything larger goes to the layout for wrapping or clipping.
    if (width > content.width() + 0.01 || style.font.height > content.height() + 0.5)
        return false;
    // Centre and right alignment share out the leftover width: a 40 px run in a 100 px content box
    // starts 30 px in when centred and 60 px in when right-aligned.
    double x = content.left();
    if (style.hAlign & Qt::AlignHCenter)
        x += (content.width() - width) / 2;
    else if (style.hAlign & Qt::AlignRight)
        x += content.width() - width;
    double top = content.top();
    if (style.vAlign & Qt::AlignVCenter)
        top += (content.height() - style.font.height) / 2;
    else if (style.vAlign & Qt::AlignBottom)
        top += content.height() - style.font.height;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(style.font.font.underline());
    run.setStrikeOut(style.font.font.strikeOut());
    painter.setPen(style.font.color);
    // drawGlyphRun takes the baseline position, so the line's top is moved down by the ascent.
    painter.drawGlyphRun(QPointF(x, top + style.font.ascent), run);
    return true;
}

void MemoPainter::paint(QPainter &painter, const MemoStyle &style, const QRectF &rect, const QString &text)
{
    framepainter::fill(painter, rect, style.frame);
    if (!text.isEmpty() && !paintSingleLine(painter, style, rect, text)) {
        // At 90 and 270 degrees the layout box swaps the rect's width and height, so the text runs
        // along the other side after rotation; other angles keep the rect's own shape.
        const bool sideways = style.rotation == 90 || style.rotation == 270;
        QRectF box(0, 0, sideways ? rect.height() : rect.width(), sideways ? rect.width() : rect.height());
        QRectF content = box.adjusted(style.gapX, style.gapY, -style.gapX, -style.gapY);
        // A width of at least one keeps line breaking defined when the gaps exceed a narrow box.
        if (content.width() < 1)
            content.setWidth(1);

        QTextOption option;
        option.setAlignment(style.hAlign);
        // WrapAtWordBoundaryOrAnywhere breaks inside a word only when that word alone is wider
        // than the line.
        option.setWrapMode(style.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        option.setUseDesignMetrics(true);

        const QFontMetricsF metrics(style.font.font);
        // Every line, whether wrapped or starting a paragraph, advances by the font height plus
        // LineSpacing; all paragraphs share one running y.
        const double lineStep = metrics.height() + style.lineSpacing;
        std::vector<std::unique_ptr<QTextLayout>> layouts;
        double y = 0, widest = 0;
        for (const Paragraph &p : paragraphs(text, style.allowHtml)) {
            auto layout = std::make_unique<QTextLayout>(p.text, style.font.font);
            layout->setTextOption(option);
            if (!p.formats.isEmpty())
                layout->setFormats(p.formats);
            layout->beginLayout();
            while (true) {
                QTextLine line = layout->createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(content.width());
                line.setPosition(QPointF(0, y));
                // The widest natural line width is kept to decide later whether the text overflows
                // sideways, which can happen with NoWrap.
                widest = qMax(widest, line.naturalTextWidth());
                y += lineStep;
            }
            layout->endLayout();
            layouts.push_back(std::move(layout));
        }
        // Spacing after the last line is not part of the text block: three lines of a 15 px font
        // with spacing 2 give y = 51 and a height of 49.
        const double textHeight = y - style.lineSpacing;
        double top = content.top();
        // With vertical centring, text taller than the box gets a negative offset and spills
        // equally above and below it.
        if (style.vAlign & Qt::AlignVCenter)
            top += (content.height() - textHeight) / 2;
        else if (style.vAlign & Qt::AlignBottom)
            top += content.height() - textHeight;

        // Clipping applies only when the text overflows by more than half a pixel in either
        // direction.
        const bool overflows = textHeight > content.height() + 0.5 || widest > content.width() + 0.5;
        const bool clip = style.clipped && overflows;
        const bool transformed = style.rotation != 0;
        // Most memos need neither clip nor rotation: draw them without saving painter state,
        // which keeps long PDF batches small and fast.
        if (clip || transformed)
            painter.save();
        if (clip)
            painter.setClipRect(rect, Qt::IntersectClip);
        QPointF origin = rect.topLeft();
        // Rotation turns around the rect's centre: move there, rotate, then step back by half the
        // box, whose sides may be swapped, so its top-left becomes the origin. Qt rotates
        // clockwise on screen, hence the negated angle.
        if (transformed) {
            painter.translate(rect.center());
            painter.rotate(-style.rotation);
            painter.translate(-box.width() / 2, -box.height() / 2);
            origin = QPointF(0, 0);
        }
        painter.setPen(style.font.color);
        // Every layout draws at the same offset, because its lines already carry their own y
        // positions.
        for (const auto &layout : layouts)
            layout->draw(&painter, origin + QPointF(content.left(), top));
        if (clip || transformed)
            painter.restore();
    }
    // The outline is drawn after any clip or rotation is undone, so the frame keeps the object's
    // unrotated rect and clipping does not cut its lines.
    framepainter::outline(painter, rect, style.frame);
}

} // namespace report

/*
 * Implements PagePainter: for each prepared object on a page it resolves the element's kind and
 * style, then hands the object to the painter for that kind. Styles sit in a cache keyed by the
 * source element's address, and each entry holds a shared pointer to that element, so the address
 * cannot be reused while it is cached. Problems from barcode and picture drawing are stored once
 * per distinct message, up to a cap, until clearMessages. paintOnDevice scales to the device's
 * resolution and then calls paint, which saves and restores painter state around the whole page.
 */
#include "report/render/PagePainter.h"

#include "report/render/BarcodePainter.h"
#include "report/render/FramePainter.h"
#include "report/render/MemoPainter.h"
#include "report/render/ObjectKind.h"
#include "report/render/PictureDecoder.h"
#include "report/render/ShapePainter.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QSet>
#include <variant>

namespace report
{

namespace
{

// Bands and pages keep only their frame and fill.
struct BoxStyle {
    style::Frame frame;
};
struct PlainStyle {
}; // lines, structural and unsupported objects: nothing to keep

using Style = std::variant<MemoStyle, BarcodeStyle, shapepainter::PictureStyle, shapepainter::ShapeStyle,
                           shapepainter::GradientStyle, BoxStyle, PlainStyle>;

// Cache entry: the kind is decided once from the class name, and the style holds the variant
// alternative for that kind, or PlainStyle for kinds that read nothing.
struct CachedStyle {
    std::shared_ptr<const ReportElement> pin; // keeps the key's element alive
    ObjectKind kind;
    Style style;
};

// Caps the stored distinct messages; new ones past this are only counted.
constexpr int maxMessages = 200;
// Past this many entries the whole cache is emptied rather than trimmed, trading a re-read of
// styles for bounded memory.
constexpr int maxCachedStyles = 20000;

} // namespace

struct PagePainter::Impl {
    QHash<const ReportElement *, CachedStyle> styles;
    BarcodePainter barcodes;
    QStringList messages;
    QSet<QString> seen;
    int dropped = 0;
    bool drawBackground = true;

    // Returns a reference into the hash that stays valid only until the next insertion or clear,
    // so the caller uses it before styling another element.
    const CachedStyle &styleOf(const std::shared_ptr<const ReportElement> &source)
    {
        auto it = styles.find(source.get());
        if (it != styles.end())
            return *it;
        // Clearing before the insert also releases the pinned elements, which may then be
        // destroyed.
        if (styles.size() > maxCachedStyles) // elements made per page: do not pin them forever
            styles.clear();
        // Lines, structural and unsupported objects keep PlainStyle; lines read their element
        // directly when drawn.
        CachedStyle c{source, objectKind(source->className()), PlainStyle{}};
        const ReportElement &e = *source;
        switch (c.kind) {
        case ObjectKind::Memo:
            c.style = MemoStyle::read(e);
            break;
        case ObjectKind::Barcode:
            c.style = BarcodeStyle::read(e);
            break;
        case ObjectKind::Picture:
            c.style = shapepainter::PictureStyle::read(e);
            break;
        case ObjectKind::Shape:
            c.style = shapepainter::ShapeStyle::read(e);
            break;
        case ObjectKind::Gradient:
            c.style = shapepainter::GradientStyle::read(e);
            break;
        case ObjectKind::Box:
            c.style = BoxStyle{style::frame(e)};
            break;
        default:
            break;
        }
        return *styles.insert(source.get(), std::move(c));
    }

    // Duplicates are ignored. Once maxMessages distinct messages are stored, new ones only raise
    // dropped and are not added to seen, so a repeated message counts each time.
    void report(const QString &message)
    {
        if (seen.contains(message))
            return;
        if (messages.size() >= maxMessages) {
            ++dropped;
            return;
        }
        seen.insert(message);
        messages.append(message);
    }

    void draw(QPainter &painter, const PreparedObject &object)
    {
        // Each std::get below matches the alternative styleOf chose for the same kind.
        const CachedStyle &c = styleOf(object.source);
        const QString name = object.source->name();
        switch (c.kind) {
        case ObjectKind::Memo:
            MemoPainter::paint(painter, std::get<MemoStyle>(c.style), object.rect, object.text);
            break;
        case ObjectKind::Barcode: {
            const QString problem =
                barcodes.paint(painter, std::get<BarcodeStyle>(c.style), object.rect, object.text);
            if (!problem.isEmpty())
                report(QStringLiteral("Código de barras %1: %2").arg(name, problem));
            break;
        }
        case ObjectKind::Picture: {
            const auto &s = std::get<shapepainter::PictureStyle>(c.style);
            QImage image = s.image;
            bool unreadable = s.unreadable;
            // Per-object picture bytes, when present, replace the picture kept in the style; an
            // empty buffer keeps the stored one.
            if (object.data && !object.data->isEmpty()) {
                image = picturedecoder::fromBytes(*object.data);
                unreadable = image.isNull();
            }
            // An unreadable picture is reported and drawn as the placeholder used for unsupported
            // objects.
            if (unreadable) {
                report(QStringLiteral("Imagem %1: formato de imagem não reconhecido").arg(name));
                shapepainter::placeholder(painter, object.source->className(), object.rect);
            } else {
                shapepainter::picture(painter, s, image, object.rect);
            }
            break;
        }
        case ObjectKind::Line:
            shapepainter::line(painter, *object.source, object.rect);
            break;
        case ObjectKind::Shape:
            shapepainter::shape(painter, std::get<shapepainter::ShapeStyle>(c.style), object.rect);
            break;
        case ObjectKind::Gradient:
            shapepainter::gradient(painter, std::get<shapepainter::GradientStyle>(c.style), object.rect);
            break;
        case ObjectKind::Box: {
            const auto &frame = std::get<BoxStyle>(c.style).frame;
            framepainter::fill(painter, object.rect, frame);
            framepainter::outline(painter, object.rect, frame);
            break;
        }
        case ObjectKind::Structural:
            break;
        case ObjectKind::Unsupported:
            shapepainter::placeholder(painter, object.source->className(), object.rect);
            break;
        }
    }
};

PagePainter::PagePainter() : d(std::make_unique<Impl>()) {}
PagePainter::~PagePainter() = default;

QSizeF PagePainter::pageSizePixels(const PreparedPage &page)
{
    // Example: A4 paper of 210 x 297 mm gives about 793.7 x 1122.5 pixels.
    return page.paperSizeMm * pixelsPerMm;
}

void PagePainter::paint(QPainter &painter, const PreparedPage &page)
{
    painter.save();
    // Shapes and lines are drawn without antialiasing, so thin frame lines stay sharp, while text
    // stays smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // White and fully transparent page colours are skipped, so the device's own surface shows
    // through.
    if (d->drawBackground && page.background.isValid() && page.background != Qt::white &&
        page.background.alpha() > 0)
        painter.fillRect(QRectF(QPointF(0, 0), pageSizePixels(page)), page.background);
    // Objects draw in list order, later ones over earlier ones; objects without a source element
    // are skipped.
    for (const PreparedObject &object : page.objects)
        if (object.source)
            d->draw(painter, object);
    painter.restore();
}

void PagePainter::paintOnDevice(QPainter &painter, const PreparedPage &page)
{
    painter.save();
    const QPaintDevice *device = painter.device();
    // Example: a 300 dpi printer scales by 300 / 96 = 3.125, so one page pixel becomes 3.125
    // device pixels.
    painter.scale(device->logicalDpiX() / 96.0, device->logicalDpiY() / 96.0);
    paint(painter, page);
    painter.restore();
}

void PagePainter::setDrawBackground(bool on)
{
    d->drawBackground = on;
}

QStringList PagePainter::messages() const
{
    QStringList out = d->messages;
    // The overflow count is added as a last line only to the returned copy.
    if (d->dropped > 0)
        out.append(QStringLiteral("... e mais %1 problemas").arg(d->dropped));
    return out;
}

void PagePainter::clearMessages()
{
    // Clearing seen as well lets problems met on later pages be reported again; the style cache is
    // kept.
    d->messages.clear();
    d->seen.clear();
    d->dropped = 0;
}

} // namespace report

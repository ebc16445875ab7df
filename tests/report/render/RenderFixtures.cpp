/*
 * Helpers for the rendering tests. Test objects are built as elements under one shared band,
 * wrapped one at a time in a prepared page, and painted by PagePainter at a chosen resolution into
 * a white image. The image is then checked by decoding barcodes with the external zbarimg tool, or
 * by scanning pixels for dark ink and for a given colour. Every element() call appends to the same
 * band, so all fixtures share one tree for the life of the process and their names keep counting
 * up.
 */
#include "RenderFixtures.h"

#include "report/render/PagePainter.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace fixtures
{

// Builds a report, page and master data tree once per process and returns the band, so every
// fixture element has real parents to inherit from.
report::ReportElement &band()
{
    static std::shared_ptr<report::ReportElement> root = [] {
        auto r = std::make_shared<report::ReportElement>(QStringLiteral("TfrxReport"));
        auto page = std::make_shared<report::ReportElement>(QStringLiteral("TfrxReportPage"));
        auto b = std::make_shared<report::ReportElement>(QStringLiteral("TfrxMasterData"));
        r->appendChild(page)->appendChild(b);
        return r;
    }();
    return *root->children().front()->children().front();
}

std::shared_ptr<report::ReportElement> element(const char *className, Attributes attributes)
{
    auto e = std::make_shared<report::ReportElement>(QString::fromLatin1(className));
    // The name is Obj followed by the band's child count plus one, so each call in the process
    // gets a different name.
    e->setAttribute(QStringLiteral("Name"), QStringLiteral("Obj%1").arg(band().children().size() + 1));
    for (const auto &a : attributes)
        e->setAttribute(QString::fromLatin1(a.first), a.second);
    band().appendChild(e);
    return e;
}

// Wraps one source in a page with no binary data attached, using the given rectangle and already
// evaluated text.
report::PreparedPage pageWith(const std::shared_ptr<report::ReportElement> &source, const QRectF &rect,
                              const QString &text, QSizeF paperMm)
{
    report::PreparedPage page;
    page.paperSizeMm = paperMm;
    page.objects.push_back({source, rect, text, nullptr});
    return page;
}

QImage render(const report::PreparedPage &page, int dpi, QStringList *messages)
{
    // pageSizePixels gives the page at 96 dpi, which is then scaled to the requested resolution;
    // at 192 dpi the image is twice as wide and twice as high.
    const QSizeF px = report::PagePainter::pageSizePixels(page) * dpi / 96.0;
    QImage image(px.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image's dots per metre are set to match dpi, for example 300 / 0.0254 ≈ 11811, so the
    // painter's view of the device agrees with the scaling above.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    report::PagePainter painter;
    QPainter p(&image);
    painter.paintOnDevice(p, page);
    p.end();
    // Any messages raised while painting are passed back only when the caller asks for them.
    if (messages)
        *messages = painter.messages();
    return image;
}

// Runs zbarimg quietly with stderr discarded, waits up to 60 seconds and returns one entry per
// decoded symbol line. If the tool cannot be started, the output is empty and so is the list.
QStringList zbarFile(const QString &path)
{
    QProcess zbarimg;
    zbarimg.setStandardErrorFile(QProcess::nullDevice());
    zbarimg.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), path});
    zbarimg.waitForFinished(60000);
    return QString::fromUtf8(zbarimg.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList zbar(const QImage &image)
{
    // The temporary folder and its PNG remain until this function returns, which is after zbarimg
    // has finished reading them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("code.png"));
    image.save(path);
    return zbarFile(path);
}

QString ean13(const QString &twelveDigits)
{
    int sum = 0;
    for (int k = 0; k < 12; ++k)
        sum += (twelveDigits[k].unicode() - '0') * (k % 2 ? 3 : 1);
    // The outer % 10 turns a sum that is already a multiple of 10 into check digit 0 instead of
    // 10.
    return twelveDigits + QString::number((10 - sum % 10) % 10);
}

QRect inkBounds(const QImage &image, const QRect &within, int threshold)
{
    // A null rectangle means the whole image, and any other rectangle is first clipped to the
    // image.
    const QRect area = within.isNull() ? image.rect() : within & image.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    // Returns the inclusive box around every pixel darker than threshold, or a null QRect when no
    // pixel is that dark.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

int countColor(const QImage &image, const QColor &color, int tolerance, const QRect &within)
{
    const QRect area = within.isNull() ? image.rect() : within & image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A pixel counts when the sum of its red, green and blue differences from the colour
            // is at most tolerance; with tolerance 0, only exact matches count.
            if (qAbs(qRed(p) - color.red()) + qAbs(qGreen(p) - color.green()) +
                    qAbs(qBlue(p) - color.blue()) <=
                tolerance)
                ++n;
        }
    return n;
}

} // namespace fixtures

#pragma once

#include "report/document/ReportElement.h"
#include "report/prepared/PreparedPage.h"

#include <QImage>
#include <QStringList>
#include <initializer_list>
#include <memory>

// Hand-made layout elements and prepared pages for drawing tests.
namespace fixtures
{

using Attributes = std::initializer_list<std::pair<const char *, QString>>;

// A report > page > band chain that the objects made here hang from (fonts inherit along it).
report::ReportElement &band();
std::shared_ptr<report::ReportElement> element(const char *className, Attributes attributes);

// A page of the given size holding one object at rect (pixels at 96 dpi).
report::PreparedPage pageWith(const std::shared_ptr<report::ReportElement> &source, const QRectF &rect,
                              const QString &text = {}, QSizeF paperMm = QSizeF(100, 60));

// Draws the page on a white image at `dpi`; messages() of the painter go to *messages.
QImage render(const report::PreparedPage &page, int dpi, QStringList *messages = nullptr);

// Decodes the barcodes in an image with zbarimg: one "TYPE:data" line per symbol.
QStringList zbar(const QImage &image);
QStringList zbarFile(const QString &path);

// Twelve digits plus their EAN-13 check digit.
QString ean13(const QString &twelveDigits);

// Bounding box of pixels darker than the threshold, in image pixels.
QRect inkBounds(const QImage &image, const QRect &within = {}, int threshold = 128);
// Number of pixels close to a colour.
int countColor(const QImage &image, const QColor &color, int tolerance = 60, const QRect &within = {});

} // namespace fixtures

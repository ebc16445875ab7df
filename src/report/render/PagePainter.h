#pragma once

#include "report/prepared/PreparedPage.h"

#include <QStringList>
#include <memory>

class QPainter;

namespace report
{

// Draws prepared pages on any device: the preview, a printer, a PDF writer, an image.
// The painter's coordinates are the page's 96-dpi pixels; paintOnDevice maps them to the
// device's resolution first. Styles are read once per layout element and kept, so one
// PagePainter should draw all the pages of a run. Problems met while drawing (barcode data
// a symbology cannot encode, unreadable pictures) are collected in messages().
class PagePainter
{
  public:
    PagePainter();
    ~PagePainter();
    PagePainter(const PagePainter &) = delete;
    PagePainter &operator=(const PagePainter &) = delete;

    // Draws in the painter's current coordinates (96-dpi pixels from the paper's top-left).
    void paint(QPainter &painter, const PreparedPage &page);
    // Scales 96-dpi pixels to the painter device's logical resolution, then draws.
    void paintOnDevice(QPainter &painter, const PreparedPage &page);

    void setDrawBackground(bool on); // page colour (white pages are never filled)

    QStringList messages() const;
    void clearMessages();

    static QSizeF pageSizePixels(const PreparedPage &page); // paper in 96-dpi pixels
    static constexpr double pixelsPerMm = 96.0 / 25.4;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace report

#pragma once

#include "report/document/ReportElement.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

namespace report {

// One object placed on a prepared page. `source` is the layout element it came from
// (shared, never copied per record, so long batches stay small): the painter reads fonts,
// frames, fills, barcode and picture settings from it. What varies per record lives here.
struct PreparedObject {
    std::shared_ptr<const ReportElement> source;
    QRectF rect;      // page coordinates in pixels at 96 dpi, origin at the paper's top-left
    QString text;     // memo text after expressions and formats; barcode data; empty otherwise
    // Per-record overrides, optional (e.g. a picture taken from a data field).
    std::shared_ptr<const QByteArray> data;
};

struct PreparedPage {
    QSizeF paperSizeMm;          // the paper, orientation applied (width x height)
    bool landscape = false;
    QColor background = Qt::white;
    std::vector<PreparedObject> objects;  // in drawing order
};

}  // namespace report

#pragma once

#include <QString>

namespace report
{

// What the page painter does with an element class.
enum class ObjectKind {
    Memo,    // TfrxMemoView, TfrxSysMemoView, table cells
    Barcode, // TfrxBarCodeView, TfrxBarcode2DView
    Picture,
    Line,
    Shape,
    Gradient,
    Box,        // bands and pages: only their fill and frame are drawn
    Structural, // not printable (datasets, variables, data pages, table columns...)
    Unsupported // printable, but drawn as a placeholder (charts, OLE, rich text...)
};

ObjectKind objectKind(const QString &className);

} // namespace report

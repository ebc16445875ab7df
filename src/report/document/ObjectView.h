#pragma once

#include "report/document/ReportElement.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <array>

namespace report
{

// What a layout element is, from its class name.
enum class ElementKind {
    Report,
    DataPage,
    Page,
    Band,
    Memo,
    Barcode,
    Barcode2D,
    Picture,
    Line,
    Shape,
    Gradient,
    CheckBox,
    Subreport,
    Unsupported, // rich text, charts, OLE, cross tabs, tables...: drawn as a placeholder
    Other        // non-visual items (Datasets, Variables, Styles, Formats...)
};

// One side of an object's frame.
struct FrameLine {
    bool visible = false;
    double width = 1.0; // px at 96 dpi
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    bool doubleLine = false; // fsDouble
};

struct FrameStyle {
    std::array<FrameLine, 4> lines; // left, top, right, bottom
    bool dropShadow = false;
    double shadowWidth = 4.0;
    QColor shadowColor = Qt::black;
    bool any() const { return lines[0].visible || lines[1].visible || lines[2].visible || lines[3].visible; }
};

// Read access to the attributes every report object shares, with the format's defaults
// and units. Views are cheap wrappers over an element; they never copy it.
class ObjectView
{
  public:
    enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };

    explicit ObjectView(const ReportElement &element) : m_e(&element) {}
    const ReportElement &element() const { return *m_e; }

    static ElementKind kindOf(const QString &className);
    ElementKind kind() const { return kindOf(m_e->className()); }
    QString name() const { return m_e->name(); }

    // Typed attribute access with defaults.
    double number(const QString &attr, double fallback = 0.0) const;
    bool flag(const QString &attr, bool fallback) const;
    int integer(const QString &attr, int fallback = 0) const;
    QColor color(const QString &attr, const QColor &fallback = {}) const; // invalid = none
    QString text(const QString &attr, const QString &fallback = {}) const
    {
        return m_e->attribute(attr, fallback);
    }

    // Geometry in pixels at 96 dpi, relative to the parent band (or page).
    double left() const { return number(QStringLiteral("Left")); }
    double top() const { return number(QStringLiteral("Top")); }
    double width() const { return number(QStringLiteral("Width")); }
    double height() const { return number(QStringLiteral("Height")); }
    QRectF rect() const { return {left(), top(), width(), height()}; }

    bool isVisible() const { return flag(QStringLiteral("Visible"), true); }
    QString dataSetName() const; // DataSetName, or DataSet when the former is absent
    QString dataField() const { return text(QStringLiteral("DataField")); }

    // The font after ParentFont inheritance (object -> band -> page -> Arial 10 pt black).
    // Pixel size = -Font.Height, as the format stores the height at 96 dpi.
    QFont font() const;
    QColor fontColor() const;
    // Background; invalid when transparent (clNone or no fill).
    QColor fillColor() const;
    FrameStyle frame() const;

  private:
    const ReportElement *fontSource() const;
    const ReportElement *m_e;
};

} // namespace report

#pragma once

#include "report/document/BandView.h"
#include "report/document/ObjectView.h"
#include "report/engine/EngineContext.h"
#include "report/prepared/PreparedPage.h"
#include "report/script/TextTemplate.h"

namespace report
{

// A printable object ready for repeated output: its text compiled once.
struct CompiledObject {
    enum class Align { None, Left, Right, Center, Width, Bottom, Client };
    std::shared_ptr<const ReportElement> element;
    ElementKind kind = ElementKind::Other;
    QRectF rect; // relative to the band (or the printable area for objects on the page)
    Align align = Align::None;
    TextTemplate text;
    DisplayFormat format;
    bool hideZeros = false;
    std::shared_ptr<const Expression> value; // barcode expression
    int fieldDataset = -1;                   // DataField of barcodes, pictures and memos without text
    QString field;
    QString constant; // barcode text without expressions
    // Memos that grow with their text in a stretched band (StretchMode), and whether
    // objects below them move down (ShiftMode).
    bool stretches = false;
    bool shifts = true;
    QFont font;
    double gapX = 2, gapY = 1;
    bool wordWrap = true;

    QRectF placed(const QPointF &origin, double bandWidth, double bandHeight) const;
    PreparedObject prepare(const QPointF &origin, double bandWidth, double bandHeight, EngineContext &context,
                           const ValueFormatter &formatter) const;
};

// A band ready for repeated output.
struct CompiledBand {
    std::shared_ptr<const ReportElement> element;
    BandView::Type type = BandView::Type::Unknown;
    QString name;
    double top = 0; // design position, used to associate headers and footers
    double width = 0;
    double height = 0;
    bool visible = true;
    bool printChildIfInvisible = false;
    bool startNewPage = false;
    bool reprintOnNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    bool drawsItself = false; // has a fill or frame of its own
    bool stretched = false;   // grows with memos whose text needs more room
    int columns = 1;
    double columnWidth = 0;
    double columnGap = 0;
    int rowCount = 0;
    int dataset = -1;
    QString datasetName;
    std::shared_ptr<const Expression> filter;
    std::shared_ptr<const Expression> condition;
    const CompiledBand *child = nullptr;
    std::vector<CompiledObject> objects;
    std::vector<int> aggregates; // shown by this band's objects: restarted after it prints

    // Compiles `band`; problems go to `problems` (Portuguese).
    static CompiledBand compile(const std::shared_ptr<const ReportElement> &band, EngineContext &context,
                                QStringList *problems);
    static CompiledObject compileObject(const std::shared_ptr<const ReportElement> &object,
                                        EngineContext &context, QStringList *problems);
    bool usesSystemVariable(SystemVariable v) const;
    bool stretchesInStack() const { return stretched || (child && child->stretchesInStack()); }
};

} // namespace report

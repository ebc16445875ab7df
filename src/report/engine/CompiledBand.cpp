/*
 * Compiles a band element and its visible report objects once, so that each printing only
 * evaluates them. compile reads the band's properties, resolves its dataset index, compiles the
 * filter and group condition, compiles each child object, and records the aggregates registered in
 * the meantime. At print time, prepare positions an object in the band through placed and fills in
 * its text, barcode value or picture bytes from a bound field, a compiled expression or a text
 * template. Compile errors are appended to the caller's problem list, and compilation carries on.
 */
#include "report/engine/CompiledBand.h"

#include "report/document/BarcodeView.h"
#include "report/document/MemoView.h"
#include "report/script/BuiltinFunctions.h"

namespace report
{

namespace
{

CompiledObject::Align alignOf(const QString &text)
{
    using A = CompiledObject::Align;
    if (text == QLatin1String("baLeft"))
        return A::Left;
    if (text == QLatin1String("baRight"))
        return A::Right;
    if (text == QLatin1String("baCenter"))
        return A::Center;
    if (text == QLatin1String("baWidth"))
        return A::Width;
    if (text == QLatin1String("baBottom"))
        return A::Bottom;
    if (text == QLatin1String("baClient"))
        return A::Client;
    // Any unrecognised or empty Align spelling leaves the object at its designed position.
    return A::None;
}

// Each template error becomes one message prefixed with the object's name.
void noteErrors(const QString &objectName, const QStringList &errors, QStringList *problems)
{
    for (const QString &e : errors)
        problems->append(QStringLiteral("%1: expressão inválida %2").arg(objectName, e));
}

std::shared_ptr<const Expression> compileBare(const QString &source, const QString &owner,
                                              EngineContext &context, QStringList *problems)
{
    QString text = source.trimmed();
    // A trailing semicolon is dropped so that statement-style text such as "Total;" compiles as an
    // expression; empty or whitespace-only text yields null without a message.
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    if (text.isEmpty())
        return nullptr;
    auto e = std::make_shared<Expression>(Expression::compile(text, context));
    if (!e->isValid()) {
        problems->append(QStringLiteral("%1: expressão inválida %2: %3").arg(owner, text, e->error()));
        // A failed compile is reported and then discarded, so callers receive null just as they do
        // for empty text.
        return nullptr;
    }
    return e;
}

} // namespace

QRectF CompiledObject::placed(const QPointF &origin, double bandWidth, double bandHeight) const
{
    QRectF r = rect;
    switch (align) {
    case Align::Left:
        r.moveLeft(0);
        break;
    case Align::Right:
        // Right alignment keeps the width: a 50 px object in a 300 px band lands at x 250.
        r.moveLeft(bandWidth - r.width());
        break;
    case Align::Center:
        r.moveLeft((bandWidth - r.width()) / 2);
        break;
    case Align::Width:
        r.setLeft(0);
        r.setWidth(bandWidth);
        break;
    case Align::Bottom:
        r.moveTop(bandHeight - r.height());
        break;
    case Align::Client:
        r = QRectF(0, 0, bandWidth, bandHeight);
        break;
    case Align::None:
        break;
    }
    // Alignment is worked out in band-local coordinates before translating by origin.
    return r.translated(origin);
}

PreparedObject CompiledObject::prepare(const QPointF &origin, double bandWidth, double bandHeight,
                                       EngineContext &context, const ValueFormatter &formatter) const
{
    PreparedObject out;
    out.source = element;
    out.rect = placed(origin, bandWidth, bandHeight);
    switch (kind) {
    case ElementKind::Memo:
        // The field prints directly only when the memo has no template parts; compileObject clears
        // fieldDataset whenever the memo has text, so in that case the template wins.
        if (fieldDataset >= 0 && text.parts().empty())
            out.text = formatter.display(context.fieldValue(fieldDataset, field), format, hideZeros,
                                         context.isCurrencyField(fieldDataset, field));
        else
            out.text = text.render(context, formatter, format, hideZeros);
        break;
    case ElementKind::Barcode:
    case ElementKind::Barcode2D:
        // Barcodes take their value in this order: bound field, compiled expression, non-constant
        // template, then the design text as a constant.
        if (fieldDataset >= 0)
            out.text = BuiltinFunctions::text(context.fieldValue(fieldDataset, field), formatter);
        else if (value)
            out.text = BuiltinFunctions::text(value->evaluate(context), formatter);
        else if (!text.isConstant())
            out.text = text.render(context, formatter);
        else
            out.text = constant;
        break;
    case ElementKind::Picture:
        if (fieldDataset >= 0) {
            const QVariant v = context.fieldValue(fieldDataset, field);
            // Only a non-empty byte-array field value yields picture data; any other value leaves
            // data unset.
            if (v.typeId() == QMetaType::QByteArray && !v.toByteArray().isEmpty())
                out.data = std::make_shared<const QByteArray>(v.toByteArray());
        }
        break;
    default:
        break;
    }
    return out;
}

CompiledObject CompiledBand::compileObject(const std::shared_ptr<const ReportElement> &object,
                                           EngineContext &context, QStringList *problems)
{
    CompiledObject o;
    o.element = object;
    const ObjectView view(*object);
    o.kind = view.kind();
    o.rect = view.rect();
    o.align = alignOf(view.text(QStringLiteral("Align")));
    // Any ShiftMode other than smDontShift, including an absent one, lets the object shift.
    o.shifts = view.text(QStringLiteral("ShiftMode")) != QLatin1String("smDontShift");
    // Unnamed objects are identified in messages by their class name.
    const QString owner = view.name().isEmpty() ? object->className() : view.name();
    const QString datasetName = view.dataSetName();
    const QString field = view.dataField();
    // Both a dataset name and a field name are needed for a binding; otherwise no field index is
    // resolved.
    if (!field.isEmpty() && !datasetName.isEmpty()) {
        o.fieldDataset = context.datasetIndex(datasetName);
        o.field = field;
    }
    if (o.kind == ElementKind::Memo) {
        const MemoView memo(*object);
        o.text = TextTemplate::compile(memo.memoText(), context, memo.expressionDelimiters(),
                                       memo.allowExpressions());
        noteErrors(owner, o.text.errors(), problems);
        o.format = memo.displayFormat();
        o.stretches = memo.stretchMode() != QLatin1String("smDontStretch");
        // Font, gaps and word wrap are copied only when the memo stretches.
        if (o.stretches) {
            o.font = memo.font();
            o.gapX = memo.gapX();
            o.gapY = memo.gapY();
            o.wordWrap = memo.wordWrap();
        }
        o.hideZeros = memo.hideZeros();
        if (!memo.memoText().isEmpty())
            o.fieldDataset = -1; // the text is what prints; DataField only records where it came from
    } else if (o.kind == ElementKind::Barcode || o.kind == ElementKind::Barcode2D) {
        const BarcodeView barcode(*object);
        if (o.fieldDataset < 0)
            o.value = compileBare(barcode.expression(), owner, context, problems);
        // With neither a field nor an expression, design text wrapped in angle brackets is
        // compiled as one expression; any other text becomes a template, and the raw text is kept
        // as the constant.
        if (o.fieldDataset < 0 && !o.value) {
            const QString text = barcode.designText();
            if (text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>')))
                o.value = compileBare(text, owner, context, problems);
            else
                o.text = TextTemplate::compile(text, context);
            noteErrors(owner, o.text.errors(), problems);
            o.constant = text;
        }
    }
    return o;
}

CompiledBand CompiledBand::compile(const std::shared_ptr<const ReportElement> &band, EngineContext &context,
                                   QStringList *problems)
{
    CompiledBand b;
    const BandView view(*band);
    b.element = band;
    b.type = view.type();
    b.name = view.name();
    b.top = view.top();
    b.width = view.width();
    b.height = view.height();
    b.visible = view.isVisible();
    b.printChildIfInvisible = view.printChildIfInvisible();
    b.startNewPage = view.startNewPage();
    b.reprintOnNewPage = view.reprintOnNewPage();
    b.printOnFirstPage = view.printOnFirstPage();
    b.printOnLastPage = view.printOnLastPage();
    // A band draws itself only when it has a valid fill colour or its frame reports any().
    b.drawsItself = view.fillColor().isValid() || view.frame().any();
    b.stretched = view.stretched();
    b.columns = view.columns();
    b.columnGap = view.columnGap();
    // A zero or negative stored column width is replaced by an even share: a 600 px band with 3
    // columns gives 200 px columns.
    b.columnWidth = view.columnWidth() > 0 ? view.columnWidth() : b.width / b.columns;
    b.rowCount = view.rowCount();
    b.datasetName = view.dataSetName();
    if (view.isDataBand() && !b.datasetName.isEmpty())
        b.dataset = context.datasetIndex(b.datasetName);
    b.filter = compileBare(view.filter(), b.name, context, problems);
    if (b.type == BandView::Type::GroupHeader)
        b.condition = compileBare(view.condition(), b.name, context, problems);
    // Aggregates registered while this band's objects compile get consecutive indices from here,
    // so the range recorded after the loop holds only those aggregates.
    const int firstAggregate = context.aggregateCount();
    for (const auto &child : band->children()) {
        const ElementKind kind = ObjectView::kindOf(child->className());
        // Other kinds, nested bands and pages are skipped, as are invisible objects, so none of
        // them enters objects.
        if (kind == ElementKind::Other || kind == ElementKind::Band || kind == ElementKind::Page)
            continue;
        if (!ObjectView(*child).isVisible())
            continue;
        b.objects.push_back(compileObject(child, context, problems));
    }
    for (int a = firstAggregate; a < context.aggregateCount(); ++a)
        b.aggregates.push_back(a);
    return b;
}

bool CompiledBand::usesSystemVariable(SystemVariable v) const
{
    // Checks each object's template and compiled value; field bindings are not inspected.
    for (const auto &o : objects)
        if (o.text.usesSystemVariable(v) || (o.value && o.value->usesSystemVariable(v)))
            return true;
    return false;
}

} // namespace report

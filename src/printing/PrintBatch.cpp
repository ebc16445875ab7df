#include "printing/PrintBatch.h"

#include "catalogue/ProductList.h"
#include "common/db/HelperDataSet.h"

#include <QLocale>
#include <QRegularExpression>
#include <limits>
#include <stdexcept>

const std::array<PrintBatch::FieldDef, PrintBatch::FieldCount> &PrintBatch::fields()
{
    static const std::array<FieldDef, FieldCount> table{{
        {"CODIGO", QMetaType::QString, 10, false},
        {"GTIN", QMetaType::QString, 20, false},
        {"DESCRICAO", QMetaType::QString, 60, false},
        {"UND", QMetaType::QString, 5, false},
        {"CATEGORIA", QMetaType::QString, 30, false},
        {"VALOR_VENDA", QMetaType::Double, 0, true},
        {"VALOR_ATACADO", QMetaType::Double, 0, true},
        {"QTDE", QMetaType::Int, 0, false},
        {"SELECIONADO", QMetaType::Int, 0, false},
        {"VALOR_PROMOCAO", QMetaType::Double, 0, false},
    }};
    return table;
}

int PrintBatch::fieldIndex(const QString &name)
{
    for (int i = 0; i < FieldCount; ++i)
        if (name.compare(QLatin1String(fields()[i].name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList PrintBatch::fieldNames() const
{
    QStringList names;
    for (const FieldDef &def : fields())
        names << QString::fromLatin1(def.name);
    return names;
}

QVariant PrintBatch::value(int row, const QString &field) const
{
    const int index = fieldIndex(field);
    if (row < 0 || row >= recordCount() || index < 0)
        return {};
    return m_rows.at(row).at(index);
}

bool PrintBatch::isCurrency(const QString &field) const
{
    const int index = fieldIndex(field);
    return index >= 0 && fields()[index].currency;
}

QString PrintBatch::trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

int PrintBatch::toInteger(const QString &text)
{
    // Leading blanks and a sign are accepted, as the number parser of the original data layer does.
    static const QRegularExpression integer(QStringLiteral("^[\\x01-\\x20]*[+-]?[0-9]+$"));
    bool ok = integer.match(text).hasMatch();
    qlonglong number = 0;
    if (ok)
        number = text.trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(text).toStdString());
    return int(number);
}

void PrintBatch::appendLabel(const std::array<QVariant, FieldCount> &values)
{
    std::array<QVariant, FieldCount> row;
    for (int i = 0; i < FieldCount; ++i) {
        const FieldDef &def = fields()[i];
        const QVariant &in = values[i];
        if (def.type == QMetaType::QString) {
            // Null gives an empty text; longer values are cut to the field's width, silently.
            row[i] = trimmed(in.toString()).left(def.width);
        } else if (def.type == QMetaType::Double) {
            row[i] = in.isNull() ? 0.0 : in.toDouble();  // a product without a price prints 0
        } else {
            row[i] = in.isNull() ? QVariant() : QVariant(in.toInt());  // QTDE, SELECIONADO: not filled
        }
    }
    m_rows.append(row);
}

namespace {

// Resumes the product grid's display however the build ends.
class DisplaySuspension {
public:
    explicit DisplaySuspension(ProductList &list) : m_list(list) { m_list.disableControls(); }
    ~DisplaySuspension() { m_list.enableControls(); }

private:
    ProductList &m_list;
};

bool isTicked(const QVariant &selecionado)
{
    bool ok = false;
    return selecionado.toInt(&ok) == 1 && ok;
}

// Labels the ticked rows ask for, read without moving the current row. Quantities that are
// not whole numbers count nothing here: the build itself stops on them where they stand.
qint64 requestedLabels(const ProductList &products)
{
    qint64 total = 0;
    for (int row = 0; row < products.recordCount(); ++row) {
        if (!isTicked(products.value(row, ProductList::Selecionado)))
            continue;
        const QString qtde = products.value(row, ProductList::Qtde).toString();
        if (qtde.isEmpty()) {
            total += 1;
            continue;
        }
        try {
            total += qMax(0, PrintBatch::toInteger(qtde));
        } catch (const std::runtime_error &) {
        }
    }
    return total;
}

}  // namespace

// Walks the product list from its first row; each ticked row (SELECIONADO exactly 1) adds
// as many identical labels as its quantity says. An empty quantity becomes "1" in the
// product list itself, so the grid shows what was printed. A quantity that is not a whole
// number stops the build with the parser's message; the labels before it stay.
void PrintBatch::doLoadEtiquetasTemp(ProductList &products)
{
    const qint64 requested = HasRecords(products) ? requestedLabels(products) : 0;
    if (requested > MaxLabels)
        throw std::runtime_error(QStringLiteral("Uma impressão comporta no máximo %1 etiquetas, e os produtos "
                                                "marcados pedem %2. Diminua as quantidades.")
                                     .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(MaxLabels),
                                          QLocale(QLocale::Portuguese, QLocale::Brazil).toString(requested))
                                     .toStdString());
    clear();
    if (!HasRecords(products))
        return;  // a closed or empty product list has nothing to print

    DisplaySuspension suspended(products);
    products.first();
    while (!products.eof()) {
        if (isTicked(products.value(ProductList::Selecionado))) {
            if (products.value(ProductList::Qtde).toString().isEmpty()) {
                products.edit();
                products.setValue(ProductList::Qtde, QStringLiteral("1"));
                products.post();
            }
            const int copies = toInteger(products.value(ProductList::Qtde).toString());
            std::array<QVariant, FieldCount> label;
            label[CODIGO] = products.value(ProductList::Codigo);
            label[GTIN] = products.value(ProductList::Gtin);
            label[DESCRICAO] = products.value(ProductList::Descricao);
            label[UND] = products.value(ProductList::Und);
            label[CATEGORIA] = products.value(ProductList::Categoria);
            label[VALOR_VENDA] = products.value(ProductList::ValorVenda);
            label[VALOR_ATACADO] = products.value(ProductList::ValorAtacado);
            // Filled so that layouts can show promotional prices (0 where the host has none).
            label[VALOR_PROMOCAO] = products.value(ProductList::ValorPromocao);
            for (int copy = 0; copy < copies; ++copy)
                appendLabel(label);
        }
        products.next();
    }
    products.first();
}

#include "printing/LabelPrintCommands.h"

#include "catalogue/ProductCatalogue.h"
#include "common/WindowsAlert.h"
#include "common/db/HelperDataSet.h"
#include "labels/LabelStore.h"
#include "printing/PrintBatch.h"
#include "report/Report.h"

#include <QBuffer>

LabelPrintCommands::LabelPrintCommands(ProductCatalogue &catalogue, LabelStore &labels, PrintBatch &batch,
                                       report::Report &report, QWidget *window)
    : m_catalogue(catalogue), m_labels(labels), m_batch(batch), m_report(report), m_window(window)
{
    m_report.addDataset(&m_batch);
}

LabelPrintCommands::~LabelPrintCommands()
{
    m_report.removeDataset(&m_batch);
}

void LabelPrintCommands::btnPreVisualizarClick()
{
    run(Output::Preview);
}

void LabelPrintCommands::btnImprimirEtiquetasClick()
{
    run(Output::Print);
}

void LabelPrintCommands::run(Output output)
{
    // A tick or quantity just typed in the grid counts.
    ProductList &products = *m_catalogue.cdsProdutos();
    if (IsEditing(products))
        products.post();

    if (!m_catalogue.IsPossuiLinhaSelecionada()) {
        TfrmWindowsAlert::doExibeDialogDanger(QString::fromUtf8(NothingTickedTitle),
                                              QString::fromUtf8(NothingTickedMessage));
        return;
    }

    // A label never designed (or no label at all): nothing to print, nothing to say.
    if (m_labels.currentRow() < 0 || !m_labels.hasLayout())
        return;

    // The layout is copied out before the batch is built, and read from the copy's start.
    // The buffer is released on every way out of this scope.
    QByteArray layout = m_labels.layout();
    QBuffer stream(&layout);
    stream.open(QIODevice::ReadOnly);
    stream.seek(0);

    m_batch.doLoadEtiquetasTemp(products);

    // Problems of the layout are the engine's to report; the command goes on with what loaded.
    m_report.loadFromStream(stream);
    m_report.prepareReport();
    if (output == Output::Preview)
        m_report.showPreparedReport(m_window);
    else
        m_report.print(m_window);
}

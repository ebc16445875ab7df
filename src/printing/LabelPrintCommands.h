#pragma once

#include <QPointer>
#include <QWidget>

class LabelStore;
class PrintBatch;
class ProductCatalogue;
namespace report {
class Report;
}

// "Pré-Visualizar Etiquetas" and "Imprimir Etiquetas": the layout of the selected label
// (current row of the label list) prints the products ticked in the grid, one label per
// copy. Both commands run the same steps and differ only in the last one.
//
// Nothing is caught here: a quantity that is not a whole number, a lost connection, ...
// leave as exceptions for the application-wide handler. Problems of the layout itself are
// reported by the report engine in its own message.
class LabelPrintCommands {
public:
    // The print batch is bound to the report under its name "frxDados" for the commands'
    // whole life. None of the objects is owned.
    LabelPrintCommands(ProductCatalogue &catalogue, LabelStore &labels, PrintBatch &batch,
                       report::Report &report, QWidget *window = nullptr);
    ~LabelPrintCommands();

    void btnPreVisualizarClick();
    void btnImprimirEtiquetasClick();

    static constexpr const char *NothingTickedTitle = "ERRO";
    static constexpr const char *NothingTickedMessage = "Não existem registros selecionados !";

private:
    enum class Output { Preview, Print };
    void run(Output output);

    ProductCatalogue &m_catalogue;
    LabelStore &m_labels;
    PrintBatch &m_batch;
    report::Report &m_report;
    QPointer<QWidget> m_window;
};

#pragma once

#include "common/db/DbConnection.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class LabelListPanel;
class LabelPrintCommands;
class LabelStore;
class PrintBatch;
class ProductArea;
class QFrame;
class QLabel;
class QToolButton;
class RibbonBar;
namespace report {
class Report;
}

// The main window: ribbon, label list on the left, product area on the right, status bar.
// When first shown it recognises the companion system, connects to its database and
// loads the products and the label layouts.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    // Companion system present in the working folder (asked afresh each time).
    bool IsBexor() const;
    bool IsQuentix() const;
    bool IsZimra() const;

    // Start-up hooks of the show sequence.
    void doConfiguraConexao();
    void doCarregaProdutos();
    void doCarregaEtiquetas();
    void doAjustarGrid();

    // How the program ends; tests replace it to watch the show sequence end the program.
    void setTerminator(std::function<void()> terminator) { m_terminate = std::move(terminator); }

    DbConnection &Conexao() { return m_conexao; }
    ProductArea *productArea() const { return m_productArea; }
    LabelListPanel *labelListPanel() const { return m_labelPanel; }
    LabelStore &qryEtiquetas() { return *m_qryEtiquetas; }
    PrintBatch &cdsTemp() { return *m_cdsTemp; }
    report::Report &frxEtiqueta() { return *m_frxEtiqueta; }

    // Members other code and tests reach by name.
    RibbonBar *dxRibbon1 = nullptr;
    QToolButton *btnImprimirEtiquetas = nullptr;
    QToolButton *btnPreVisualizar = nullptr;
    QToolButton *btnNovaEtiqueta = nullptr;
    QToolButton *btnEditarEtiqueta = nullptr;
    QToolButton *btnExcluirEtiqueta = nullptr;
    QToolButton *btnBaixarLayout = nullptr;
    QToolButton *btnImportarLayout = nullptr;
    QToolButton *btnExportarLayout = nullptr;
    QToolButton *dxBarLargeButton149 = nullptr;
    QToolButton *btnSair = nullptr;
    QFrame *Panel1 = nullptr;  // label list
    QFrame *Panel2 = nullptr;  // products
    QFrame *Panel5 = nullptr;  // status bar
    QLabel *lblSistema = nullptr;
    QLabel *lblRegistros = nullptr;

public slots:
    void btnImprimirEtiquetasClick();
    void btnPreVisualizarClick();
    void btnBaixarLayoutClick();
    void dxBarLargeButton149Click();
    void btnSairClick();
    void dtsEtiquetasDataChange();

signals:
    void showSequenceFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void buildRibbon();
    void buildBody();
    void buildStatusBar();
    void connectCommands();
    void terminateApplication();

    DbConnection m_conexao;
    std::unique_ptr<LabelStore> m_qryEtiquetas;
    std::unique_ptr<PrintBatch> m_cdsTemp;
    std::unique_ptr<report::Report> m_frxEtiqueta;
    std::unique_ptr<LabelPrintCommands> m_printCommands;
    ProductArea *m_productArea = nullptr;
    LabelListPanel *m_labelPanel = nullptr;
    bool m_shown = false;
    std::function<void()> m_terminate;
};

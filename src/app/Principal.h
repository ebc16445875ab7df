#pragma once

#include "common/db/DbConnection.h"

#include <QMainWindow>
#include <functional>

class QFrame;
class QLabel;
class QToolButton;
class RibbonBar;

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
    void btnSairClick();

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
    void terminateApplication();

    DbConnection m_conexao;
    bool m_shown = false;
    std::function<void()> m_terminate;
};

/*
 * Builds the main window and runs its start sequence. The constructor stacks ribbon, body and
 * status bar in one vertical layout, then creates the print commands over the product catalogue
 * and the label store, print batch and report that the window owns, wires buttons and signals, and
 * installs the default terminator. The first non-spontaneous show runs FormShow inside
 * TagmiraApplication::guarded: it names the companion system or ends the program, then configures
 * the connection, loads products and loads label layouts, in that order. Ribbon command clicks go
 * through the same guard, and label data changes switch print, preview and export on or off.
 */
#include "app/Principal.h"

#include "app/AppStyle.h"
#include "app/RibbonBar.h"
#include "app/RibbonGroup.h"
#include "app/RibbonIcons.h"
#include "app/TagmiraApplication.h"
#include "catalogue/ConexaoSetup.h"
#include "catalogue/ProductArea.h"
#include "catalogue/SearchEdit.h"
#include "common/HostProduct.h"
#include "common/UtilSystem.h"
#include "common/WindowsAlert.h"
#include "labels/LabelListPanel.h"
#include "labels/LabelStore.h"
#include "online/ModelLayoutsDownload.h"
#include "online/SelfUpdate.h"
#include "printing/LabelPrintCommands.h"
#include "printing/PrintBatch.h"
#include "report/Report.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// m_conexao is declared before these members in the header, so it is already constructed when the
// LabelStore is given it; moving its declaration below them would hand the store an unconstructed
// connection.
TfrmPrincipal::TfrmPrincipal(QWidget *parent)
    : QMainWindow(parent),
      m_qryEtiquetas(std::make_unique<LabelStore>(m_conexao)),
      m_cdsTemp(std::make_unique<PrintBatch>()),
      m_frxEtiqueta(std::make_unique<report::Report>())
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Tagmira :: [1.0.0.0]"));
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(AppStyle::kFontPixels);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppStyle::buttonFace());
    setPalette(pal);
    // The ribbon's height is added on top so the area under it keeps 684 px: 684 + 122 gives a
    // 1313 x 806 window.
    resize(1313, 684 + RibbonBar::kHeight);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    // The order sets the vertical order: buildBody appends its own widget to the central layout,
    // so it must run after the ribbon is added and before Panel5, giving ribbon, body, status bar
    // from top to bottom.
    buildRibbon();
    layout->addWidget(dxRibbon1);
    buildBody();
    buildStatusBar();
    layout->addWidget(Panel5);

    // This needs m_productArea, which exists only after buildBody, and the store, batch and report
    // created in the initialiser list.
    m_printCommands = std::make_unique<LabelPrintCommands>(*m_productArea->catalogue(), *m_qryEtiquetas,
                                                           *m_cdsTemp, *m_frxEtiqueta, this);
    // The buttons and lblRegistros must already exist here, since every connection takes their
    // pointers.
    connectCommands();
    // Sets the starting state of print, preview and export before the store has emitted any
    // dataChange.
    dtsEtiquetasDataChange();

    // Quit is queued, so it runs once control is back in the event loop rather than inside the
    // handler that asked for it.
    m_terminate = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
    FormCreate();
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::buildRibbon()
{
    using K = RibbonIcons::Kind;
    dxRibbon1 = new RibbonBar(this);
    dxRibbon1->addTab(QStringLiteral("MENU"));

    RibbonGroup *impressao = dxRibbon1->addGroup(QStringLiteral("Impressão"));
    btnImprimirEtiquetas = impressao->addLargeButton(QStringLiteral("btnImprimirEtiquetas"),
                                                     QStringLiteral("Imprimir Etiquetas"), RibbonIcons::icon(K::Print));
    btnPreVisualizar = impressao->addLargeButton(QStringLiteral("btnPreVisualizar"),
                                                 QStringLiteral("Pré-Visualizar Etiquetas"),
                                                 RibbonIcons::icon(K::Preview));

    RibbonGroup *design = dxRibbon1->addGroup(QStringLiteral("Design de Etiquetas"));
    btnNovaEtiqueta = design->addLargeButton(QStringLiteral("btnNovaEtiqueta"), QStringLiteral("Nova Etiqueta"),
                                             RibbonIcons::icon(K::NewLabel));
    btnEditarEtiqueta = design->addLargeButton(QStringLiteral("btnEditarEtiqueta"),
                                               QStringLiteral("Editar Etiqueta"), RibbonIcons::icon(K::EditLabel));
    btnExcluirEtiqueta = design->addLargeButton(QStringLiteral("btnExcluirEtiqueta"),
                                                QStringLiteral("Excluir Etiqueta"), RibbonIcons::icon(K::DeleteLabel));

    RibbonGroup *ferramentas = dxRibbon1->addGroup(QStringLiteral("Ferramentas"));
    btnBaixarLayout = ferramentas->addLargeButton(QStringLiteral("btnBaixarLayout"), QStringLiteral("Baixar Layout"),
                                                  RibbonIcons::icon(K::DownloadLayout));
    btnImportarLayout = ferramentas->addLargeButton(QStringLiteral("btnImportarLayout"),
                                                    QStringLiteral("Importar Layout"),
                                                    RibbonIcons::icon(K::ImportLayout));
    btnExportarLayout = ferramentas->addLargeButton(QStringLiteral("btnExportarLayout"),
                                                    QStringLiteral("Exportar Layout"),
                                                    RibbonIcons::icon(K::ExportLayout));

    RibbonGroup *sistema = dxRibbon1->addGroup(QStringLiteral("Sistema"));
    dxBarLargeButton149 = sistema->addLargeButton(QStringLiteral("dxBarLargeButton149"),
                                                  QStringLiteral("Atualizar Sistema"),
                                                  RibbonIcons::icon(K::UpdateSystem));
    btnSair = sistema->addLargeButton(QStringLiteral("btnSair"), QStringLiteral("Sair do Sistema"),
                                      RibbonIcons::icon(K::Exit));
    // The exit button is connected directly, not through the guarded wrapper that connectCommands
    // puts around the other commands.
    connect(btnSair, &QToolButton::clicked, this, &TfrmPrincipal::btnSairClick);
}

void TfrmPrincipal::buildBody()
{
    auto *body = new QWidget(this);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Label list: 329 px wide, 15 px margin on every side, white.
    auto *left = new QWidget(body);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(15, 15, 15, 15);
    m_labelPanel = new LabelListPanel(left);
    // the margin lies around the white panel, on the window's background
    m_labelPanel->layout()->setContentsMargins(0, 0, 0, 0);
    m_labelPanel->setStore(m_qryEtiquetas.get());
    Panel1 = m_labelPanel;
    leftLayout->addWidget(Panel1);
    // 329 px for the panel plus the 15 px margin on each side.
    left->setFixedWidth(329 + 30);
    row->addWidget(left);

    // Products: margins left 0, top 14, right 15, bottom 15; white.
    auto *right = new QWidget(body);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 14, 15, 15);
    Panel2 = new QFrame(right);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // The id selector paints only Panel2 white; child widgets keep their own backgrounds.
    Panel2->setStyleSheet(QStringLiteral("#Panel2 { background: white; }"));
    auto *productLayout = new QVBoxLayout(Panel2);
    productLayout->setContentsMargins(0, 0, 0, 0);
    m_productArea = new ProductArea(m_conexao, Panel2);
    productLayout->addWidget(m_productArea);
    rightLayout->addWidget(Panel2);
    // Stretch 1 gives the product side all extra width, since the label side has a fixed width.
    row->addWidget(right, 1);

    // The body takes the vertical stretch, so the ribbon keeps its fixed height and the status bar
    // its fixed 34 px; the cast relies on the QVBoxLayout the constructor installed.
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(body, 1);
}

void TfrmPrincipal::buildStatusBar()
{
    Panel5 = new QFrame(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(34);
    // The accent colour is written into the style sheet as its #rrggbb name.
    Panel5->setStyleSheet(QStringLiteral("#Panel5 { background: %1; }").arg(AppStyle::accent().name()));
    auto *layout = new QHBoxLayout(Panel5);
    layout->setContentsMargins(7, 0, 7, 0);

    QFont bold(QStringLiteral("Segoe UI"));
    bold.setPixelSize(AppStyle::kFontPixels);
    bold.setBold(true);

    lblSistema = new QLabel(Panel5);
    lblSistema->setObjectName(QStringLiteral("lblSistema"));
    lblSistema->setFont(bold);
    lblSistema->setStyleSheet(QStringLiteral("color: white;"));
    lblSistema->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(lblSistema);
    layout->addStretch();

    lblRegistros = new QLabel(Panel5);
    lblRegistros->setObjectName(QStringLiteral("lblRegistros"));
    lblRegistros->setFont(bold);
    lblRegistros->setStyleSheet(QStringLiteral("color: white;"));
    // The stretch added before it pushes this fixed 350 px label to the right edge, right-aligned.
    lblRegistros->setFixedWidth(350);
    lblRegistros->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lblRegistros);
}

void TfrmPrincipal::FormCreate()
{
    // The ribbon draws its own tab strip; its first tab is the active one.
    dxRibbon1->setActiveTab(0);
}

// Each call asks HostProduct again; nothing is cached in the window.
bool TfrmPrincipal::IsBexor() const { return HostProduct::IsBexor(); }
bool TfrmPrincipal::IsQuentix() const { return HostProduct::IsQuentix(); }
bool TfrmPrincipal::IsZimra() const { return HostProduct::IsZimra(); }

void TfrmPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown lets the sequence run only once, for example not again after hide and show;
    // spontaneous show events, such as restoring from minimised, never start it.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    // The signal follows guarded's return, so listeners learn the sequence is over only after
    // FormShow has run.
    TagmiraApplication::guarded([this] { FormShow(); });
    emit showSequenceFinished();
}

void TfrmPrincipal::FormShow()
{
    // The companion system's name in the status bar, or the end of the program.
    if (IsBexor())
        lblSistema->setText(QStringLiteral("Sistema Bexor"));
    else if (IsZimra())
        lblSistema->setText(QStringLiteral("Sistema Zimra"));
    else if (IsQuentix())
        lblSistema->setText(QStringLiteral("Sistema Quentix"));
    else {
        // The user sees the alert and then the program ends: the window never appears.
        setAttribute(Qt::WA_DontShowOnScreen, true);
        TfrmWindowsAlert::doExibeDialogDanger(QStringLiteral("ALERTA"),
                                              QStringLiteral("Não foi encontrado o arquivo INI na pasta:\r\n"
                                                             "- String_Conexao.ini (Bexor)\r\n"
                                                             "- String_Conexao.ini (Quentix)\r\n"
                                                             "- Config.ini (Zimra)"));
        // The default terminator only queues quit, so control comes back here; the check below is
        // what then stops the title, connection and loads.
        terminateApplication();
    }

    // Nothing more without a companion system.
    if (!IsBexor() && !IsZimra() && !IsQuentix())
        return;

    // Caption with the build version of our own executable.
    setWindowTitle(TagmiraApplication::title() + QStringLiteral(" [ ")
                   + TUtilSystem::doGetBuildInfo(QString()) + QStringLiteral(" ]"));

    // The invoice or order number box belongs to Bexor only.
    m_productArea->edtNFePedido->setVisible(IsBexor());

    // Database, products, label layouts: a failure stops here and reaches the error handler.
    doConfiguraConexao();
    // The connection is configured first because the product area and the label store were both
    // built on m_conexao.
    doCarregaProdutos();
    doCarregaEtiquetas();
}

void TfrmPrincipal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The label panel's grid is adjusted on every resize of the window.
    doAjustarGrid();
}

void TfrmPrincipal::connectCommands()
{
    // Each click runs its handler inside TagmiraApplication::guarded, as the show sequence does,
    // rather than calling it straight from the slot.
    auto command = [this](QToolButton *button, void (TfrmPrincipal::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { TagmiraApplication::guarded([this, handler] { (this->*handler)(); }); });
    };
    command(btnImprimirEtiquetas, &TfrmPrincipal::btnImprimirEtiquetasClick);
    command(btnPreVisualizar, &TfrmPrincipal::btnPreVisualizarClick);
    command(btnBaixarLayout, &TfrmPrincipal::btnBaixarLayoutClick);
    command(dxBarLargeButton149, &TfrmPrincipal::dxBarLargeButton149Click);

    connect(m_qryEtiquetas.get(), &LabelStore::dataChange, this, &TfrmPrincipal::dtsEtiquetasDataChange);
    // The product area's record count text goes straight into the status bar, with no formatting
    // here.
    connect(m_productArea, &ProductArea::registrosChanged, lblRegistros, &QLabel::setText);
    // A failed product reload is shown through TagmiraApplication::showError.
    connect(m_productArea, &ProductArea::reloadFailed, this, &TagmiraApplication::showError);
}

void TfrmPrincipal::doConfiguraConexao()
{
    ConexaoSetup::doConfiguraConexao(m_conexao);
}

void TfrmPrincipal::doCarregaProdutos()
{
    m_productArea->doCarregaProdutos();
}

void TfrmPrincipal::doCarregaEtiquetas()
{
    m_qryEtiquetas->doCarregaEtiquetas();
}

void TfrmPrincipal::doAjustarGrid()
{
    // m_labelPanel stays null until buildBody has run.
    if (m_labelPanel)
        m_labelPanel->doAjustarGrid();
}

void TfrmPrincipal::dtsEtiquetasDataChange()
{
    // Print, preview and export apply only to a selected label that has a layout.
    const bool enabled = m_qryEtiquetas->isOpen() && m_qryEtiquetas->commandsEnabled();
    // Import, new, edit and delete are not touched here; only these three follow the selected
    // label.
    btnImprimirEtiquetas->setEnabled(enabled);
    btnPreVisualizar->setEnabled(enabled);
    btnExportarLayout->setEnabled(enabled);
}

void TfrmPrincipal::btnImprimirEtiquetasClick()
{
    m_printCommands->btnImprimirEtiquetasClick();
}

void TfrmPrincipal::btnPreVisualizarClick()
{
    m_printCommands->btnPreVisualizarClick();
}

void TfrmPrincipal::btnBaixarLayoutClick()
{
    ModelLayoutsDownload::run();
}

void TfrmPrincipal::dxBarLargeButton149Click()
{
    SelfUpdate::run();
}

void TfrmPrincipal::btnSairClick()
{
    terminateApplication();
}

void TfrmPrincipal::terminateApplication()
{
    // An empty terminator, set through setTerminator, makes exit do nothing.
    if (m_terminate)
        m_terminate();
}

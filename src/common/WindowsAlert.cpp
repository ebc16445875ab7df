/*
 * Shows a modal, frameless, coloured band across the screen with a title, a scrolling message and
 * one or two label buttons, returning Constantes result codes. doExibeDialog replaces any earlier
 * window held in s_atual and builds a new one. doConfigura then sizes it to the screen and the
 * message's line count, colours it and sets its buttons, before exec runs. Mouse and keys reach
 * the buttons through eventFilter and the key handlers; the "Tag" property on each button label
 * marks the chosen one for Enter and the arrows. An optional countdown on tmrEspera closes the
 * window with mrOk.
 */
#include "common/WindowsAlert.h"

#include "common/Constantes.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

// The window shown last; the QPointer turns null when that window is deleted. The static helpers
// act on it rather than on any given instance.
QPointer<TfrmWindowsAlert> TfrmWindowsAlert::s_atual;

namespace
{

// Base height of the window; each message line past linhasSemCrescer adds alturaPorLinha pixels.
constexpr int alturaLayout = 187;
constexpr int alturaPorLinha = 25;
constexpr int linhasSemCrescer = 4;
constexpr int alturaTitulo = 37;
constexpr int alturaRodape = 43;
constexpr int larguraBotao = 93;
constexpr int alturaBotao = 33;
constexpr int distanciaBotoes = 10;
// Line height of the 17-pixel interface font as designed; keeps four lines inside the box
// whatever font stands in for it.
constexpr int alturaLinhaMensagem = 23;

void pintaFundo(QWidget *widget, const QColor &cor)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, cor);
    palette.setColor(QPalette::Base, cor);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QColor corDoTipo(TfrmWindowsAlert::TTipoMensagem tipo)
{
    switch (tipo) {
    case TfrmWindowsAlert::tmDanger:
    case TfrmWindowsAlert::tmQuestionDanger:
        return Constantes::corPerigo;
    case TfrmWindowsAlert::tmSuccess:
    case TfrmWindowsAlert::tmQuestionSuccess:
        return Constantes::corSucesso;
    case TfrmWindowsAlert::tmWarning:
    case TfrmWindowsAlert::tmQuestionWarning:
        return Constantes::corAlerta;
    case TfrmWindowsAlert::tmPrimary:
    case TfrmWindowsAlert::tmQuestionPrimary:
        return Constantes::corPrimaria;
    case TfrmWindowsAlert::tmInformation:
    case TfrmWindowsAlert::tmQuestion:
        return Constantes::corInformacao;
    }
    // Reached only for a value outside the listed types.
    return Constantes::corPerigo;
}

bool IsPergunta(TfrmWindowsAlert::TTipoMensagem tipo)
{
    // Relies on every question type being declared at or after tmQuestion in TTipoMensagem.
    return tipo >= TfrmWindowsAlert::tmQuestion;
}

} // namespace

// The window is frameless, so the title panel stands in for the caption bar when dragging.
TfrmWindowsAlert::TfrmWindowsAlert(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmWindowsAlert"));
    doMontaLayout();
}

TfrmWindowsAlert::~TfrmWindowsAlert() = default;

void TfrmWindowsAlert::doMontaLayout()
{
    fColor = Constantes::corPerigo;
    // Keeps the current width; doConfigura later sets it to the screen's.
    resize(width(), alturaLayout);

    GridPanel = new QFrame(this);
    pnlConteudo = new QFrame(GridPanel);
    pnlTitulo = new QFrame(pnlConteudo);
    lblTitulo = new QLabel(pnlTitulo);
    lblMensagem = new QTextEdit(pnlConteudo);
    pnlRodape = new QFrame(pnlConteudo);
    pnlBtnSim = new QFrame(pnlRodape);
    pnlBtnNao = new QFrame(pnlRodape);
    // The buttons are labels: their clicks are taken from mouse releases in eventFilter.
    btnSim = new QLabel(QStringLiteral("OK"), pnlBtnSim);
    btnNao = new QLabel(QStringLiteral("NÃO"), pnlBtnNao);
    tmrEspera = new QTimer(this);

    GridPanel->setObjectName(QStringLiteral("GridPanel"));
    pnlConteudo->setObjectName(QStringLiteral("pnlConteudo"));
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    pnlBtnSim->setObjectName(QStringLiteral("pnlBtnSim"));
    pnlBtnNao->setObjectName(QStringLiteral("pnlBtnNao"));
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnNao->setObjectName(QStringLiteral("btnNao"));
    tmrEspera->setObjectName(QStringLiteral("tmrEspera"));

    lblTitulo->setFont(Constantes::fonteInterface(20, true));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setWordWrap(true);

    lblMensagem->setReadOnly(true);
    lblMensagem->setFrameShape(QFrame::NoFrame);
    lblMensagem->setFont(Constantes::fonteInterface(17, false));
    lblMensagem->setLineWrapMode(QTextEdit::WidgetWidth);
    lblMensagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblMensagem->setAcceptRichText(false);
    lblMensagem->setTabChangesFocus(true);
    lblMensagem->document()->setDocumentMargin(1);
    lblMensagem->viewport()->setAutoFillBackground(false);
    // A flat, light scroll bar that suits every colour of the band.
    lblMensagem->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: rgba(255, 255, 255, 40); width: 12px; margin: 0; border: none; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 170); min-height: 24px;"
        " border-radius: 4px; margin: 2px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));

    for (QFrame *painel : {pnlBtnSim, pnlBtnNao}) {
        painel->setFrameShape(QFrame::Box);
        painel->setFrameShadow(QFrame::Plain);
        painel->setLineWidth(1);
        painel->resize(larguraBotao, alturaBotao);
    }
    for (QLabel *botao : {btnSim, btnNao}) {
        // The label sits 6 by 4 pixels inside its 93 by 33 box, so the box's frame stays visible.
        botao->setGeometry(6, 4, larguraBotao - 12, alturaBotao - 8);
        botao->setAlignment(Qt::AlignCenter);
        botao->setFont(Constantes::fonteInterface(17, false));
        botao->installEventFilter(this);
    }
    // In the layout the first button is the chosen one, drawn plain until the pointer passes.
    btnSim->setProperty("Tag", 1);
    btnNao->setProperty("Tag", 0);

    for (QWidget *w :
         {static_cast<QWidget *>(pnlRodape), static_cast<QWidget *>(pnlBtnSim),
          static_cast<QWidget *>(btnSim), static_cast<QWidget *>(btnNao), static_cast<QWidget *>(lblTitulo)})
        w->setCursor(Qt::PointingHandCursor);
    // The title takes drags; the message box and its viewport are watched for keys and for the
    // pointer entering.
    pnlTitulo->installEventFilter(this);
    lblTitulo->installEventFilter(this);
    lblMensagem->installEventFilter(this);
    lblMensagem->viewport()->installEventFilter(this);

    // Each tick calls tmrEsperaTimer, which lowers fTempoEspera by one.
    tmrEspera->setInterval(1000);
    connect(tmrEspera, &QTimer::timeout, this, &TfrmWindowsAlert::tmrEsperaTimer);
    doAplicaCor();
}

void TfrmWindowsAlert::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    doAjustaLayout();
}

// Three columns of 27.45 %, 45 % and 27.55 %; the content fills the middle one. Also run
// before the window is shown, when resize events are still pending, so that the message's
// lines are counted at the box's real width.
void TfrmWindowsAlert::doAjustaLayout()
{
    const int w = width();
    const int h = height();
    GridPanel->setGeometry(0, 0, w, h);
    // Example: at 1920 pixels the left column is qRound(527.04) = 527 and the middle one is 864
    // wide.
    const int esquerda = qRound(w * 0.2745);
    const int meio = qRound(w * 0.45);
    pnlConteudo->setGeometry(esquerda, 0, meio, h);
    pnlTitulo->setGeometry(3, 3, meio - 6, alturaTitulo);
    lblTitulo->setGeometry(8, 3, pnlTitulo->width() - 11, alturaTitulo - 6);
    pnlRodape->setGeometry(0, h - alturaRodape, meio, alturaRodape);
    // The message starts below the title's 3-pixel margin, its height and 5 pixels of space: 45.
    // At the base height of 187 the message box is 187 - 43 - 5 - 45 = 94 pixels tall, room for
    // four 23-pixel lines plus the document margins.
    const int topoMensagem = 3 + alturaTitulo + 5;
    lblMensagem->setGeometry(10, topoMensagem, meio - 17, h - alturaRodape - 5 - topoMensagem);
    doPosicionaBotoes();
}

void TfrmWindowsAlert::doPosicionaBotoes()
{
    // Example with an 864-pixel footer: m = 432. Two buttons put Sim at 432 - 103 = 329 and Não at
    // 442; one button puts Sim at 432 - 47 = 385.
    const int m = qRound(pnlRodape->width() / 2.0);
    // Uses isVisibleTo rather than isVisible, because this runs before the window itself is shown.
    if (pnlBtnNao->isVisibleTo(this)) {
        pnlBtnSim->move(m - (pnlBtnSim->width() + distanciaBotoes), 3);
        pnlBtnNao->move(m + distanciaBotoes, 3);
    } else {
        pnlBtnSim->move(m - qRound(pnlBtnSim->width() / 2.0), 3);
    }
}

void TfrmWindowsAlert::doAplicaCor()
{
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(GridPanel),
                       static_cast<QWidget *>(pnlConteudo), static_cast<QWidget *>(pnlTitulo),
                       static_cast<QWidget *>(pnlRodape), static_cast<QWidget *>(lblMensagem),
                       static_cast<QWidget *>(pnlBtnSim), static_cast<QWidget *>(pnlBtnNao)})
        pintaFundo(w, fColor);
}

void TfrmWindowsAlert::doEstiloBotao(QLabel *ABotao, bool ADestacado)
{
    QFont font = ABotao->font();
    font.setBold(ADestacado);
    font.setUnderline(ADestacado);
    ABotao->setFont(font);
}

// Display lines of the message at the box's width; a last empty line does not count.
int TfrmWindowsAlert::doContaLinhasMensagem() const
{
    QTextDocument *doc = lblMensagem->document();
    // The document is laid out at the box's own width, so the count is right before the widget has
    // painted. Asking for the size forces the layout, so every block has its lines.
    doc->setTextWidth(lblMensagem->width() - 2 * lblMensagem->frameWidth());
    doc->documentLayout()->documentSize();
    int linhas = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const bool ultimaVazia = !block.next().isValid() && block.text().isEmpty();
        if (!ultimaVazia && block.layout())
            linhas += qMax(1, block.layout()->lineCount());
    }
    return linhas;
}

void TfrmWindowsAlert::doConfigura(TTipoMensagem ATipo, const QString &ATitulo, const QString &AMensagem,
                                   int AMilisegundos)
{
    // Without a screen, a 1024 by 768 area is assumed.
    const QRect tela = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    resize(tela.width(), alturaLayout);
    doAjustaLayout();
    lblTitulo->setText(ATitulo);

    QString texto = AMensagem;
    // CRLF is replaced first, so it gives one break rather than two.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    lblMensagem->clear();
    lblMensagem->setPlainText(texto);
    QTextCursor cursor(lblMensagem->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat formato;
    formato.setAlignment(Qt::AlignHCenter);
    // Centres every paragraph at the fixed line height.
    formato.setLineHeight(alturaLinhaMensagem, QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(formato);

    const int linhas = doContaLinhasMensagem();
    // Example: six lines make the window 187 + 2 * 25 = 237 tall. The layout is redone at that
    // height and the scroll bar is always shown.
    if (linhas > linhasSemCrescer) {
        resize(width(), height() + (linhas - linhasSemCrescer) * alturaPorLinha);
        doAjustaLayout();
        lblMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    btnSim->setText(QStringLiteral("OK"));
    // The No button's visibility is set before the buttons are placed, because doPosicionaBotoes
    // reads it.
    pnlBtnNao->setVisible(IsPergunta(ATipo));
    doPosicionaBotoes();
    // doFocoBtnSim works on s_atual, which doExibeDialog already points at this window.
    if (IsPergunta(ATipo))
        doFocoBtnSim();

    fColor = corDoTipo(ATipo);
    if (IsPergunta(ATipo))
        btnSim->setText(QStringLiteral("SIM"));
    doAplicaCor();

    // With no time given, fFinalEspera stays invalid, so showEvent never starts the countdown.
    if (AMilisegundos > 0) {
        fTempoEspera = AMilisegundos;
        fFinalEspera = QDateTime::currentDateTime().addMSecs(AMilisegundos);
    }

    lblMensagem->moveCursor(QTextCursor::Start);
    // A zero-width cursor hides the caret in the read-only box.
    lblMensagem->setCursorWidth(0);
    move(tela.x() + (tela.width() - width()) / 2, tela.y() + (tela.height() - height()) / 2);
}

void TfrmWindowsAlert::doCriaInstancia()
{
    // Builds a window only when none is held; an existing one is kept.
    if (!s_atual)
        s_atual = new TfrmWindowsAlert(nullptr);
}

TfrmWindowsAlert *TfrmWindowsAlert::current()
{
    return s_atual.data();
}

int TfrmWindowsAlert::doExibeDialog(TTipoMensagem TipoMensagem, const QString &ATitulo,
                                    const QString &AMensagem, int AMilisegundos)
{
    // Nothing carries over: the previous window goes and a fresh one is built.
    if (TfrmWindowsAlert *anterior = s_atual.data()) {
        s_atual = nullptr;
        if (anterior->isVisible()) {
            anterior->done(Constantes::mrCancel);
            anterior->deleteLater();
        } else {
            delete anterior;
        }
    }
    // Held by a QPointer so that, once exec returns, a window deleted by a newer call reads as
    // null.
    QPointer<TfrmWindowsAlert> janela = new TfrmWindowsAlert(nullptr);
    s_atual = janela;
    janela->doConfigura(TipoMensagem, ATitulo, AMensagem, AMilisegundos);
    // Blocks in a nested event loop until done is called by a button, a key, the countdown or a
    // newer call.
    const int resultado = janela->exec();
    // A window replaced by a newer call while it was shown counts as cancelled.
    return janela ? resultado : Constantes::mrCancel;
}

int TfrmWindowsAlert::doExibeDialogDanger(const QString &ATitulo, const QString &AMensagem)
{
    // Zero milliseconds: these wrappers never start a countdown.
    return doExibeDialog(tmDanger, ATitulo, AMensagem, 0);
}

int TfrmWindowsAlert::doExibeDialogSuccess(const QString &ATitulo, const QString &AMensagem)
{
    return doExibeDialog(tmSuccess, ATitulo, AMensagem, 0);
}

int TfrmWindowsAlert::doExibeDialogWarning(const QString &ATitulo, const QString &AMensagem)
{
    return doExibeDialog(tmWarning, ATitulo, AMensagem, 0);
}

int TfrmWindowsAlert::doExibeDialogPrimary(const QString &ATitulo, const QString &AMensagem)
{
    return doExibeDialog(tmPrimary, ATitulo, AMensagem, 0);
}

int TfrmWindowsAlert::doExibeDialogInformation(const QString &ATitulo, const QString &AMensagem)
{
    return doExibeDialog(tmInformation, ATitulo, AMensagem, 0);
}

int TfrmWindowsAlert::doExibeConfirmation(const QString &ATitulo, const QString &AMensagem)
{
    return doExibeDialog(tmQuestion, ATitulo, AMensagem, 0);
}

int TfrmWindowsAlert::doExibeConfirmationWarning(const QString &ATitulo, const QString &AMensagem)
{
    return doExibeDialog(tmQuestionWarning, ATitulo, AMensagem, 0);
}

int TfrmWindowsAlert::doExibeConfirmationDanger(const QString &ATitulo, const QString &AMensagem)
{
    return doExibeDialog(tmQuestionDanger, ATitulo, AMensagem, 0);
}

int TfrmWindowsAlert::doExibeConfirmationSuccess(const QString &ATitulo, const QString &AMensagem)
{
    return doExibeDialog(tmQuestionSuccess, ATitulo, AMensagem, 0);
}

int TfrmWindowsAlert::doExibeConfirmationPrimary(const QString &ATitulo, const QString &AMensagem)
{
    return doExibeDialog(tmQuestionPrimary, ATitulo, AMensagem, 0);
}

void TfrmWindowsAlert::doFocoBtnSim()
{
    // Acts on the current window, not on this; the chosen button is drawn bold and underlined.
    if (TfrmWindowsAlert *janela = s_atual.data()) {
        janela->btnSim->setProperty("Tag", 1);
        janela->doEstiloBotao(janela->btnSim, true);
        janela->btnNao->setProperty("Tag", 0);
        janela->doEstiloBotao(janela->btnNao, false);
    }
}

void TfrmWindowsAlert::doFocoBtnNao()
{
    if (TfrmWindowsAlert *janela = s_atual.data()) {
        janela->btnSim->setProperty("Tag", 0);
        janela->doEstiloBotao(janela->btnSim, false);
        janela->btnNao->setProperty("Tag", 1);
        janela->doEstiloBotao(janela->btnNao, true);
    }
}

void TfrmWindowsAlert::Fechar()
{
    // Closes only the window held in s_atual, with mrCancel; nothing happens when none is held.
    if (TfrmWindowsAlert *janela = s_atual.data())
        janela->QDialog::done(Constantes::mrCancel);
}

bool TfrmWindowsAlert::IsBtnSimEscolhido() const
{
    return btnSim->property("Tag").toInt() == 1;
}

bool TfrmWindowsAlert::IsBtnNaoEscolhido() const
{
    return btnNao->property("Tag").toInt() == 1;
}

void TfrmWindowsAlert::reject()
{
    // Every rejection, such as closing the window, returns mrCancel instead of QDialog's rejected
    // code.
    done(Constantes::mrCancel);
}

// Closes this window with a result of its own (closing alone would give 2).
void TfrmWindowsAlert::doFecharCom(int AResultado)
{
    done(AResultado);
}

void TfrmWindowsAlert::btnSimClick()
{
    doFecharCom(Constantes::mrYes);
}

void TfrmWindowsAlert::btnNaoClick()
{
    doFecharCom(Constantes::mrNo);
}

void TfrmWindowsAlert::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The countdown starts only once the window is shown and a deadline was set.
    if (fFinalEspera.isValid())
        tmrEspera->start();
}

void TfrmWindowsAlert::tmrEsperaTimer()
{
    --fTempoEspera;
    // Closing needs both the counter at zero and the deadline passed; until then the button shows
    // the counter.
    if (fTempoEspera <= 0 && QDateTime::currentDateTime() > fFinalEspera) {
        tmrEspera->stop();
        doFecharCom(Constantes::mrOk);
    } else {
        btnSim->setText(QStringLiteral("OK ( %1 )").arg(fTempoEspera));
    }
}

// The window sees every key before the control with the focus (the message box).
bool TfrmWindowsAlert::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == lblMensagem) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Escape, S, N and Enter are kept from the message box, so it never acts on them;
            // other keys reach it.
            return FormKeyDown(key) || FormKeyPress(key) || key->key() == Qt::Key_Return ||
                   key->key() == Qt::Key_Enter;
        }
        break;
    case QEvent::KeyRelease:
        if (watched == lblMensagem)
            return FormKeyUp(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::Enter:
        // Hovering draws a button as chosen; leaving restores the style its Tag calls for.
        if (watched == btnSim || watched == btnNao)
            doEstiloBotao(static_cast<QLabel *>(watched), true);
        else if (watched == lblMensagem->viewport())
            lblMensagem->setCursorWidth(0);
        break;
    case QEvent::Leave:
        if (watched == btnSim || watched == btnNao)
            doEstiloBotao(static_cast<QLabel *>(watched), watched->property("Tag").toInt() == 1);
        break;
    case QEvent::MouseButtonPress:
        if (watched == pnlTitulo || watched == lblTitulo) {
            // Dragging by the title moves the window, as a caption bar would.
            if (windowHandle() && windowHandle()->startSystemMove())
                return true;
            fArrastando = true;
            fInicioArraste = static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - pos();
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (fArrastando && (watched == pnlTitulo || watched == lblTitulo)) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - fInicioArraste);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == pnlTitulo || watched == lblTitulo) {
            fArrastando = false;
            return true;
        }
        // A release counts as a click only when it lies inside the label that receives it, so
        // pressing and sliding off does nothing.
        const bool dentro = watched->isWidgetType() &&
                            static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && dentro && watched == btnSim) {
            btnSimClick();
            return true;
        }
        if (mouse->button() == Qt::LeftButton && dentro && watched == btnNao) {
            btnNaoClick();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmWindowsAlert::keyPressEvent(QKeyEvent *event)
{
    // Escape, S, N and Enter are handled here; anything else goes to QDialog.
    if (!FormKeyDown(event) && !FormKeyPress(event))
        QDialog::keyPressEvent(event);
}

void TfrmWindowsAlert::keyReleaseEvent(QKeyEvent *event)
{
    if (!FormKeyUp(event))
        QDialog::keyReleaseEvent(event);
}

bool TfrmWindowsAlert::FormKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    Fechar();
    return true;
}

// Letters are compared in upper case; Enter acts on the chosen button.
bool TfrmWindowsAlert::FormKeyPress(QKeyEvent *event)
{
    const QString tecla = event->text().toUpper();
    // The typed text, not the key code, decides, so S and N work in either case and on any
    // keyboard layout that types them.
    if (tecla == u"S") {
        btnSimClick();
        return true;
    }
    if (tecla == u"N") {
        btnNaoClick();
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (IsBtnSimEscolhido())
            btnSimClick();
        else if (IsBtnNaoEscolhido())
            btnNaoClick();
        // Enter is consumed even when neither button is marked as chosen.
        return true;
    }
    return false;
}

bool TfrmWindowsAlert::FormKeyUp(QKeyEvent *event)
{
    // A held key sends repeated releases; only the real one switches the choice.
    if (event->isAutoRepeat())
        return false;
    // Left moves the choice to Sim only from Não, and Right moves it to Não only from Sim.
    if (event->key() == Qt::Key_Left && IsBtnNaoEscolhido()) {
        doFocoBtnSim();
        return true;
    }
    if (event->key() == Qt::Key_Right && IsBtnSimEscolhido()) {
        doFocoBtnNao();
        return true;
    }
    return false;
}

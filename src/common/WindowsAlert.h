#pragma once

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QTextEdit;
class QTimer;

// The alert and confirmation dialog: a borderless modal band as wide as the screen, in the
// colour of the message's kind, with a title, the message and "OK" or "SIM"/"NÃO".
// Used only through the class functions; every call builds a fresh window.
// Results: 6 yes/OK, 7 no, 2 cancel (Esc or any other close), 1 closed itself after a countdown.
class TfrmWindowsAlert : public QDialog
{
    Q_OBJECT
  public:
    enum TTipoMensagem {
        tmDanger,
        tmSuccess,
        tmWarning,
        tmPrimary,
        tmInformation,
        tmQuestion,
        tmQuestionWarning,
        tmQuestionDanger,
        tmQuestionSuccess,
        tmQuestionPrimary
    };
    Q_ENUM(TTipoMensagem)

    static int doExibeDialogDanger(const QString &ATitulo, const QString &AMensagem);
    static int doExibeDialogSuccess(const QString &ATitulo, const QString &AMensagem);
    static int doExibeDialogWarning(const QString &ATitulo, const QString &AMensagem);
    static int doExibeDialogPrimary(const QString &ATitulo, const QString &AMensagem);
    static int doExibeDialogInformation(const QString &ATitulo, const QString &AMensagem);
    static int doExibeConfirmation(const QString &ATitulo, const QString &AMensagem);
    static int doExibeConfirmationWarning(const QString &ATitulo, const QString &AMensagem);
    static int doExibeConfirmationDanger(const QString &ATitulo, const QString &AMensagem);
    static int doExibeConfirmationSuccess(const QString &ATitulo, const QString &AMensagem);
    static int doExibeConfirmationPrimary(const QString &ATitulo, const QString &AMensagem);
    // AMilisegundos > 0 makes the dialog close itself after that many one-second ticks (result 1).
    static int doExibeDialog(TTipoMensagem TipoMensagem, const QString &ATitulo, const QString &AMensagem,
                             int AMilisegundos);

    static void doFocoBtnSim(); // the first button becomes the chosen one
    static void doFocoBtnNao(); // "NÃO" becomes the chosen one
    static void Fechar();       // closes the current dialog, if any, with result 2

    // The current dialog window (shown or closed), or null before the first one exists.
    static TfrmWindowsAlert *current();
    // Creates the hidden instance the program entry makes at start.
    static void doCriaInstancia();

    bool IsBtnSimEscolhido() const;
    bool IsBtnNaoEscolhido() const;
    int tempoEspera() const { return fTempoEspera; }

    // Layout controls, reachable as on a designed form.
    QFrame *pnlConteudo = nullptr;
    QFrame *pnlTitulo = nullptr;
    QLabel *lblTitulo = nullptr;
    QTextEdit *lblMensagem = nullptr;
    QFrame *pnlRodape = nullptr;
    QFrame *pnlBtnSim = nullptr;
    QFrame *pnlBtnNao = nullptr;
    QLabel *btnSim = nullptr;
    QLabel *btnNao = nullptr;
    QTimer *tmrEspera = nullptr;

    ~TfrmWindowsAlert() override;

  public slots:
    void reject() override; // closing in any other way gives 2

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    explicit TfrmWindowsAlert(QWidget *parent = nullptr);
    void doMontaLayout();
    void doAjustaLayout();
    void doConfigura(TTipoMensagem ATipo, const QString &ATitulo, const QString &AMensagem,
                     int AMilisegundos);
    int doContaLinhasMensagem() const;
    void doPosicionaBotoes();
    void doAplicaCor();
    void doEstiloBotao(QLabel *ABotao, bool ADestacado);
    void doFecharCom(int AResultado);

    void btnSimClick();
    void btnNaoClick();
    bool FormKeyDown(QKeyEvent *event);
    bool FormKeyPress(QKeyEvent *event);
    bool FormKeyUp(QKeyEvent *event);
    void tmrEsperaTimer();

    QColor fColor;
    int fTempoEspera = 0;
    QDateTime fFinalEspera;
    QPoint fInicioArraste; // pointer offset from the window's corner while dragging by the title
    bool fArrastando = false;
    QFrame *GridPanel = nullptr;

    static QPointer<TfrmWindowsAlert> s_atual;
};

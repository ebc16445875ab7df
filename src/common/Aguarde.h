#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class ActivityIndicator;

// The wait window: a borderless blue band across the middle of the screen with an animated
// indicator, the heading "por favor, aguarde ..." and a one-line message. Not modal: the UI
// keeps processing events while it is shown. One window object lives for the whole program and
// is reached only through the class operations.
class TfrmAguarde : public QWidget
{
    Q_OBJECT
  public:
    // Shows the window (or re-labels it) and returns after a short pause; stays up until Fechar.
    static void AguardeProcessamento(const QString &AMessage);
    // Shows the window, runs AProc (if any) on the calling thread, then hides the window.
    // An exception from AProc reaches the caller with the window still shown.
    static void AguardeProcessamento(const QString &AMessage, const std::function<void()> &AProc);
    // Shows the window and starts AProc on the global thread pool; the window is hidden on the
    // UI thread once AProc has ended. AProc must not touch UI objects.
    static void AguardeProcessamentoThread(const QString &AMessage, const std::function<void()> &AProc);
    // Hides the window.
    static void Fechar();
    // Keeps the UI alive for about aSegundo seconds (0: 31 short passes, enough for a repaint).
    static void SleepNoFreeze(int aSegundo);

    // The one window object, created hidden on first use (the program entry creates it at start).
    static TfrmAguarde *current();
    static void doCriaInstancia() { current(); }

    QLabel *lblTitulo = nullptr;
    QLabel *lblMensagem = nullptr;
    ActivityIndicator *ActivityIndicator1 = nullptr;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    explicit TfrmAguarde(QWidget *parent = nullptr);
    void doDefineMensagem(const QString &AMessage);
    void doExibir();
    static QPointer<TfrmAguarde> s_instancia;
};

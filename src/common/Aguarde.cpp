/*
 * Builds one borderless wait band and shows or hides it for the static helpers. The band is
 * created on first use through current() and held in a QPointer. Each AguardeProcessamento call
 * sets the message, shows and raises the band, then pumps events briefly so it paints before the
 * caller goes on. The threaded variant runs the work on the global pool and queues the hide, plus
 * any error dialog, back to the application object's thread. Fechar stops the indicator and hides
 * the band but keeps the object for reuse.
 */
#include "common/Aguarde.h"

#include "common/ActivityIndicator.h"
#include "common/Constantes.h"
#include "common/WindowsAlert.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>
#include <exception>

// A QPointer turns null if the widget is deleted, so current() builds a fresh window and Fechar
// does nothing.
QPointer<TfrmAguarde> TfrmAguarde::s_instancia;

namespace
{

constexpr int alturaJanela = 120;
const QString mensagemPadrao = QStringLiteral("Processando ...");

} // namespace

TfrmAguarde::TfrmAguarde(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAguarde"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Constantes::corInformacao);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // Three columns as laid out: only the middle one holds the indicator and the texts.
    auto *GridPanel1 = new QGridLayout(this);
    GridPanel1->setContentsMargins(0, 0, 0, 0);
    GridPanel1->setSpacing(0);
    // The stretches add up to 1000001, so the middle column gets about 45.6% of the width. On a
    // 1920-pixel screen that is roughly 876 pixels.
    GridPanel1->setColumnStretch(0, 272594);
    GridPanel1->setColumnStretch(1, 456139);
    GridPanel1->setColumnStretch(2, 271268);

    auto *meio = new QWidget(this);
    auto *linha = new QHBoxLayout(meio);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);

    auto *pnlIndicador = new QWidget(meio);
    pnlIndicador->setFixedWidth(89);
    auto *centro = new QVBoxLayout(pnlIndicador);
    centro->setContentsMargins(0, 0, 0, 0);
    ActivityIndicator1 = new ActivityIndicator(pnlIndicador);
    ActivityIndicator1->setObjectName(QStringLiteral("ActivityIndicator1"));
    ActivityIndicator1->setFixedSize(48, 48);
    ActivityIndicator1->setColor(Qt::white);
    centro->addWidget(ActivityIndicator1, 0, Qt::AlignCenter);

    auto *pnlTextos = new QWidget(meio);
    auto *textos = new QVBoxLayout(pnlTextos);
    textos->setContentsMargins(10, 1, 0, 0);
    textos->setSpacing(1);
    lblTitulo = new QLabel(QStringLiteral("por favor, aguarde ..."), pnlTextos);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(Constantes::fonteInterface(21, true));
    lblTitulo->setFixedHeight(48);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblMensagem = new QLabel(mensagemPadrao, pnlTextos);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setFont(Constantes::fonteInterface(15, false));
    lblMensagem->setAlignment(Qt::AlignCenter);
    textos->addWidget(lblTitulo);
    // Stretch 1 gives the message all the height left below the 48-pixel title.
    textos->addWidget(lblMensagem, 1);

    linha->addWidget(pnlIndicador);
    linha->addWidget(pnlTextos, 1);
    GridPanel1->addWidget(meio, 0, 1);

    // The band spans the screen from edge to edge.
    const QRect tela = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    // Without a screen the 1024x768 fallback gives a 1024x120 band.
    resize(tela.width(), alturaJanela);
}

TfrmAguarde *TfrmAguarde::current()
{
    if (!s_instancia)
        s_instancia = new TfrmAguarde(nullptr);
    return s_instancia.data();
}

void TfrmAguarde::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const QRect tela = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    // The band is centred again on every show, so it follows the current screen's geometry. For
    // example, a 1920x1080 screen at the origin with a 1920x120 band gives x 0 and y 480.
    move(tela.x() + (tela.width() - width()) / 2, tela.y() + (tela.height() - height()) / 2);
}

void TfrmAguarde::doDefineMensagem(const QString &AMessage)
{
    // An empty text brings back the default, so an earlier message never lingers into the next
    // wait.
    lblMensagem->setText(AMessage.isEmpty() ? mensagemPadrao : AMessage);
}

void TfrmAguarde::doExibir()
{
    ActivityIndicator1->setAnimate(true);
    show();
    // raise() brings the band back on top even when it is already visible.
    raise();
}

void TfrmAguarde::AguardeProcessamento(const QString &AMessage)
{
    TfrmAguarde *janela = current();
    janela->doDefineMensagem(AMessage);
    janela->doExibir();
    // 31 short event passes let the band paint before the caller starts work that blocks the UI
    // thread.
    SleepNoFreeze(0);
}

void TfrmAguarde::AguardeProcessamento(const QString &AMessage, const std::function<void()> &AProc)
{
    AguardeProcessamento(AMessage);
    if (AProc)
        AProc();
    Fechar();
}

void TfrmAguarde::AguardeProcessamentoThread(const QString &AMessage, const std::function<void()> &AProc)
{
    AguardeProcessamento(AMessage);
    // With no work to run, the band is hidden at once rather than left up with nothing to close
    // it.
    if (!AProc) {
        Fechar();
        return;
    }
    try {
        // The lambda captures AProc by value, so the work outlives the caller's reference.
        QThreadPool::globalInstance()->start([AProc] {
            QString falha;
            try {
                AProc();
            } catch (const std::exception &e) {
                falha = QString::fromUtf8(e.what());
            } catch (...) {
                falha = QStringLiteral("Erro desconhecido.");
            }
            // The window is only touched on the UI thread; a failure is shown there too.
            QMetaObject::invokeMethod(
                qApp,
                [falha] {
                    // Fechar runs first, so the band is hidden before the alert opens.
                    Fechar();
                    if (!falha.isEmpty())
                        TfrmWindowsAlert::doExibeDialogDanger(QStringLiteral("ERRO"), falha);
                },
                Qt::QueuedConnection);
        });
    } catch (...) {
        // If the pool fails to accept the task, the band is hidden before the exception
        // propagates.
        Fechar();
        throw;
    }
}

void TfrmAguarde::Fechar()
{
    // The pointer is null when no window was ever made or it has been destroyed.
    if (s_instancia) {
        s_instancia->ActivityIndicator1->setAnimate(false);
        s_instancia->hide();
    }
}

void TfrmAguarde::SleepNoFreeze(int aSegundo)
{
    if (aSegundo < 0)
        return;
    // The loop runs passos+1 times, each pass a 1 ms sleep plus event handling. With 0 that is 31
    // passes. With 2 it is 2001 passes, so at least two seconds.
    const int passos = aSegundo == 0 ? 30 : aSegundo * 1000;
    for (int i = 0; i <= passos; ++i) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

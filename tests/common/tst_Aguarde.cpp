/*
 * Exercises the single wait window TfrmAguarde through its static calls: showing and relabelling,
 * its geometry, running a procedure on the calling thread or on a background one, the alert raised
 * when background work throws, and SleepNoFreeze. Each slot reaches the window through
 * TfrmAguarde::current(), which returns the same object every time, so cleanup closes it and the
 * next slot starts with it hidden. Modal alerts are answered through whenAlertShown, which has to
 * be armed before the call that raises them.
 */
#include "WhenAlertShown.h"
#include "common/ActivityIndicator.h"
#include "common/Aguarde.h"

#include <QLabel>
#include <QScreen>
#include <QSemaphore>
#include <QTextEdit>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <stdexcept>

class TestAguarde : public QObject
{
    Q_OBJECT
  private slots:
    void cleanup();
    void showsAndRelabels();
    void bandAcrossTheScreen();
    void procOnTheCallingThread();
    void procFailureLeavesTheWindowUp();
    void procInTheBackground();
    void backgroundFailureIsShown();
    void sleepKeepsTheUiAlive();
    void screenshot();
};

void TestAguarde::cleanup()
{
    // Runs after every slot, even one that failed halfway, so no slot starts with the window up.
    TfrmAguarde::Fechar();
}

void TestAguarde::showsAndRelabels()
{
    // An empty message falls back to the default "Processando ..." text.
    TfrmAguarde::AguardeProcessamento(QString());
    TfrmAguarde *w = TfrmAguarde::current();
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->lblTitulo->text(), QStringLiteral("por favor, aguarde ..."));
    QCOMPARE(w->lblMensagem->text(), QStringLiteral("Processando ..."));
    TfrmAguarde::AguardeProcessamento(QStringLiteral("Iniciando Download ..."));
    TfrmAguarde::AguardeProcessamento(QStringLiteral("Baixando ..."));
    QCOMPARE(TfrmAguarde::current(), w); // one window for the whole program
    QVERIFY(w->isVisible());
    QCOMPARE(w->lblMensagem->text(), QStringLiteral("Baixando ..."));
    QTRY_VERIFY(w->ActivityIndicator1->frame() != 0); // animated while shown
    TfrmAguarde::Fechar();
    QVERIFY(!w->isVisible());
    // Closing also stops the indicator's animation, not only the window.
    QVERIFY(!w->ActivityIndicator1->animate());
}

void TestAguarde::bandAcrossTheScreen()
{
    TfrmAguarde::AguardeProcessamento(QStringLiteral("x"));
    TfrmAguarde *w = TfrmAguarde::current();
    const QRect screen = w->screen()->geometry();
    QCOMPARE(w->width(), screen.width());
    QCOMPARE(w->height(), 120);
    // The band is centred vertically: on a 1080-pixel screen, y is (1080 - 120) / 2 = 480.
    QCOMPARE(w->y(), (screen.height() - 120) / 2);
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w->palette().color(QPalette::Window), QColor("#2980B9"));
    QCOMPARE(w->lblTitulo->height(), 48);
    // The texts sit in the middle column, right of the 89-pixel indicator panel.
    const QPoint title = w->lblTitulo->mapTo(w, QPoint(0, 0));
    // On a 1920-pixel screen this is qRound(522.24) + 89 = 611, so the title must start at x 611
    // or further right.
    QVERIFY2(title.x() >= qRound(screen.width() * 0.272) + 89, qPrintable(QString::number(title.x())));
}

void TestAguarde::procOnTheCallingThread()
{
    bool shownWhileRunning = false;
    QThread *ranOn = nullptr;
    // The procedure runs before the call returns, so capturing locals by reference is fine here.
    TfrmAguarde::AguardeProcessamento(QStringLiteral("Gravando ..."), [&] {
        shownWhileRunning = TfrmAguarde::current()->isVisible();
        ranOn = QThread::currentThread();
    });
    QVERIFY(shownWhileRunning);
    QCOMPARE(ranOn, QThread::currentThread());
    QVERIFY(!TfrmAguarde::current()->isVisible());

    // Without a procedure: shown for the short pause, hidden again.
    bool seenDuringPause = false;
    // A zero timer fires only if the call runs the event loop during its pause, which proves the
    // window was shown then.
    QTimer::singleShot(0, [&] { seenDuringPause = TfrmAguarde::current()->isVisible(); });
    TfrmAguarde::AguardeProcessamento(QStringLiteral("Nada"), nullptr);
    QVERIFY(seenDuringPause);
    QVERIFY(!TfrmAguarde::current()->isVisible());
}

void TestAguarde::procFailureLeavesTheWindowUp()
{
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TfrmAguarde::AguardeProcessamento(QStringLiteral("x"), [] {
                                 throw std::runtime_error("falhou");
                             }));
    // The exception skips the hiding, so the caller has to close the window itself.
    QVERIFY(TfrmAguarde::current()->isVisible());
    TfrmAguarde::Fechar();
    QVERIFY(!TfrmAguarde::current()->isVisible());
}

void TestAguarde::procInTheBackground()
{
    QSemaphore release;
    std::atomic<bool> finished{false};
    // Both are written on the worker thread and read here, hence the atomics.
    std::atomic<QThread *> ranOn{nullptr};
    TfrmAguarde::AguardeProcessamentoThread(QStringLiteral("Em segundo plano ..."), [&] {
        ranOn = QThread::currentThread();
        release.acquire();
        finished = true;
    });
    // Returned at once: the work waits for the test, the window is up.
    QVERIFY(!finished);
    QVERIFY(TfrmAguarde::current()->isVisible());
    release.release();
    QTRY_VERIFY(finished);
    QVERIFY(ranOn.load() != QThread::currentThread());
    QTRY_VERIFY(!TfrmAguarde::current()->isVisible()); // hidden by the step queued to this thread

    // With no task there is nothing to wait for, and the call returns with the window hidden.
    TfrmAguarde::AguardeProcessamentoThread(QStringLiteral("Sem tarefa"), nullptr);
    QVERIFY(!TfrmAguarde::current()->isVisible());
}

void TestAguarde::backgroundFailureIsShown()
{
    QString title;
    QString message;
    bool waitWindowUp = true;
    // Armed first, because the alert runs its own event loop and blocks until the action closes
    // it.
    whenAlertShown([&](TfrmWindowsAlert *d) {
        title = d->lblTitulo->text();
        message = d->lblMensagem->toPlainText();
        waitWindowUp = TfrmAguarde::current()->isVisible();
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    TfrmAguarde::AguardeProcessamentoThread(QStringLiteral("x"),
                                            [] { throw std::runtime_error("Falha na tarefa"); });
    // QTRY waits for the failure, which comes from the worker and is shown later through the event
    // loop.
    QTRY_COMPARE(message, QStringLiteral("Falha na tarefa"));
    QCOMPARE(title, QStringLiteral("ERRO"));
    // The wait window is already hidden when the alert appears.
    QVERIFY(!waitWindowUp);
}

void TestAguarde::sleepKeepsTheUiAlive()
{
    int fired = 0;
    QTimer::singleShot(0, [&] { ++fired; });
    TfrmAguarde::SleepNoFreeze(-1); // no pass at all
    QCOMPARE(fired, 0);
    // Zero runs exactly one event pass, and that pass fires the timer queued above.
    TfrmAguarde::SleepNoFreeze(0);
    QCOMPARE(fired, 1);
}

void TestAguarde::screenshot()
{
    TfrmAguarde::AguardeProcessamento(QStringLiteral("Baixando ..."));
    // The folder comes from the build setting and may not exist yet.
    QDir().mkpath(QStringLiteral(TAGMIRA_SCREENSHOTS));
    QVERIFY(TfrmAguarde::current()->grab().save(QStringLiteral(TAGMIRA_SCREENSHOTS "/wait-window.png")));
}

QTEST_MAIN(TestAguarde)
#include "tst_Aguarde.moc"

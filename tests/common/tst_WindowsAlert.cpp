/*
 * Drives the frameless alert dialog through its static doExibe* calls and checks both how the
 * shown window looks and what value each call returns. Each test first hands whenAlertShown a
 * callback and then makes the blocking call. The callback receives the live dialog, inspects it or
 * operates it with simulated keys and mouse, and ends it with Escape, Return, a click or close().
 * The anonymous-namespace helpers turn short action names into input events and read a widget's
 * painted background. In the test data, choosing SIM gives 6, NÃO gives 7, Escape or closing gives
 * 2, and a countdown that runs out gives 1.
 */
#include "WhenAlertShown.h"
#include "common/Constantes.h"
#include "common/WindowsAlert.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

using Alert = TfrmWindowsAlert;

// Qt Test runs the private slots in declaration order, and each *_data slot feeds its rows to the
// slot of the same name without the suffix.
class TestWindowsAlert : public QObject
{
    Q_OBJECT
  private slots:
    void kinds_data();
    void kinds();
    void keyboardAndMouse_data();
    void keyboardAndMouse();
    void hoverStyles();
    void heightGrowsPerDisplayLine_data();
    void heightGrowsPerDisplayLine();
    void longMessageShowsItsStart();
    void countdownClosesWithOne();
    void answerBeforeCountdownEnds();
    void secondCallStartsFresh();
    void dragByTitle();
    void screenshots();
};

namespace
{

// Keys go to the window the way the platform delivers them: to the control with the focus.
void key(Alert *dialog, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(dialog->windowHandle(), k, modifiers);
}

// Performs one named action from a keyboardAndMouse row. An unknown name fails the current test,
// so a typo in the data cannot pass silently.
void step(Alert *dialog, const QString &action)
{
    // Capitals are sent as Shift plus the key and lower-case letters without a modifier, so the
    // S/s and N/n rows check both cases. ClickPanelEdge clicks at (2, 2) inside pnlBtnSim, which
    // lies outside the button it holds.
    if (action == u"S")
        key(dialog, Qt::Key_S, Qt::ShiftModifier);
    else if (action == u"s")
        key(dialog, Qt::Key_S);
    else if (action == u"N")
        key(dialog, Qt::Key_N, Qt::ShiftModifier);
    else if (action == u"n")
        key(dialog, Qt::Key_N);
    else if (action == u"Enter")
        key(dialog, Qt::Key_Return);
    else if (action == u"Esc")
        key(dialog, Qt::Key_Escape);
    else if (action == u"Right")
        key(dialog, Qt::Key_Right);
    else if (action == u"Left")
        key(dialog, Qt::Key_Left);
    else if (action == u"ClickSim")
        QTest::mouseClick(dialog->btnSim, Qt::LeftButton);
    else if (action == u"ClickNao")
        QTest::mouseClick(dialog->btnNao, Qt::LeftButton);
    else if (action == u"ClickPanelEdge") // the panel around the caption is not the button
        QTest::mouseClick(dialog->pnlBtnSim, Qt::LeftButton, {}, QPoint(2, 2));
    else if (action == u"x")
        key(dialog, Qt::Key_X);
    else if (action == u"ç") // non-ASCII text cannot go through keyClick
        QTest::sendKeyEvent(QTest::Click, dialog->focusWidget(), Qt::Key_unknown, QStringLiteral("ç"), {});
    else if (action == u"Close")
        dialog->close();
    else
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
}

// Reads the colour the widget actually paints with, namely its palette entry for its own
// background role, so the check follows whichever role the dialog assigned.
QColor background(QWidget *w)
{
    return w->palette().color(w->backgroundRole());
}

// Four CRLF-separated lines, the most the base height of 187 holds without a scroll bar. Tests
// append lines to this to force growth.
const QString fourLines = QStringLiteral("Linha 1\r\nLinha 2\r\nLinha 3\r\nLinha 4");

} // namespace

// One row per message kind, giving the expected fill colour, the first button's caption (OK for
// plain alerts, SIM for questions) and whether NÃO is offered. Pairs such as tmWarning and
// tmQuestionWarning share a colour.
void TestWindowsAlert::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("firstCaption");
    QTest::addColumn<bool>("question");
    QTest::newRow("danger") << int(Alert::tmDanger) << QColor("#EA2027") << "OK" << false;
    QTest::newRow("success") << int(Alert::tmSuccess) << QColor("#10AC84") << "OK" << false;
    QTest::newRow("warning") << int(Alert::tmWarning) << QColor("#CA9A1E") << "OK" << false;
    QTest::newRow("primary") << int(Alert::tmPrimary) << QColor("#730073") << "OK" << false;
    QTest::newRow("information") << int(Alert::tmInformation) << QColor("#2980B9") << "OK" << false;
    QTest::newRow("question") << int(Alert::tmQuestion) << QColor("#2980B9") << "SIM" << true;
    QTest::newRow("questionWarning") << int(Alert::tmQuestionWarning) << QColor("#CA9A1E") << "SIM" << true;
    QTest::newRow("questionDanger") << int(Alert::tmQuestionDanger) << QColor("#EA2027") << "SIM" << true;
    QTest::newRow("questionSuccess") << int(Alert::tmQuestionSuccess) << QColor("#10AC84") << "SIM" << true;
    QTest::newRow("questionPrimary") << int(Alert::tmQuestionPrimary) << QColor("#730073") << "SIM" << true;
}

// Colour, captions, buttons and placement of each kind, seen on the shown window.
void TestWindowsAlert::kinds()
{
    QFETCH(int, kind);
    QFETCH(QColor, color);
    QFETCH(QString, firstCaption);
    QFETCH(bool, question);
    whenAlertShown([&](Alert *d) {
        // The window takes the full screen width and a fixed height of 187 for a one-line message.
        // Integer division centres it vertically: on a 1080-pixel screen, (1080 − 187) / 2 = 446.
        const QRect screen = d->screen()->geometry();
        QCOMPARE(d->width(), screen.width());
        QCOMPARE(d->height(), 187);
        QCOMPARE(d->y(), (screen.height() - 187) / 2);
        QVERIFY(d->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(d->isModal());
        // The dialog and all its panels take the kind's colour. The message box's Base colour
        // matches too, so the text area does not stand out as a separate field.
        for (QWidget *w : {static_cast<QWidget *>(d), static_cast<QWidget *>(d->pnlConteudo),
                           static_cast<QWidget *>(d->pnlTitulo), static_cast<QWidget *>(d->pnlRodape),
                           static_cast<QWidget *>(d->pnlBtnSim)})
            QCOMPARE(background(w), color);
        QCOMPARE(d->lblMensagem->palette().color(QPalette::Base), color);
        QCOMPARE(d->lblTitulo->text(), QStringLiteral("TÍTULO"));
        QCOMPARE(d->lblMensagem->toPlainText(), QStringLiteral("Mensagem"));
        QCOMPARE(d->btnSim->text(), firstCaption);
        // pnlBtnNao shows only for question kinds, yet btnNao keeps its NÃO caption either way.
        QCOMPARE(d->pnlBtnNao->isVisible(), question);
        QCOMPARE(d->btnNao->text(), QStringLiteral("NÃO"));
        // The content is the middle 45 % of the width.
        QCOMPARE(d->pnlConteudo->width(), qRound(screen.width() * 0.45));
        // Buttons are 93×33 at y 3, placed from the footer's rounded centre. For a question, SIM
        // ends at middle − 10 and NÃO starts at middle + 10, leaving a 20-pixel gap on the centre.
        // A lone button spans middle − 47 to middle + 46. SIM starts bold and underlined only when
        // NÃO is also offered.
        const int middle = qRound(d->pnlRodape->width() / 2.0);
        if (question) {
            QCOMPARE(d->pnlBtnSim->geometry(), QRect(middle - 103, 3, 93, 33));
            QCOMPARE(d->pnlBtnNao->geometry(), QRect(middle + 10, 3, 93, 33));
            QVERIFY(d->btnSim->font().bold() && d->btnSim->font().underline());
            QVERIFY(!d->btnNao->font().bold());
        } else {
            QCOMPARE(d->pnlBtnSim->geometry(), QRect(middle - 47, 3, 93, 33));
            QVERIFY(!d->btnSim->font().bold());
        }
        // Escape closes every kind, which is why the call below must return 2 for all rows.
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    });
    // The last argument is 0 here. With 2, as in countdownClosesWithOne, the first button's
    // caption changes over time instead.
    QCOMPARE(Alert::doExibeDialog(Alert::TTipoMensagem(kind), QStringLiteral("TÍTULO"),
                                  QStringLiteral("Mensagem"), 0),
             2);
}

// Each row gives comma-separated actions to run in order and the value the call must return. Enter
// picks the current choice (SIM at first), Right and Left move the choice, and letters and clicks
// answer directly.
void TestWindowsAlert::keyboardAndMouse_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<int>("expected");
    const int ok = Alert::tmDanger;
    const int yesNo = Alert::tmQuestion;
    QTest::newRow("OK clicked") << ok << "ClickSim" << 6;
    QTest::newRow("Esc in one-button") << ok << "Esc" << 2;
    QTest::newRow("Esc in confirmation") << yesNo << "Esc" << 2;
    QTest::newRow("closed otherwise") << yesNo << "Close" << 2;
    QTest::newRow("Enter at once") << yesNo << "Enter" << 6;
    QTest::newRow("Right, Enter") << yesNo << "Right,Enter" << 7;
    QTest::newRow("Right, Left, Enter") << yesNo << "Right,Left,Enter" << 6;
    // Right stops at NÃO rather than wrapping back to SIM, so a second Right changes nothing.
    QTest::newRow("Right twice keeps NAO") << yesNo << "Right,Right,Enter" << 7;
    QTest::newRow("Left at once keeps SIM") << yesNo << "Left,Enter" << 6;
    QTest::newRow("S") << yesNo << "S" << 6;
    QTest::newRow("lower s") << yesNo << "s" << 6;
    QTest::newRow("N") << yesNo << "N" << 7;
    QTest::newRow("lower n") << yesNo << "n" << 7;
    QTest::newRow("NAO clicked") << yesNo << "ClickNao" << 7;
    QTest::newRow("SIM clicked after Right") << yesNo << "Right,ClickSim" << 6;
    // Letters other than S and N leave the dialog open, including one sent only as text. Esc
    // therefore still finds the dialog visible and decides the result.
    QTest::newRow("other letters do nothing") << yesNo << QStringLiteral("x,ç,Esc") << 2;
    QTest::newRow("panel edge is not the button") << yesNo << "ClickPanelEdge,Esc" << 2;
    QTest::newRow("one-button Enter") << ok << "Enter" << 6;
    // One-button kinds still answer N, and Right followed by Enter, with 7, even though pnlBtnNao
    // is hidden.
    QTest::newRow("one-button N") << ok << "n" << 7;
    QTest::newRow("one-button Right, Enter") << ok << "Right,Enter" << 7;
    QTest::newRow("one-button S") << ok << "s" << 6;
}

void TestWindowsAlert::keyboardAndMouse()
{
    QFETCH(int, kind);
    QFETCH(QString, actions);
    QFETCH(int, expected);
    QStringList done;
    // done records each action actually performed. Comparing it with the row afterwards catches a
    // callback that stopped early, because a QFAIL inside the lambda only leaves the lambda.
    whenAlertShown([&](Alert *d) {
        QVERIFY(d->lblMensagem->hasFocus()); // keys reach the window before the focused control
        for (const QString &action : actions.split(u',')) {
            // An action sent after the dialog has closed would be lost, so the row fails and names
            // the action that came too late.
            if (!d->isVisible())
                QFAIL(qPrintable(QStringLiteral("closed before ") + action));
            step(d, action);
            done << action;
        }
    });
    const int result = Alert::doExibeDialog(Alert::TTipoMensagem(kind), QStringLiteral("CONFIRMAÇÃO"),
                                            QStringLiteral("Continuar?"), 0);
    QCOMPARE(done.join(u','), actions);
    QCOMPARE(result, expected);
}

void TestWindowsAlert::hoverStyles()
{
    whenAlertShown([](Alert *d) {
        // Confirmation: "SIM" is chosen and stays marked; "NÃO" is marked only under the pointer.
        QTest::mouseMove(d->btnNao, d->btnNao->rect().center());
        // QTRY_VERIFY polls because the style changes follow the hover events that the move
        // generates, not the call itself.
        QTRY_VERIFY(d->btnNao->font().bold() && d->btnNao->font().underline());
        QTest::mouseMove(d->lblTitulo, d->lblTitulo->rect().center());
        QTRY_VERIFY(!d->btnNao->font().bold() && !d->btnNao->font().underline());
        QTest::mouseMove(d->btnSim, d->btnSim->rect().center());
        QTest::mouseMove(d->lblTitulo, d->lblTitulo->rect().center());
        // Passing over SIM and leaving it must not clear SIM's marking, while NÃO, left earlier,
        // stays plain.
        QTRY_VERIFY(!d->btnNao->font().bold());
        QVERIFY(d->btnSim->font().bold() && d->btnSim->font().underline());
        QCOMPARE(d->btnSim->cursor().shape(), Qt::PointingHandCursor);
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    });
    QCOMPARE(Alert::doExibeConfirmation(QStringLiteral("CONFIRMAÇÃO"), QStringLiteral("Excluir?")), 2);

    whenAlertShown([](Alert *d) {
        // One button: plain at first, then it stays marked once the pointer has passed over it.
        QVERIFY(!d->btnSim->font().bold());
        QTest::mouseMove(d->btnSim, d->btnSim->rect().center());
        QTRY_VERIFY(d->btnSim->font().bold());
        QTest::mouseMove(d->lblTitulo, d->lblTitulo->rect().center());
        // The wait gives any pending leave handling time to run, since QTRY cannot wait for
        // something that must not happen.
        QTest::qWait(50);
        QVERIFY(d->btnSim->font().bold() && d->btnSim->font().underline());
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    });
    QCOMPARE(Alert::doExibeDialogWarning(QStringLiteral("AVISO"), QStringLiteral("Pronto")), 2);
}

// Height starts at 187 and grows by 25 for each display line beyond four: five lines give 212, six
// give 237, and twelve give 187 + 8 × 25 = 387. A trailing CRLF adds no line, a bare LF counts
// like CRLF, and the scroll bar appears only once the box grows.
void TestWindowsAlert::heightGrowsPerDisplayLine_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("one line") << "Uma linha" << 187 << false;
    // A sentence close to the box's width must still count as a single display line.
    QTest::newRow("one line as wide as the box allows")
        << "Deseja excluir a etiqueta selecionada agora ?" << 187 << false;
    QTest::newRow("four lines") << fourLines << 187 << false;
    QTest::newRow("four lines and a last empty one") << fourLines + "\r\n" << 187 << false;
    QTest::newRow("five lines") << fourLines + "\r\nLinha 5" << 212 << true;
    QTest::newRow("six lines") << fourLines + "\r\nLinha 5\r\nLinha 6" << 237 << true;
    QTest::newRow("six lines, bare line feeds") << "1\n2\n3\n4\n5\n6" << 237 << true;
    QTest::newRow("twelve lines") << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12" << 387 << true;
}

void TestWindowsAlert::heightGrowsPerDisplayLine()
{
    QFETCH(QString, message);
    QFETCH(int, height);
    QFETCH(bool, scrollBar);
    whenAlertShown([&](Alert *d) {
        QCOMPARE(d->height(), height);
        QCOMPARE(d->lblMensagem->verticalScrollBar()->isVisible(), scrollBar);
        // Centring uses the grown height, e.g. 212 for five lines, not the base 187.
        QCOMPARE(d->y(), (d->screen()->geometry().height() - height) / 2);
        d->close();
    });
    Alert::doExibeDialogDanger(QStringLiteral("ERRO"), message);
}

// One long paragraph wraps at the box's width: its display lines count, and the text is shown
// from its first line.
void TestWindowsAlert::longMessageShowsItsStart()
{
    // Sixty appended words form one paragraph without line breaks, so any growth must come from
    // wrapping at the box's width.
    QString message = QStringLiteral("Início da mensagem.");
    for (int i = 0; i < 60; ++i)
        message += QStringLiteral(" palavra%1").arg(i);
    whenAlertShown([&](Alert *d) {
        // The exact line count depends on font and width, so the check only requires whole
        // 25-pixel steps above 187. The failure message prints the actual height.
        QVERIFY2(d->height() > 187 && (d->height() - 187) % 25 == 0,
                 qPrintable(QString::number(d->height())));
        QVERIFY(d->lblMensagem->verticalScrollBar()->isVisible());
        // A scroll value of 0, a cursor at position 0 and a zero cursor width mean the box opens
        // at its first line with no visible caret.
        QCOMPARE(d->lblMensagem->verticalScrollBar()->value(), 0);
        QCOMPARE(d->lblMensagem->textCursor().position(), 0);
        QCOMPARE(d->lblMensagem->cursorWidth(), 0);
        d->close();
    });
    Alert::doExibeDialogInformation(QStringLiteral("AVISO"), message);
}

void TestWindowsAlert::countdownClosesWithOne()
{
    QStringList captions;
    bool sawNao = false;
    whenAlertShown(
        [&](Alert *d) {
            sawNao = d->pnlBtnNao->isVisible();
            captions << d->btnSim->text();
            // The timer is parented to the dialog, so it is deleted with it. Every 20 ms it
            // compares btnSim's caption with the last one recorded.
            auto *watch = new QTimer(d);
            // Only changes are appended, so captions lists the distinct labels in the order they
            // appeared.
            connect(watch, &QTimer::timeout, d, [d, &captions] {
                if (captions.last() != d->btnSim->text())
                    captions << d->btnSim->text();
            });
            watch->start(20);
        },
        true);
    QElapsedTimer clock;
    clock.start();
    // With a countdown of 2 and no input, the caption must go from SIM to exactly "OK ( 1 )", NÃO
    // must be visible when shown, and the call must return 1.
    const int result = Alert::doExibeDialog(Alert::tmQuestion, QStringLiteral("CONFIRMAÇÃO"),
                                            QStringLiteral("Atualizar?"), 2);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(result, 1);
    QVERIFY(sawNao);
    QCOMPARE(captions, QStringList({"SIM", "OK ( 1 )"}));
    // Two one-second ticks, not two milliseconds.
    QVERIFY2(elapsed >= 1900, qPrintable(QString::number(elapsed)));
}

void TestWindowsAlert::answerBeforeCountdownEnds()
{
    // Pressing N during a 3-second countdown returns 7 rather than the countdown's result.
    whenAlertShown([](Alert *d) { QTest::keyClick(d->windowHandle(), Qt::Key_N); });
    QCOMPARE(
        Alert::doExibeDialog(Alert::tmQuestionWarning, QStringLiteral("CONFIRMAÇÃO"), QStringLiteral("?"), 3),
        7);
}

void TestWindowsAlert::secondCallStartsFresh()
{
    // QPointer becomes null when the dialog it watches is deleted, which lets the test see when
    // the first window dies.
    QPointer<Alert> first;
    whenAlertShown([&](Alert *d) {
        first = d;
        QTest::keyClick(d->windowHandle(), Qt::Key_Right);
        QVERIFY(d->IsBtnNaoEscolhido());
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    });
    QCOMPARE(Alert::doExibeConfirmationDanger(QStringLiteral("CONFIRMAÇÃO"), fourLines + "\n5\n6"), 2);
    // The first window outlives its call. After doExibe returns, it still exists with its grown
    // height of 237 and is Alert::current(). It is gone by the time the next alert is shown.
    QVERIFY(first);
    QCOMPARE(first->height(), 237);
    QCOMPARE(Alert::current(), first.data());

    whenAlertShown([&](Alert *d) {
        QVERIFY(!first); // the previous window was destroyed
        // Nothing carries over to the new window. Height, colour, caption, the hidden NÃO and the
        // SIM choice all start fresh, even though the first dialog had moved its choice to NÃO.
        QCOMPARE(d->height(), 187);
        QCOMPARE(background(d->pnlConteudo), QColor("#10AC84"));
        QCOMPARE(d->btnSim->text(), QStringLiteral("OK"));
        QVERIFY(!d->pnlBtnNao->isVisible());
        QVERIFY(d->IsBtnSimEscolhido());
        QVERIFY(!d->btnSim->font().bold());
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    QCOMPARE(Alert::doExibeDialogSuccess(QStringLiteral("AVISO"), QStringLiteral("Concluído")), 6);
}

void TestWindowsAlert::dragByTitle()
{
    QPoint before;
    QPoint after;
    whenAlertShown([&](Alert *d) {
        before = d->pos();
        // Pressing at the title's centre and moving by (30, 40) must move the whole window by
        // exactly that offset. Both positions are read inside the callback, before close.
        const QPoint grip = d->lblTitulo->rect().center();
        QTest::mousePress(d->lblTitulo, Qt::LeftButton, {}, grip);
        QTest::mouseMove(d->lblTitulo, grip + QPoint(30, 40));
        QTest::mouseRelease(d->lblTitulo, Qt::LeftButton, {}, grip + QPoint(30, 40));
        after = d->pos();
        d->close();
    });
    Alert::doExibeDialogPrimary(QStringLiteral("AVISO"), QStringLiteral("Arraste"));
    QCOMPARE(after - before, QPoint(30, 40));
}

// Grabs of one alert of each colour, for review of the looks.
void TestWindowsAlert::screenshots()
{
    struct Shot {
        Alert::TTipoMensagem kind;
        const char *file;
        const char *title;
        const char *message;
    };
    const Shot shots[] = {
        {Alert::tmDanger, "alert-danger.png", "ERRO", "Não existem registros selecionados !"},
        {Alert::tmSuccess, "alert-success.png", "AVISO", "Layouts baixados com sucesso !"},
        {Alert::tmWarning, "alert-warning.png", "ALERTA", "Selecione uma Etiqueta !"},
        {Alert::tmPrimary, "alert-primary.png", "AVISO", "Etiqueta gravada."},
        {Alert::tmInformation, "alert-information.png", "AVISO", "Nova versão disponível."},
        {Alert::tmQuestionDanger, "alert-question-danger.png", "CONFIRMAÇÃO",
         "Deseja excluir a etiqueta selecionada ?"},
        {Alert::tmDanger, "alert-six-lines.png", "ALERTA",
         "Não foi encontrado o arquivo INI na pasta:\r\n- String_Conexao.ini (Bexor)\r\n"
         "- String_Conexao.ini (Quentix)\r\n- Config.ini (Zimra)\r\nLinha cinco\r\nLinha seis"},
    };
    // TAGMIRA_SCREENSHOTS is a string literal macro naming the output folder. mkpath creates it
    // along with any missing parents.
    QDir().mkpath(QStringLiteral(TAGMIRA_SCREENSHOTS));
    for (const Shot &shot : shots) {
        whenAlertShown([&](Alert *d) {
            const QString file = QStringLiteral(TAGMIRA_SCREENSHOTS "/") + QLatin1String(shot.file);
            // grab renders the dialog into a pixmap, and a failed save fails the test.
            QVERIFY(d->grab().save(file));
            d->close();
        });
        // The result is ignored, since the callback closes each dialog as soon as it has been
        // grabbed.
        Alert::doExibeDialog(shot.kind, QString::fromUtf8(shot.title), QString::fromUtf8(shot.message), 0);
    }
}

// QTEST_MAIN creates the application object the widgets need. The .moc include supplies the
// meta-object code for this Q_OBJECT class, which is defined in a .cpp file.
QTEST_MAIN(TestWindowsAlert)
#include "tst_WindowsAlert.moc"

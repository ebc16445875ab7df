/*
 * Polls every 20 ms for a new modal TfrmWindowsAlert, records its title, its message and whether
 * TfrmAguarde::current() is visible, then presses the next queued key, or Escape once none remain.
 */
#include "AlertAnswerer.h"

#include "common/Aguarde.h"
#include "common/WindowsAlert.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

AlertAnswerer::AlertAnswerer(QList<int> keys) : keys(std::move(keys))
{
    connect(&timer, &QTimer::timeout, this, &AlertAnswerer::poll);
    timer.start(20);
}

void AlertAnswerer::poll()
{
    auto *alert = qobject_cast<TfrmWindowsAlert *>(QApplication::activeModalWidget());
    // answered keeps an alert that is still open from getting a second key.
    if (!alert || !alert->isVisible() || alert == answered)
        return;
    answered = alert;
    seen.append(
        {alert->lblTitulo->text(), alert->lblMensagem->toPlainText(), TfrmAguarde::current()->isVisible()});
    const int key = keys.isEmpty() ? int(Qt::Key_Escape) : keys.takeFirst();
    QTest::keyClick(alert, Qt::Key(key));
}

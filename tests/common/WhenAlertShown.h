#pragma once

#include "common/WindowsAlert.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

// Runs an action on the alert dialog once it is the active modal window (polled from a timer,
// because the dialog blocks the test in its own event loop until the action closes it).
// Unless told to leave it open, a dialog the action did not close (a failed check returns
// early) is closed afterwards so that the test goes on.
inline void whenAlertShown(std::function<void(TfrmWindowsAlert *)> action, bool leaveOpen = false)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, leaveOpen] {
        auto *dialog = qobject_cast<TfrmWindowsAlert *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QPointer<TfrmWindowsAlert> guard = dialog;
        action(dialog);
        if (!leaveOpen && guard && guard->isVisible())
            guard->close();
    });
    timer->start();
}

#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <functional>

// Answers the modal windows a command opens, as a user would: every 50 ms it looks for the
// active modal window and hands it to the test's handler, which reads it and closes it.
// Progress windows are left alone (they close themselves).
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::function<void(QWidget *)> handler) : m_handler(std::move(handler))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
        m_timer.start(50);
    }

    // Class names of the windows answered, in order.
    QStringList seen;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_busy || !modal || !modal->isVisible() || qobject_cast<QProgressDialog *>(modal))
            return;
        m_busy = true;  // the handler may run event loops of its own
        seen << QString::fromLatin1(modal->metaObject()->className());
        m_handler(modal);
        m_busy = false;
    }

    std::function<void(QWidget *)> m_handler;
    QTimer m_timer;
    bool m_busy = false;
};

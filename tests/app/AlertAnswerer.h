#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

// Watches for the alert dialog while a test drives the program, records what each alert
// said and answers it with a real key press (Enter by default).
class AlertAnswerer : public QObject {
    Q_OBJECT
public:
    struct Seen {
        QString title;
        QString message;
    };

    explicit AlertAnswerer(int key = Qt::Key_Return, QObject *parent = nullptr);
    const QVector<Seen> &seen() const { return m_seen; }

private:
    void poll();

    int m_key;
    QTimer m_timer;
    QVector<Seen> m_seen;
};

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Answers the alert dialogs a command shows, as a user would: it watches for the modal
// alert from a timer, notes what it says (and whether the wait window was up), and presses
// the next key of its list (after the list, Esc).
class AlertAnswerer : public QObject
{
    Q_OBJECT
  public:
    struct Seen {
        QString title;
        QString message;
        bool waitWindowShown = false;
    };

    explicit AlertAnswerer(QList<int> keys);

    QList<Seen> seen;

  private:
    void poll();

    QList<int> keys;
    QTimer timer;
    QPointer<QWidget> answered;
};

#pragma once

#include <QApplication>
#include <functional>

// The application object. Its notify() is the application-wide error handler: an
// exception escaping any event handler is shown in the danger alert and the program goes on.
class TagmiraApplication : public QApplication {
    Q_OBJECT
public:
    TagmiraApplication(int &argc, char **argv);

    // The application title, first word of the main window's caption.
    static QString title() { return QStringLiteral("Tagmira"); }

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows a failure's message the way the application-wide handler does.
    static void showError(const QString &message);

    // Runs an action and routes any exception it raises to showError. Command handlers
    // use it so that a failure never unwinds through the toolkit's own frames.
    static void guarded(const std::function<void()> &action);
};

/*
 * Sets up the application object and turns exceptions escaping event delivery or a guarded action
 * into a danger alert through showError, after which the program carries on.
 */
#include "app/TagmiraApplication.h"

#include "common/WindowsAlert.h"

#include <exception>

TagmiraApplication::TagmiraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(title());
    setApplicationDisplayName(title());
    setQuitOnLastWindowClosed(true);
}

bool TagmiraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        // After a caught exception the function falls through to return true, so the event counts
        // as handled and the event loop keeps running.
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Erro desconhecido."));
    }
    return true;
}

void TagmiraApplication::showError(const QString &message)
{
    TfrmWindowsAlert::doExibeDialogDanger(QStringLiteral("ERRO"), message);
}

void TagmiraApplication::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Erro desconhecido."));
    }
}

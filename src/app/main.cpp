#include "app/Principal.h"
#include "app/TagmiraApplication.h"
#include "app/TerminationSignals.h"
#include "common/Aguarde.h"
#include "common/WindowsAlert.h"

#include <QScreen>
#include <QSqlDatabase>

#include <cstdlib>

namespace {
// When the program is ended from inside the toolkit (the display went away, say), the
// database client's own exit handler would wait forever on a connection still open.
// Registered after the client library has loaded, this runs first and closes them.
void closeDatabasesAtExit()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::database(name, false).close();
}
}  // namespace

int main(int argc, char **argv)
{
    TagmiraApplication app(argc, argv);

    // The main window first, so it is the application's main window; then the alert and
    // wait windows, which stay hidden until used.
    TfrmPrincipal principal;
    TfrmWindowsAlert::doCriaInstancia();
    TfrmAguarde::doCriaInstancia();

    // Maximised; the geometry is set too for desktops without a window manager.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        principal.setGeometry(screen->availableGeometry());
    principal.showMaximized();

    // After the show sequence, which may have loaded the database client library.
    TerminationSignals signalsToQuit;
    std::atexit(closeDatabasesAtExit);
    return app.exec();
}

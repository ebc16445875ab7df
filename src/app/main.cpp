#include "app/Principal.h"
#include "app/TagmiraApplication.h"
#include "common/Aguarde.h"
#include "common/WindowsAlert.h"

int main(int argc, char **argv)
{
    TagmiraApplication app(argc, argv);

    // The main window first, so it is the application's main window; then the alert and
    // wait windows, which stay hidden until used.
    TfrmPrincipal principal;
    TfrmWindowsAlert::doCriaInstancia();
    TfrmAguarde::doCriaInstancia();

    principal.showMaximized();
    return app.exec();
}

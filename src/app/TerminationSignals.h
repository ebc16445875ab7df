#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into an orderly end of the event loop, so the database
// connection is closed and the windows are destroyed as on "Sair do Sistema". Database
// client libraries install handlers of their own that swallow these signals; installing
// ours afterwards puts the program back in charge of its own end.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    static void handle(int signal);

    QSocketNotifier *m_notifier = nullptr;
    static int s_pipe[2];
};

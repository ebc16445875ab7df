/*
 * Uses a self-pipe: the signal handler writes one byte to a non-blocking pipe, and a
 * QSocketNotifier on the read end runs inside the event loop, drains the pipe and calls
 * QCoreApplication::quit. The pipe is static because a signal handler cannot reach an instance.
 * The destructor restores the default handlers before closing the pipe.
 */
#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

int TerminationSignals::s_pipe[2] = {-1, -1};

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // If the pipe cannot be created, no handlers are installed and the signals keep their earlier
    // behaviour.
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [] {
        char buffer[16];
        // Reading until the non-blocking read fails empties the pipe, so several queued signals
        // lead to one quit and the notifier stops firing.
        while (::read(s_pipe[0], buffer, sizeof buffer) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = &TerminationSignals::handle;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::signal(sig, SIG_DFL);
    if (s_pipe[0] >= 0) {
        ::close(s_pipe[0]);
        ::close(s_pipe[1]);
        s_pipe[0] = s_pipe[1] = -1;
    }
}

void TerminationSignals::handle(int)
{
    // Only async-signal-safe work here: wake the event loop.
    const char byte = 1;
    // A failed write is ignored: if the pipe is full, a wake-up is already pending.
    [[maybe_unused]] auto written = ::write(s_pipe[1], &byte, 1);
}

/*
 * Downloads a server file into a local file while the user interface keeps handling events. The
 * transfer runs on a worker thread and writes through a sink, and every error is rethrown with
 * mapFailure's text. Exclusive guards one flag so that a single online command runs at a time.
 */
#include "DownloadStep.h"

#include <QEventLoop>
#include <QFile>
#include <exception>
#include <stdexcept>
#include <thread>

namespace
{

bool onlineCommandRunning = false; // touched on the user-interface thread only

// Runs work on a worker thread and keeps handling events here until it has ended;
// a failure of work is thrown again on this thread.
void runKeepingEventsAlive(const std::function<void()> &work)
{
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // The quit is queued so it runs on this thread inside loop.exec(), ending the loop even
        // when the work finished first.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The worker is joined after the loop ends, because it holds loop and failure by reference.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

QString messageOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

void DownloadStep::doDownload(const QString &ALocalFile, const QString &AServerPath,
                              const DownloadSettings &ASettings)
{
    try {
        QFile file(ALocalFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(
                QStringLiteral("%1: %2").arg(ALocalFile, file.errorString()).toStdString());

        // Returns the file's error text on a short write and an empty string on success.
        const HttpClient::Sink sink = [&file](const char *data, size_t size) -> QString {
            if (file.write(data, qint64(size)) != qint64(size))
                return QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return {};
        };
        std::exception_ptr transferFailure;
        try {
            runKeepingEventsAlive(
                [&] { HttpClient::get(ASettings.baseUrl + AServerPath, ASettings.http, sink); });
        } catch (...) {
            transferFailure = std::current_exception();
        }
        // The file is closed before any rethrow, so a failed download also releases it.
        file.close();
        if (transferFailure)
            std::rethrow_exception(transferFailure);
        // This catches write errors that only show up when closing flushes the file.
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error(
                QStringLiteral("%1: %2").arg(ALocalFile, file.errorString()).toStdString());
    } catch (const std::exception &error) {
        // Every error, this function's own file errors included, leaves with mapFailure's text; a
        // plain file error gains the "Erro: " prefix.
        throw std::runtime_error(mapFailure(messageOf(error)).toStdString());
    }
}

QString DownloadStep::mapFailure(const QString &AMessage)
{
    const QString upper = AMessage.toUpper();
    // Example: "Connection reset by peer" matches here before the time-out test, and "Timeout was
    // reached" matches the next one.
    if (upper.contains(QLatin1String("RESET BY PEER")))
        return QStringLiteral("Infelizmente nosso SERVIDOR está temporariamente indisponível");
    if (upper.contains(QLatin1String("TIMEOUT")))
        return QStringLiteral("Infelizmente o tempo de Download pode ter demorado mais que o normal");
    return QStringLiteral("Erro: ") + AMessage;
}

QString DownloadStep::busyMessage()
{
    return QStringLiteral("Já existe um download em andamento. Aguarde o término.");
}

// acquired is false when another command already holds the flag, and that instance then leaves the
// flag alone.
DownloadStep::Exclusive::Exclusive() : acquired(!onlineCommandRunning)
{
    if (acquired)
        onlineCommandRunning = true;
}

DownloadStep::Exclusive::~Exclusive()
{
    if (acquired)
        onlineCommandRunning = false;
}

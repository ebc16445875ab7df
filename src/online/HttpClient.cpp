/*
 * Performs one HTTPS GET with libcurl's multi interface on the calling thread and streams the body
 * into the caller's sink. get() loads the optional extra CA file and fills a Transfer record. The
 * header, body and SSL-context callbacks share that record through curl's user-data pointers. A
 * loop then drives curl_multi_perform, polls in steps of up to 50 ms and applies its own read
 * time-out once the TLS handshake has finished. After the loop, failures are checked in a fixed
 * order (read time-out, rejected status, sink error, curl result) and each becomes a
 * std::runtime_error with a message meant for the user.
 */
#include "HttpClient.h"

#include <QByteArrayList>
#include <cerrno>
#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <stdexcept>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// Status lines are server text shown to the user; keep them short.
constexpr int maxStatusLineLength = 200;

// Owns the certificates read from the extra CA file and frees them with X509_free. In get() it is
// declared before the curl handles, so it is destroyed only after them.
struct CaCertificates {
    std::vector<X509 *> certificates;
    ~CaCertificates()
    {
        for (X509 *certificate : certificates)
            X509_free(certificate);
    }
};

// State shared by get() and the curl callbacks for one request. Because curl holds pointers to it,
// it must outlive the transfer loop.
struct Transfer {
    const HttpClient::Sink *sink = nullptr;
    const CaCertificates *extraCas = nullptr;
    QString statusLine;
    // Parsed from the latest status line. It stays 0 until one arrives, and isSuccess treats 0 as
    // a failure.
    long statusCode = 0;
    // Set when onBody stops a non-2xx response, so get() reports the status line instead of curl's
    // generic write error.
    bool rejectedStatus = false;
    // Non-empty when the sink refused a chunk; this text becomes the thrown message.
    QString sinkError;
    // Refreshed by every header and body callback. The read time-out measures silence from this
    // point.
    Clock::time_point lastActivity = Clock::now();
};

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Only 200 through 299 count as success.
bool isSuccess(long statusCode)
{
    return statusCode >= 200 && statusCode < 300;
}

void loadCaFile(const QString &path, CaCertificates &into)
{
    // An empty path means there are no extra authorities, which is not an error.
    if (path.isEmpty())
        return;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.toLocal8Bit().constData(), "r"),
                                                  BIO_free);
    if (bio) {
        while (X509 *certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
            into.certificates.push_back(certificate);
    }
    // A file that cannot be opened, or that holds no readable certificate, fails here. A wrong
    // path therefore never falls back silently to the system bundle alone.
    if (into.certificates.empty())
        fail(QStringLiteral("Unable to read CA certificates from %1").arg(path));
}

// curl calls this once per header line, the status line included; returning the full length tells
// curl the whole line was consumed.
size_t onHeader(char *data, size_t size, size_t count, void *userData)
{
    auto *transfer = static_cast<Transfer *>(userData);
    const size_t length = size * count;
    transfer->lastActivity = Clock::now();
    // Example: "HTTP/1.1 404 Not Found\r\n" trims to "HTTP/1.1 404 Not Found", split gives
    // parts[1] = "404" and statusCode = 404, and statusLine keeps at most 200 characters.
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new response starts (there is only one, as redirects are not followed).
        transfer->statusLine = QString::fromLatin1(line.left(maxStatusLineLength));
        const QList<QByteArray> parts = line.split(' ');
        transfer->statusCode = parts.size() > 1 ? parts[1].toLong() : 0;
    }
    return length;
}

// Returning CURL_WRITEFUNC_ERROR makes curl abort with a write error. get() then replaces that
// error with the status line or the sink's text.
size_t onBody(char *data, size_t size, size_t count, void *userData)
{
    auto *transfer = static_cast<Transfer *>(userData);
    const size_t length = size * count;
    transfer->lastActivity = Clock::now();
    if (!isSuccess(transfer->statusCode)) {
        // Nothing of an error response is handed on; stop the transfer here.
        transfer->rejectedStatus = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // The sink stores the chunk; an empty answer means it accepted the chunk.
    transfer->sinkError = (*transfer->sink)(data, length);
    return transfer->sinkError.isEmpty() ? length : CURL_WRITEFUNC_ERROR;
}

// Adds the extra authorities to the ones curl already loaded from the system bundle.
CURLcode onSslContext(CURL *, void *sslContext, void *userData)
{
    auto *transfer = static_cast<Transfer *>(userData);
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    for (X509 *certificate : transfer->extraCas->certificates) {
        // A failed add is not fatal. It is cleared from OpenSSL's per-thread error queue so it
        // cannot surface in a later, unrelated OpenSSL call.
        if (X509_STORE_add_cert(store, certificate) != 1) {
            // The same authority may already be in the system bundle; that is fine.
            ERR_clear_error();
        }
    }
    return CURLE_OK;
}

// Prefers the server's own line, e.g. "HTTP/1.1 503 Service Unavailable"; without one it gives
// "HTTP error" and the parsed code.
QString statusFailure(const Transfer &transfer)
{
    if (!transfer.statusLine.isEmpty())
        return transfer.statusLine;
    return QStringLiteral("HTTP error %1").arg(transfer.statusCode);
}

struct EasyDeleter {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct HeaderListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

} // namespace

void HttpClient::get(const QString &url, const Settings &settings, const Sink &sink)
{
    static std::once_flag curlInitialised;
    // curl_global_init runs once per process, on the first get(); call_once makes concurrent first
    // callers wait until it is done.
    std::call_once(curlInitialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    // Loaded before any curl handle exists, so a bad CA file fails before any connection is
    // attempted.
    CaCertificates extraCas;
    loadCaFile(settings.extraCaFile, extraCas);

    Transfer transfer;
    transfer.sink = &sink;
    transfer.extraCas = &extraCas;

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        fail(QStringLiteral("Unable to start the HTTP client"));

    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    // release() hands the current list to curl_slist_append, and reset() takes back the head it
    // returns, so the unique_ptr always owns the list.
    headers.reset(curl_slist_append(headers.release(), QByteArray("Accept: ") + accept));
    headers.reset(curl_slist_append(headers.release(), QByteArray("Content-Type: ") + contentType));

    // curl writes its detailed message here. Zero-filling the buffer means an empty first byte
    // shows that curl left no message.
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    CURL *e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty proxy string makes curl use no proxy at all, including one set in environment
    // variables.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    // Keeps curl from using signals, which a transfer on a worker thread needs.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl require the certificate's name to match the host.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(settings.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    // The context callback is installed only when there are extra authorities; otherwise curl
    // trusts the system bundle alone.
    if (!extraCas.certificates.empty()) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, onSslContext);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &transfer);
    }

    // The multi interface lets us watch the read time-out with a fine grain: curl's own
    // low-speed limit works on a coarse average and cannot say "no data for N ms".
    curl_multi_add_handle(multi.get(), e);
    // Before the handshake, only curl's connect time-out applies; the read timer starts once this
    // becomes true.
    bool connected = false;
    bool readTimedOut = false;
    // Starts at 1 so the loop is entered; curl_multi_perform then sets it to the number of active
    // transfers, which is 0 when the transfer is finished.
    int running = 1;
    while (running) {
        const CURLMcode status = curl_multi_perform(multi.get(), &running);
        if (status != CURLM_OK)
            fail(QString::fromUtf8(curl_multi_strerror(status)));
        if (!running)
            break;
        const auto now = Clock::now();
        if (!connected) {
            curl_off_t handshakeDone = 0;
            curl_easy_getinfo(e, CURLINFO_APPCONNECT_TIME_T, &handshakeDone);
            // APPCONNECT_TIME_T stays 0 until TLS is up. The first non-zero value resets the
            // timer, so time spent waiting for the handshake does not count against the read
            // time-out.
            if (handshakeDone > 0) {
                connected = true;
                transfer.lastActivity = now;
            }
        } else if (now - transfer.lastActivity > std::chrono::milliseconds(settings.readTimeoutMs)) {
            // Example: with readTimeoutMs at 15000, 15 s after the handshake without any header or
            // body callback ends the loop even though curl has not finished.
            readTimedOut = true;
            break;
        }
        // Sleeps until socket activity or for at most 50 ms, so the time-out check runs often
        // without the loop spinning.
        curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
    }

    // Stays CURLE_OK when no DONE message exists, as after a read time-out break. That case is
    // reported first below anyway.
    CURLcode result = CURLE_OK;
    int pending = 0;
    while (CURLMsg *message = curl_multi_info_read(multi.get(), &pending)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    long osError = 0;
    // The OS error lets a connection reset be recognised even when curl's text does not say so.
    curl_easy_getinfo(e, CURLINFO_OS_ERRNO, &osError);
    curl_multi_remove_handle(multi.get(), e);

    // Order matters. The read time-out is checked first because the curl result is meaningless
    // after the break. Rejected status and sink error come next because both show up in curl only
    // as a write error.
    if (readTimedOut)
        fail(QStringLiteral("Read timeout: no data received for %1 ms").arg(settings.readTimeoutMs));
    if (transfer.rejectedStatus)
        fail(statusFailure(transfer));
    if (!transfer.sinkError.isEmpty())
        fail(transfer.sinkError);
    if (result == CURLE_OK) {
        // A finished transfer can still have a non-2xx code when the response had no body, because
        // onBody never ran.
        if (!isSuccess(transfer.statusCode))
            fail(statusFailure(transfer));
        return;
    }

    QString message =
        errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(result));
    // The prefix guarantees the word "timeout" that callers match on, and connected tells whether
    // the connect or the read phase timed out.
    if (result == CURLE_OPERATION_TIMEDOUT) {
        message =
            (connected ? QStringLiteral("Read timeout: ") : QStringLiteral("Connect timeout: ")) + message;
    } else if (osError == ECONNRESET &&
               !message.contains(QLatin1String("reset by peer"), Qt::CaseInsensitive)) {
        // Appended only when the text lacks the phrase, so "reset by peer" is always present and
        // never doubled.
        message += QStringLiteral(" (Connection reset by peer)");
    }
    fail(message);
}

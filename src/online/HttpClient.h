#pragma once

#include <QString>
#include <functional>

// A blocking HTTPS GET on top of libcurl, with the fixed request settings of the update server
// (Accept, User-Agent, Content-Type, no redirects, no proxy, certificate checked against the
// system's authorities plus an optional extra CA file).
//
// Failures throw std::runtime_error. Our own failures are worded so that callers can tell them
// apart by text: a reset by the server always says "reset by peer", a connect or read time-out
// always says "timeout". A response whose status is not 2xx fails with its status line and
// none of its body reaches the sink.
//
// get() blocks the calling thread; it is meant to run on a worker thread (see DownloadStep).
class HttpClient
{
  public:
    struct Settings {
        int connectTimeoutMs = 5000; // TCP connect and TLS handshake
        int readTimeoutMs = 15000;   // longest wait for incoming data once connected
        QString extraCaFile;         // PEM file of extra trusted authorities, may be empty
    };

    // Receives the body in chunks; returns an empty text on success or the reason it failed.
    using Sink = std::function<QString(const char *data, size_t size)>;

    static void get(const QString &url, const Settings &settings, const Sink &sink);

    static constexpr const char *accept = "text/html, */*";
    static constexpr const char *userAgent = "Mozilla/3.0 (compatible; IndyLibrary)";
    static constexpr const char *contentType = "application/x-www-form-urlencoded";
};

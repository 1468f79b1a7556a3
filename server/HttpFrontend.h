#pragma once
/// Serves a GameApi over HTTP or HTTPS, event-driven: a few I/O threads hold every connection, and the
/// requests that wait on storage run on a bounded worker pool with a deadline each, so neither idle
/// clients nor a hung database hold the others. Every limit is bounded and answered with the API's
/// error body; every request leaves one log line (never a token or a body); stop() stops accepting,
/// lets the requests in flight finish within the drain deadline, and run() then returns.

#include "server/GameApi.h"
#include "server/WebFiles.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace orbit::server {

struct HttpSettings {
    std::string host = "127.0.0.1";
    int port = 8765;      ///< 0 picks a free port
    std::string certFile; ///< HTTPS when both files are given
    std::string keyFile;
    int ioThreads = 8;                     ///< threads that hold the connections and read what never waits
    int storageThreads = 32;               ///< requests waiting on storage at once
    std::size_t storageQueue = 1024;       ///< requests queued for them beyond that
    double storageDeadlineSeconds = 5;     ///< then 503 storage_unavailable
    std::size_t maxHeaderBytes = 8 * 1024; ///< request line and headers together; 431 beyond
    std::size_t maxHeaders = 64;           ///< 431 beyond
    std::size_t maxBodyBytes = 16 * 1024;  ///< counted as the bytes arrive, chunked or not; 413 beyond
    double headDeadlineSeconds = 10;       ///< from a request's first byte to its last header
    double bodyDeadlineSeconds = 10;       ///< from the last header to the body's last byte
    double idleSeconds = 60;               ///< a kept-alive connection waiting for its next request
    double writeDeadlineSeconds = 10;      ///< for an answer to be taken by the client
    int maxRequestsPerConnection = 1000;   ///< then the answer says Connection: close
    std::size_t maxConnections = 10000;    ///< open at once; new ones beyond are closed at once
    std::size_t maxConnectionsPerAddress = 256;
    int backlog = 4096;              ///< the listen queue (the system may cap it)
    double drainSeconds = 10;        ///< after stop(), for the requests in flight
    const WebFiles* files = nullptr; ///< when set, paths the API does not take are answered from it
};

class HttpFrontend {
public:
    using LogLine = std::function<void(const std::string&)>;

    /// Throws std::runtime_error when the certificate or key cannot be loaded.
    HttpFrontend(GameApi& api, HttpSettings settings, LogLine log);
    ~HttpFrontend();
    HttpFrontend(const HttpFrontend&) = delete;
    HttpFrontend& operator=(const HttpFrontend&) = delete;

    /// Binds the address; answers the port, or throws std::runtime_error ("... address in use" when
    /// another server holds the port).
    int bind();
    /// Serves until stop() and the drain that follows; call after bind(). False when a storage call
    /// was still running at the drain deadline (the process should then exit without waiting for it).
    bool run();
    /// From any thread (the signal watcher): stop accepting, finish what is in flight.
    void stop();
    bool tls() const;
    /// True once run() accepts connections, until stop(); a stop() before then has no effect.
    bool running() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orbit::server

#pragma once
/// Serves a GameApi over HTTP or HTTPS: request bodies above a size limit are refused with 413 before
/// they are read, every request leaves one log line (never a token or a body), and stop() lets the
/// requests in flight finish before run() returns.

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
    std::size_t maxBodyBytes = 16 * 1024;
    int threads = 32;                ///< also the number of keep-alive connections served at once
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

    /// Binds the address; answers the port, or throws std::runtime_error.
    int bind();
    /// Serves until stop(); call after bind().
    void run();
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

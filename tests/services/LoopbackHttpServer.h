#pragma once
// A minimal HTTP/1.1 server on 127.0.0.1 for the HTTP client's tests and the pictures of online screens:
// canned answers by path (with its query, as requested), one thread per connection, and a "hold" path that
// keeps the connection open without answering.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orbit::test {

class LoopbackHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        bool hold = false; ///< never answer; the connection stays open until the server stops
    };

    /// Listens on a free port of 127.0.0.1 at once.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void route(const std::string& path, Route route);
    /// "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;
    /// Request lines received so far ("GET /Time.php HTTP/1.1").
    std::vector<std::string> requestLines() const;

private:
    void acceptLoop();
    void serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requestLines_;
    std::vector<std::thread> connections_; ///< accept thread only
    std::thread acceptor_;
};

} // namespace orbit::test

/*
 * Answers HTTP requests on a loopback socket from a table of canned routes. An accept thread
 * starts one thread per connection, which reads a single request, notes its first line, looks up
 * the path and then replies or holds. Routes and request lines are shared between those threads
 * and the test under one mutex. Blocking waits are cut into steps of 20 ms that check `stopping_`,
 * so the destructor can end and join the threads. Routes should be set before the client asks, as
 * an unknown path gets a 404.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace orbit::test {

namespace {

// True means that poll reported something, which can also be a hang-up, so the caller's accept or
// recv has to check its own result. False means stopping or a failed poll.
bool waitReadable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, 20);
        if (ready > 0) {
            return true;
        }
        if (ready < 0) {
            return false;
        }
    }
    return false;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) {
        throw std::runtime_error("loopback server: no socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname() below reads back which it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // The destructor does not run for a constructor that throws, so the socket is closed here by
    // hand.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("loopback server: cannot listen");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    // Joined first: the accept thread is the one that adds to `connections_`, so the loop below
    // may walk the vector once it has ended.
    acceptor_.join();
    for (std::thread& connection : connections_) {
        connection.join();
    }
    ::close(listener_);
}

void LoopbackHttpServer::route(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

void LoopbackHttpServer::acceptLoop() {
    while (waitReadable(listener_, stopping_)) {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection >= 0) {
            connections_.emplace_back([this, connection] { serve(connection); });
        }
    }
}

void LoopbackHttpServer::serve(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && waitReadable(connection, stopping_)) {
        const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    // The body is read too (as far as Content-Length says): closing with unread data would reset the
    // connection under the client before it reads the answer.
    const std::size_t headersEnd = request.find("\r\n\r\n");
    if (headersEnd != std::string::npos) {
        std::string headers = request.substr(0, headersEnd);
        // Header names are case-insensitive, so they are searched in a lowercased copy; `request`
        // keeps its case for the path.
        for (char& c : headers) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // The leading line break ties the match to the start of a header line. The 17 below is the
        // length of this search text, so strtoul starts right after the colon and skips the space.
        const std::size_t field = headers.find("\r\ncontent-length:");
        const std::size_t length =
            field == std::string::npos ? 0 : std::strtoul(headers.c_str() + field + 17, nullptr, 10);
        while (request.size() < headersEnd + 4 + length && waitReadable(connection, stopping_)) {
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    // For "GET /Time.php HTTP/1.1" the path starts at 4 and the next space is at 13, so nine
    // characters are taken: "/Time.php". A query stays part of the path.
    const std::size_t pathStart = line.find(' ') + 1;
    const std::string path = line.substr(pathStart, line.find(' ', pathStart) - pathStart);
    Route route{404, "not found", false};
    {
        // The route is copied out under the lock, so a slow or held reply does not block other
        // connections.
        std::lock_guard lock(mutex_);
        requestLines_.push_back(line);
        if (auto found = routes_.find(path); found != routes_.end()) {
            route = found->second;
        }
    }
    if (route.hold) {
        while (!stopping_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } else {
        const std::string answer =
            "HTTP/1.1 " + std::to_string(route.status) +
            " Canned\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(route.body.size()) +
            "\r\nConnection: close\r\n\r\n" + route.body;
        std::size_t sent = 0;
        while (sent < answer.size()) {
            // send() may take just part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has gone away into an error instead of a SIGPIPE that would end the process.
            const ssize_t put = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(put);
        }
    }
    ::close(connection);
}

} // namespace orbit::test

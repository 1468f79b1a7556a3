#include "RawConnection.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orbit::test {

RawConnection::RawConnection(int port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ >= 0 && connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(socket_);
        socket_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (socket_ >= 0) {
        close(socket_);
    }
}

bool RawConnection::send(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        // The kernel may take only part of the bytes, so the loop goes on from `sent`.
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process.
        const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string RawConnection::receiveUntil(const std::string& bytes, double seconds) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buffer[16384];
    // An empty string is found in any text, so it is tested apart: it means read until the close
    // or the deadline.
    while (bytes.empty() || text.find(bytes) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd wait{socket_, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        const ssize_t n = recv(socket_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::string RawConnection::receiveWaiting() {
    std::string text;
    char buffer[16384];
    for (pollfd wait{socket_, POLLIN, 0}; poll(&wait, 1, 0) > 0; wait.revents = 0) {
        const ssize_t n = recv(socket_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::string RawConnection::receiveUntilClosed(double seconds) {
    return receiveUntil({}, seconds);
}

bool RawConnection::closedWithin(double seconds) {
    receiveUntilClosed(seconds);
    return closed_;
}

std::string exchange(int port, const std::string& request) {
    RawConnection connection(port);
    connection.send(request);
    return connection.receiveUntilClosed(5);
}

int statusOf(const std::string& text) {
    if (text.size() < 12 || text.compare(0, 5, "HTTP/") != 0) {
        return 0;
    }
    // In "HTTP/1.1 404 Not Found" the code starts at index 9, and 12 characters are the least that
    // hold it; atoi stops at the space and gives 404.
    return std::atoi(text.c_str() + 9);
}

long raiseOpenFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // Read back, so that a refused raise still answers the limit in force.
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<long>(limit.rlim_cur);
}

} // namespace orbit::test

#pragma once
// A plain TCP connection to a loopback port for the tests that send what no well-behaved HTTP client
// would: broken framing, floods, requests dribbled out byte by byte.

#include <string>

namespace orbit::test {

class RawConnection {
public:
    /// Connects at once; connected() says whether it worked.
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return socket_ >= 0; }
    /// False when the server has closed or reset the connection.
    bool send(const std::string& bytes);
    /// What arrives until the server closes the connection, or until `seconds` pass.
    std::string receiveUntilClosed(double seconds);
    /// What arrives until `bytes` is in it (or the connection closes, or `seconds` pass).
    std::string receiveUntil(const std::string& bytes, double seconds);
    /// What has arrived already, without waiting.
    std::string receiveWaiting();
    /// True when the server closes the connection within `seconds` (reading and dropping what comes).
    bool closedWithin(double seconds);
    /// Whether the last receive ended because the server closed the connection.
    bool closed() const { return closed_; }

private:
    int socket_ = -1;
    bool closed_ = false;
};

/// One whole request on a new connection; the answer read until the server closes it or 5 s pass.
std::string exchange(int port, const std::string& request);

/// The status of the first answer in `text`, 0 when there is none.
int statusOf(const std::string& text);

/// Raises this process's open-file limit to the most it may have; answers the limit now.
long raiseOpenFileLimit();

} // namespace orbit::test

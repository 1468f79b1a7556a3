#pragma once
/// One blocking HTTP exchange with the game server over libcurl, for the backend client's worker thread:
/// a GET or a POST of a JSON body, with an optional bearer token. Certificates and host names are checked
/// (a CA file can be given for servers with a certificate of their own), redirects are not followed, so a
/// token never travels to another address, and an answer longer than the limit fails the exchange.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

namespace orbit {

struct ServerCall {
    std::string method = "GET";      ///< "GET" or "POST"
    std::string url;                 ///< the whole address
    std::optional<std::string> body; ///< a JSON body for POST
    std::string bearerToken;         ///< sent as "Authorization: Bearer ..." when not empty
};

struct ServerCallLimits {
    long connectSeconds = 10; ///< to reach the server
    long totalSeconds = 30;   ///< for the whole exchange, so a stuck server cannot hold the game's requests
    std::size_t maxAnswerBytes = 1u << 20; ///< a longer answer fails the exchange
    std::string caBundle;                  ///< certificate bundle file; empty: the system's
};

struct ServerReply {
    long status = 0;      ///< the HTTP status; 0 when no answer arrived
    std::string body;     ///< the answer's body
    std::string failure;  ///< why no answer arrived (connection refused, time limit, too long); else empty
    bool aborted = false; ///< the client is shutting down; nobody waits for this reply
};

/// Performs the exchange on the calling thread; `abort` set from another thread ends it within a second.
ServerReply PerformServerCall(const ServerCall& call, const ServerCallLimits& limits,
                              const std::atomic<bool>& abort);

} // namespace orbit

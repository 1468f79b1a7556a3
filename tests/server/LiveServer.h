#pragma once
// The game server on a free loopback port inside the test process, over a given storage, and a small
// HTTP client for it.

#include "server/GameApi.h"
#include "server/HttpFrontend.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace orbit::test {

struct HttpAnswer {
    int status = 0; ///< 0 when no answer came
    std::string contentType;
    std::string body;
    nlohmann::json json() const;   ///< the body as JSON, discarded when it is none
    std::string errorCode() const; ///< error.code of a JSON error body, empty otherwise
};

/// A well-made device id named for reading: 64 lowercase hex digits, the digest of the name.
std::string deviceId(std::string_view name);
/// The body of POST /v1/session for that device.
std::string sessionBody(std::string_view name);

class LiveServer {
public:
    LiveServer(server::Storage& storage, server::ApiSettings api, server::HttpSettings http = {});
    ~LiveServer();
    LiveServer(const LiveServer&) = delete;
    LiveServer& operator=(const LiveServer&) = delete;

    int port() const { return port_; }
    server::ServerClock& clock() { return clock_; }

    /// One request over a new connection; `token` empty sends no Authorization header.
    HttpAnswer request(const std::string& method, const std::string& path, const std::string& body = "",
                       const std::string& token = "") const;
    /// Starts a session for the device and answers {player id, token}.
    std::pair<std::int32_t, std::string> session(const std::string& deviceId) const;
    /// The log so far, after waiting up to a few seconds for at least `atLeast` lines: a request's line
    /// is written after its answer is sent.
    std::vector<std::string> logLines(std::size_t atLeast = 0) const;

private:
    server::ServerClock clock_;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    std::unique_ptr<server::GameApi> api_;
    std::unique_ptr<server::HttpFrontend> frontend_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace orbit::test

/*
 * Runs the game server's HTTP front end on a background thread of the test process and talks to it
 * over real loopback connections. The constructor builds the API over the given storage, binds a
 * port, starts the thread and returns once the front end reports that it is running. The
 * destructor asks it to stop and joins the thread. The log callback and logLines share log_ under
 * logMutex_, because lines are added while a test may be reading them.
 */
#include "LiveServer.h"

#include "server/Secrets.h"

#include <chrono>
#include <httplib.h>
#include <stdexcept>

namespace orbit::test {

nlohmann::json HttpAnswer::json() const {
    // Exceptions are off, so a body that does not parse gives a discarded value; is_object() is
    // false for it.
    return nlohmann::json::parse(body, nullptr, false);
}

std::string HttpAnswer::errorCode() const {
    const nlohmann::json parsed = json();
    // Reading a missing key of a const object is undefined, so each level is checked before it is
    // read.
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_object() &&
        parsed["error"].contains("code")) {
        return parsed["error"]["code"].get<std::string>();
    }
    return {};
}

std::string deviceId(std::string_view name) {
    return server::digestHex(name);
}

std::string sessionBody(std::string_view name) {
    return nlohmann::json{{"device_id", deviceId(name)}}.dump();
}

LiveServer::LiveServer(server::Storage& storage, server::ApiSettings api, server::HttpSettings http) {
    const auto record = [this](const std::string& line) {
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
    };
    api_ = std::make_unique<server::GameApi>(storage, clock_, api, record);
    // Replaces whatever port the caller's settings held; bind() then returns the one the system
    // chose.
    http.port = 0;
    frontend_ = std::make_unique<server::HttpFrontend>(*api_, http, record);
    port_ = frontend_->bind();
    thread_ = std::thread([this] { frontend_->run(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!frontend_->running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the test server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LiveServer::~LiveServer() {
    // run() must return before join() can, so the stop comes first.
    frontend_->stop();
    thread_.join();
}

HttpAnswer LiveServer::request(const std::string& method, const std::string& path, const std::string& body,
                               const std::string& token) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    httplib::Headers headers;
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = headers;
    request.body = body;
    if (!body.empty()) {
        request.set_header("Content-Type", "application/json");
    }
    const httplib::Result result = client.send(request);
    if (!result) {
        return {};
    }
    return {result->status, result->get_header_value("Content-Type"), result->body};
}

std::pair<std::int32_t, std::string> LiveServer::session(const std::string& deviceId) const {
    // sessionBody digests its argument, so the server sees the digest of what the caller passed.
    const HttpAnswer answer = request("POST", "/v1/session", sessionBody(deviceId));
    const nlohmann::json parsed = answer.json();
    if (answer.status != 200 || !parsed.is_object()) {
        throw std::runtime_error("no session for " + deviceId + ": " + answer.body);
    }
    return {parsed["player_id"].get<std::int32_t>(), parsed["token"].get<std::string>()};
}

std::vector<std::string> LiveServer::logLines(std::size_t atLeast) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (true) {
        {
            std::lock_guard lock(logMutex_);
            // After five seconds the log is returned even if it is short, so callers still check
            // its size.
            if (log_.size() >= atLeast || std::chrono::steady_clock::now() > deadline) {
                return log_;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace orbit::test

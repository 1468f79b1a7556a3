// The game server's API over any request body: every answer has a status, and every refusal a JSON body
// that names its problem ({"error": {"code": ..., "message": ...}}). The first byte picks the route, the
// second whether the request carries a live session; the rest is the body (and the top list's count).

#include "server/GameApi.h"
#include "server/ServerClock.h"
#include "server/SqliteStorage.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

using namespace orbit::server;

struct Route {
    const char* method;
    const char* path;
};

constexpr std::array<Route, 9> kRoutes{{{"POST", "/v1/session"},
                                        {"POST", "/v1/player/name"},
                                        {"POST", "/v1/leaderboards/9904/scores"},
                                        {"GET", "/v1/leaderboards/9904/top"},
                                        {"GET", "/v1/leaderboards/9904/me"},
                                        {"POST", "/v1/leaderboards/1/scores"},
                                        {"GET", "/Time.php"},
                                        {"POST", "/test/clock"},
                                        {"DELETE", "/v1/session"}}};

/// One server for the whole run, on a database file of its own, with one live session to use.
struct Server {
    Server()
        : file(std::filesystem::temp_directory_path() /
               ("orbitsling-fuzz-" + std::to_string(getpid()) + ".sqlite3")),
          storage(std::make_unique<SqliteStorage>(file)),
          api(std::make_unique<GameApi>(*storage, clock, ApiSettings{.allowTestClock = true},
                                        [](const std::string&) {})) {
        const ApiResponse session = api->handle(
            {"POST", "/v1/session", {}, "", R"({"device_id":"5f0c3a9e27d14b86a3c9e0f1d2b47a68"})"});
        token = nlohmann::json::parse(session.body).at("token").get<std::string>();
    }
    ~Server() {
        api.reset();
        storage.reset();
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(file.string() + suffix, ignored);
        }
    }
    std::filesystem::path file;
    ServerClock clock;
    std::unique_ptr<SqliteStorage> storage;
    std::unique_ptr<GameApi> api;
    std::string token;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Server server;
    if (size < 2) {
        return 0;
    }
    const Route& route = kRoutes[data[0] % kRoutes.size()];
    ApiRequest request;
    request.method = route.method;
    request.path = route.path;
    request.authorization =
        (data[1] & 1) != 0 ? "Bearer " + server.token : std::string(data[1] & 2 ? "Bearer x" : "");
    request.body.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    request.query["count"] = request.body.substr(0, 8);
    const ApiResponse answer = server.api->handle(request);
    if (answer.status < 200 || answer.status > 599) {
        std::abort();
    }
    if (answer.status >= 400) {
        const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
        if (body.is_discarded() || !body.contains("error") || !body["error"].is_object() ||
            !body["error"].contains("code") || !body["error"]["code"].is_string() ||
            !body["error"].contains("message") || !body["error"]["message"].is_string()) {
            std::abort(); // a refusal always says why
        }
    }
    return 0;
}

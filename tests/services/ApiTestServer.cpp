/*
 * Runs an httplib server on a thread of its own, while the test's thread steers and inspects it
 * through the public methods. Each request first meets a pre-routing hook, which can delay it,
 * logs it and may give a fixed reply; otherwise the matching route answers. Opening a session
 * creates the player and a token, and the name, score and own-rank routes find the player by that
 * token. One mutex guards the state shared between handlers and test, except the delay, which is
 * atomic. The routes are registered before listening starts.
 */
#include "ApiTestServer.h"

#include <algorithm>
#include <chrono>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace orbit::test {

using json = nlohmann::json;

namespace {

// Writes `{"error":{"code":...,"message":...}}`. It doesn't end the handler, so callers must
// return right after it.
void refuse(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    res.status = status;
    res.set_content(json{{"error", {{"code", code}, {"message", message}}}}.dump(), "application/json");
}

void answer(httplib::Response& res, const json& body) {
    res.status = 200;
    res.set_content(body.dump(), "application/json");
}

} // namespace

ApiTestServer::ApiTestServer() : server_(std::make_unique<httplib::Server>()) {
    routes();
    // Binding comes before the thread starts, so `port_` is set once and `url()` can read it
    // without the lock.
    port_ = server_->bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop() is called, hence the separate thread.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only ends a server that is already running, so the destructor must not call it earlier.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ApiTestServer::~ApiTestServer() {
    // Stopping must come first: join() waits for the listening call to return. Without the join,
    // destroying the running thread object would terminate the program.
    server_->stop();
    thread_.join();
}

std::string ApiTestServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void ApiTestServer::expireTokens() {
    std::lock_guard lock(mutex_);
    // The tokens stay known, so they are refused with `session_expired` and not `invalid_session`.
    // A session opened afterwards gets a token that works.
    for (auto& [token, expired] : expired_) {
        expired = true;
    }
}

void ApiTestServer::expireAlways() {
    std::lock_guard lock(mutex_);
    // Nothing resets this. Sessions can still be opened with status 200, but their tokens are
    // refused at first use.
    expireAlways_ = true;
}

void ApiTestServer::answerEverything(int status, std::string body) {
    std::lock_guard lock(mutex_);
    // A status of 0 means no fixed answer, so passing 0 brings the normal routes back.
    fixedStatus_ = status;
    fixedBody_ = std::move(body);
}

std::vector<std::string> ApiTestServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the test can read it while more requests come in.
    return requests_;
}

std::size_t ApiTestServer::count(const std::string& line) const {
    std::lock_guard lock(mutex_);
    // The whole line must match. The query isn't part of it: a request for
    // `/v1/leaderboards/9904/top?count=3` counts as `GET /v1/leaderboards/9904/top`.
    return static_cast<std::size_t>(std::count(requests_.begin(), requests_.end(), line));
}

std::vector<std::string> ApiTestServer::sessionDevices() const {
    std::lock_guard lock(mutex_);
    return sessionDevices_;
}

void ApiTestServer::answerAfter(std::chrono::milliseconds delay) {
    delayMs_ = delay.count();
}

void ApiTestServer::routes() {
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Sleeps before taking the mutex, so a slow answer holds up neither other requests nor the
        // test's own calls. A delayed request therefore enters the log only once its delay is
        // over.
        if (const auto delay = delayMs_.load(); delay > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        }
        std::lock_guard lock(mutex_);
        requests_.push_back(req.method + " " + req.path);
        if (fixedStatus_ != 0) {
            res.status = fixedStatus_;
            res.set_content(fixedBody_, "text/html");
            return httplib::Server::HandlerResponse::Handled;
        }
        // The lock ends with this hook, before the route runs; the route locks the same mutex
        // again, which isn't recursive.
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // The session's player, or a refusal written to `res` (then 0).
    auto playerOf = [this](const httplib::Request& req, httplib::Response& res) {
        const std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        // Without the exact prefix the token becomes empty, which is never a key because all
        // tokens start with `token-`, so the request ends as `invalid_session`. The caller must
        // already hold the mutex.
        const std::string token = header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : "";
        const auto found = playerByToken_.find(token);
        if (found == playerByToken_.end()) {
            refuse(res, 401, "invalid_session", "the session token is not known");
            return 0;
        }
        if (expireAlways_ || expired_[token]) {
            refuse(res, 401, "session_expired", "the session has expired; start a new one");
            return 0;
        }
        return found->second;
    };

    server_->Post("/v1/session", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object
        // test and becomes a 400.
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("device_id") || !body["device_id"].is_string()) {
            refuse(res, 400, "bad_body", "the body must be an object with a \"device_id\" text");
            return;
        }
        const std::string device = body["device_id"];
        if (device.size() < 10 || device.size() > 128) {
            refuse(res, 400, "bad_device_id", "device_id must be 10 to 128 bytes");
            return;
        }
        sessionDevices_.push_back(device);
        // The size is read before the insertion, so the first device gets id 1, and 0 stays free
        // to mean "no player". A known device keeps its id.
        auto [entry, added] =
            playerByDevice_.try_emplace(device, static_cast<int>(playerByDevice_.size()) + 1);
        Player& player = players_[entry->second];
        player.id = entry->second;
        // Every session gets a new token, also for a known device; earlier tokens go on working
        // for the same player.
        const std::string token = "token-" + std::to_string(++tokensGiven_);
        playerByToken_[token] = player.id;
        expired_[token] = false;
        answer(res, {{"player_id", player.id},
                     {"public_uid", "p" + std::to_string(player.id)},
                     {"token", token},
                     {"expires_at", 2000000000},
                     {"name", player.named ? json(player.name) : json(nullptr)}});
    });

    server_->Post("/v1/player/name", [this, playerOf](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        const int id = playerOf(req, res);
        if (id == 0) {
            return;
        }
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("name") || !body["name"].is_string()) {
            refuse(res, 400, "bad_body", "the body must be an object with a \"name\" text");
            return;
        }
        const std::string name = body["name"];
        if (name == "Badword") {
            refuse(res, 422, "banned_name", "the name 'Badword' is not allowed");
            return;
        }
        players_[id].name = name;
        players_[id].named = true;
        answer(res, {{"name", name}});
    });

    server_->Post(R"(/v1/leaderboards/(\d+)/scores)", [this, playerOf](const httplib::Request& req,
                                                                       httplib::Response& res) {
        std::lock_guard lock(mutex_);
        const int id = playerOf(req, res);
        if (id == 0) {
            return;
        }
        // The token is checked first, so a bad session gets 401 even on an unknown leaderboard.
        if (req.matches[1] != "9904") {
            refuse(res, 404, "unknown_leaderboard", "there is no leaderboard " + std::string(req.matches[1]));
            return;
        }
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("score") || !body["score"].is_number_integer()) {
            refuse(res, 400, "bad_body", "the body must hold a whole-number \"score\"");
            return;
        }
        const std::string member = body.value("member_id", "");
        if (!member.empty() && member != std::to_string(id)) {
            refuse(res, 403, "not_your_member", "scores can only be submitted for yourself");
            return;
        }
        const int score = body["score"];
        if (score < 0) {
            refuse(res, 422, "bad_score", "the score must not be negative");
            return;
        }
        Player& player = players_[id];
        // A lower score changes nothing: after 50, sending 30 still answers 50. The start value of
        // -1 lets a first score of 0 count.
        player.best = std::max(player.best, score);
        // One more than the number of players who are strictly better, so ties share a rank: bests
        // of 50, 50 and 30 give 1, 1 and 3. The top list numbers tied players one after another
        // instead.
        int rank = 1;
        for (const auto& [otherId, other] : players_) {
            rank += other.best > player.best ? 1 : 0;
        }
        answer(res, {{"member_id", std::to_string(id)}, {"score", player.best}, {"rank", rank}});
    });

    server_->Get("/Time.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("2024-05-01/10:00:00", "text/plain");
    });

    // The pointers lead into `players_`, so callers hold the mutex for as long as they use the
    // list. The stable sort keeps the map's order among equals, which puts the lower id first.
    auto ranked = [this] {
        std::vector<const Player*> list;
        for (const auto& [id, player] : players_) {
            if (player.best >= 0) {
                list.push_back(&player);
            }
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const Player* a, const Player* b) { return a->best > b->best; });
        return list;
    };

    server_->Get(R"(/v1/leaderboards/(\d+)/top)",
                 [this, ranked](const httplib::Request& req, httplib::Response& res) {
                     std::lock_guard lock(mutex_);
                     const int count = req.has_param("count") ? std::stoi(req.get_param_value("count")) : 10;
                     json entries = json::array();
                     const std::vector<const Player*> list = ranked();
                     // Comparing as int makes a zero or negative count give an empty list.
                     for (std::size_t i = 0; i < list.size() && static_cast<int>(i) < count; ++i) {
                         entries.push_back({{"rank", i + 1},
                                            {"player_id", list[i]->id},
                                            {"member_id", std::to_string(list[i]->id)},
                                            {"name", list[i]->named ? json(list[i]->name) : json(nullptr)},
                                            {"score", list[i]->best}});
                     }
                     answer(res, {{"entries", entries}});
                 });

    server_->Get(R"(/v1/leaderboards/(\d+)/me)",
                 [this, playerOf, ranked](const httplib::Request& req, httplib::Response& res) {
                     std::lock_guard lock(mutex_);
                     const int id = playerOf(req, res);
                     if (id == 0) {
                         return;
                     }
                     const std::vector<const Player*> list = ranked();
                     for (std::size_t i = 0; i < list.size(); ++i) {
                         if (list[i]->id == id) {
                             answer(res, {{"rank", i + 1}, {"score", list[i]->best}});
                             return;
                         }
                     }
                     // Reached when the player has no score yet, as `ranked` leaves such players
                     // out; real ranks start at 1.
                     answer(res, {{"rank", 0}, {"score", 0}});
                 });
}

} // namespace orbit::test

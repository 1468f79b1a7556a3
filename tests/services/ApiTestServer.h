#pragma once
// A stand-in for the game server on 127.0.0.1, speaking its HTTP API with the state kept in memory:
// guest sessions by device id, names (one banned), best scores on leaderboard 9904, the top list, the
// player's own rank and a clock that always reads 2024-05-01/10:00:00. Tests can expire every token, make the
// server refuse renewals, or answer garbage.

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace orbit::test {

class ApiTestServer {
public:
    /// Listens on a free loopback port at once.
    ApiTestServer();
    ~ApiTestServer();
    ApiTestServer(const ApiTestServer&) = delete;
    ApiTestServer& operator=(const ApiTestServer&) = delete;

    /// "http://127.0.0.1:PORT".
    std::string url() const;

    /// Every token given so far reads as expired from now on.
    void expireTokens();
    /// Every token, also the ones given from now on, reads as expired.
    void expireAlways();
    /// Every answer is `body` with `status`, whatever was asked.
    void answerEverything(int status, std::string body);
    /// Every answer from now on leaves `delay` after its request came, as from a slow server.
    void answerAfter(std::chrono::milliseconds delay);

    /// "METHOD /path" of every request so far, in order.
    std::vector<std::string> requests() const;
    /// Requests so far whose line is `line`.
    std::size_t count(const std::string& line) const;
    /// The device ids of the sessions opened so far, in order.
    std::vector<std::string> sessionDevices() const;

private:
    struct Player {
        int id = 0;
        std::string name;
        bool named = false;
        int best = -1; ///< none yet
    };

    mutable std::mutex mutex_;
    std::atomic<std::chrono::milliseconds::rep> delayMs_{0};
    std::map<std::string, int> playerByDevice_;
    std::map<int, Player> players_;
    std::map<std::string, int> playerByToken_;
    std::map<std::string, bool> expired_;
    bool expireAlways_ = false;
    int fixedStatus_ = 0;
    std::string fixedBody_;
    std::vector<std::string> requests_;
    std::vector<std::string> sessionDevices_;
    int tokensGiven_ = 0;

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;

    void routes();
};

} // namespace orbit::test

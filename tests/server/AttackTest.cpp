// The built server as an attacker on the open internet would try it, over real sockets: what each attack
// may cost and what must still hold for the players. Under the release preset these run against the
// release server.

#include "LiveServer.h"
#include "RawConnection.h"
#include "ServerProcess.h"
#include "StorageKinds.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace orbit::test {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// A player's request on a connection of its own: its status and how long the answer took.
std::pair<int, double> timedRequest(int port, const std::string& method, const std::string& path,
                                    const std::string& body = "") {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    const auto started = Clock::now();
    const auto answer =
        method == "GET" ? client.Get(path.c_str()) : client.Post(path.c_str(), body, "application/json");
    return {answer ? answer->status : 0, secondsSince(started)};
}

std::vector<std::string> withDatabase(const TempDir& dir, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--db", (dir.path() / "server.db").string()});
    return arguments;
}

TEST(ServerUnderAttack, ThousandsOfIdleSocketsDoNotDelayAPlayer) {
    const long limit = raiseOpenFileLimit();
    const int sockets = static_cast<int>(std::min<long>(3000, limit - 200));
    ASSERT_GE(sockets, 1000) << "the open-file limit (" << limit << ") is too low for this test";
    TempDir dir;
    ServerProcess server(
        withDatabase(dir, {"--max-connections", "20000", "--max-connections-per-address", "20000"}),
        dir.path());
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < sockets; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    const auto [healthStatus, healthSeconds] = timedRequest(server.port(), "GET", "/health");
    EXPECT_EQ(healthStatus, 200);
    EXPECT_LT(healthSeconds, 1.0);
    const auto [sessionStatus, sessionSeconds] =
        timedRequest(server.port(), "POST", "/v1/session", sessionBody("device-among-the-idle"));
    EXPECT_EQ(sessionStatus, 200);
    EXPECT_LT(sessionSeconds, 1.0);
    // The idle sockets are held, not dropped to make room.
    idle.front()->send("GET /Time.php HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(statusOf(idle.front()->receiveUntil("\r\n\r\n", 3)), 200);
}

TEST(ServerUnderAttack, SlowHeadersDoNotDelayAPlayerAndAreCutAtTheHeadDeadline) {
    TempDir dir;
    ServerProcess server(withDatabase(dir, {"--head-timeout", "1"}), dir.path());
    constexpr int kSlow = 100;
    std::vector<std::unique_ptr<RawConnection>> slow;
    std::vector<std::string> heard(kSlow);
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port()));
        slow.back()->send("GET /health HTTP/1.1\r\n");
    }
    const auto started = Clock::now();
    std::pair<int, double> player{0, 0};
    for (int round = 0; secondsSince(started) < 2.5; ++round) {
        for (int i = 0; i < kSlow; ++i) {
            slow[i]->send("X-Line-" + std::to_string(round) + ": y\r\n");
            heard[i] += slow[i]->receiveWaiting();
        }
        if (round == 2) {
            player = timedRequest(server.port(), "GET", "/health");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(player.first, 200);
    EXPECT_LT(player.second, 1.0);
    for (int i = 0; i < kSlow; ++i) {
        heard[i] += slow[i]->receiveUntilClosed(1);
        EXPECT_EQ(statusOf(heard[i]), 408) << heard[i];
        EXPECT_TRUE(slow[i]->closed()) << i;
    }
}

TEST(ServerUnderAttack, FloodsAndBrokenFramingAreRefusedWithinAMemoryBound) {
    TempDir dir;
    ServerProcess server(withDatabase(dir, {}), dir.path());
    // Each flood offers 64 MiB; the server holds at most a header section (8 KiB), a body (16 KiB) and a
    // read buffer per connection, so its memory must not grow by anything like what was sent.
    constexpr std::size_t kOffered = 64u << 20;
    constexpr long kGrowthBoundKib = 16 * 1024;
    const std::string chunk = "4000\r\n" + std::string(0x4000, 'a') + "\r\n";
    std::string headerLines;
    while (headerLines.size() < 64 * 1024) {
        headerLines += "X-Flood: yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\r\n";
    }
    struct Row {
        const char* what;
        std::string head;
        std::string repeated; ///< sent again and again after the head, up to kOffered bytes
        int status;
    };
    const Row rows[] = {
        {"a chunked body past the limit", "POST /v1/session HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         chunk, 413},
        {"a body of 1.5 GB by its length", "POST /v1/session HTTP/1.1\r\nContent-Length: 1500000000\r\n\r\n",
         std::string(0x10000, 'a'), 413},
        {"a header flood", "GET /health HTTP/1.1\r\n", headerLines, 431},
        {"a length and chunked together",
         "POST /v1/session HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", chunk, 400},
        {"two different lengths",
         "POST /v1/session HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
         std::string(0x10000, 'a'), 400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const long before = server.residentKib();
        RawConnection flood(server.port());
        std::string answer;
        bool open = flood.send(row.head);
        for (std::size_t sent = 0; open && statusOf(answer) == 0 && sent < kOffered;
             sent += row.repeated.size()) {
            open = flood.send(row.repeated);
            answer += flood.receiveWaiting();
        }
        answer += flood.receiveUntil("\r\n\r\n", 3);
        EXPECT_EQ(statusOf(answer), row.status) << answer.substr(0, 200);
        EXPECT_LT(server.residentKib() - before, kGrowthBoundKib);
    }
    EXPECT_EQ(timedRequest(server.port(), "GET", "/health").first, 200);
}

TEST(ServerUnderAttack, ASecondServerOnThePortEndsWithAnError) {
    TempDir dir;
    ServerProcess first(withDatabase(dir, {}), dir.path());
    ServerProcess second(
        {"--db", (dir.path() / "second.db").string(), "--port", std::to_string(first.port())}, dir.path(),
        false);
    EXPECT_EQ(second.waitForExit(10), 1);
    EXPECT_NE(second.standardError().find("address in use"), std::string::npos) << second.standardError();
    EXPECT_EQ(timedRequest(first.port(), "GET", "/health").first, 200);
}

TEST(ServerUnderAttack, SigtermUnderSlowClientsExitsWithinTheDrainDeadline) {
    TempDir dir;
    ServerProcess server(
        withDatabase(dir, {"--drain-timeout", "1", "--head-timeout", "60", "--body-timeout", "60"}),
        dir.path());
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<RawConnection>(server.port()));
        // Half are in the middle of their headers, half in the middle of a body, none will finish.
        clients.back()->send(i % 2 == 0 ? "GET /health HTTP/1.1\r\nX-Half: "
                                        : "POST /v1/session HTTP/1.1\r\nContent-Length: 50\r\n\r\n{\"dev");
    }
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<RawConnection>(server.port())); // idle, waiting to send
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto signalled = Clock::now();
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(5), 0) << server.standardError();
    EXPECT_LT(secondsSince(signalled), 2.0);
    EXPECT_NE(server.standardError().find("stopping on SIGTERM"), std::string::npos);
}

/// Holds what a storage needs to write a new player, as a database that stopped answering would.
class FrozenStorage {
public:
    FrozenStorage(StorageKind kind, const std::vector<std::string>& serverArguments) {
        const std::string& target = serverArguments.at(1);
        if (kind == StorageKind::Sqlite) {
            sqlite3_open(target.c_str(), &sqlite_);
            frozen_ = sqlite3_exec(sqlite_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        } else {
            postgres_ = PQconnectdb(target.c_str());
            PGresult* result = PQexec(postgres_, "BEGIN; LOCK TABLE players IN ACCESS EXCLUSIVE MODE");
            frozen_ = PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
    }
    ~FrozenStorage() {
        thaw();
        if (sqlite_ != nullptr) {
            sqlite3_close(sqlite_);
        }
        if (postgres_ != nullptr) {
            PQfinish(postgres_);
        }
    }
    FrozenStorage(const FrozenStorage&) = delete;
    FrozenStorage& operator=(const FrozenStorage&) = delete;
    bool frozen() const { return frozen_; }
    void thaw() {
        if (!frozen_) {
            return;
        }
        if (sqlite_ != nullptr) {
            sqlite3_exec(sqlite_, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            PQclear(PQexec(postgres_, "ROLLBACK"));
        }
        frozen_ = false;
    }

private:
    sqlite3* sqlite_ = nullptr;
    PGconn* postgres_ = nullptr;
    bool frozen_ = false;
};

class FrozenStorageTest : public ::testing::TestWithParam<StorageKind> {};

TEST_P(FrozenStorageTest, APlayerGets503WithinTheDeadlineAndTheClockStillAnswers) {
    StorageUnderTest subject(GetParam());
    if (!subject.available()) {
        GTEST_SKIP() << kNoPostgresMessage;
    }
    TempDir dir;
    std::vector<std::string> arguments = subject.serverArguments();
    arguments.insert(arguments.end(), {"--storage-deadline", "0.5"});
    ServerProcess server(arguments, dir.path());
    ASSERT_EQ(
        timedRequest(server.port(), "POST", "/v1/session", sessionBody("device-before-the-freeze")).first,
        200);

    FrozenStorage freeze(GetParam(), subject.serverArguments());
    ASSERT_TRUE(freeze.frozen());
    const auto [heldStatus, heldSeconds] =
        timedRequest(server.port(), "POST", "/v1/session", sessionBody("device-during-the-freeze"));
    EXPECT_EQ(heldStatus, 503);
    EXPECT_LT(heldSeconds, 1.5);
    const auto [timeStatus, timeSeconds] = timedRequest(server.port(), "GET", "/Time.php");
    EXPECT_EQ(timeStatus, 200);
    EXPECT_LT(timeSeconds, 0.5);

    freeze.thaw();
    int status = 0;
    for (const auto until = Clock::now() + std::chrono::seconds(10); status != 200 && Clock::now() < until;) {
        status =
            timedRequest(server.port(), "POST", "/v1/session", sessionBody("device-after-the-freeze")).first;
        if (status != 200) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_EQ(status, 200);
}

INSTANTIATE_TEST_SUITE_P(BothStorages, FrozenStorageTest,
                         ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres), storageName);

} // namespace
} // namespace orbit::test

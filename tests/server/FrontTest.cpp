// The HTTP front's own rules over raw sockets: strict framing, header and body limits, deadlines, the
// caps on requests and connections, the storage deadline, and what its log lines say.

#include "LiveServer.h"
#include "RawConnection.h"
#include "StorageKinds.h"
#include "server/ServerLog.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sqlite3.h>
#include <thread>

namespace orbit::test {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string withBody(const std::string& head, const std::string& body) {
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string chunked(const std::string& head, std::size_t chunks, std::size_t chunkBytes) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", chunkBytes);
    std::string text = head + "Transfer-Encoding: chunked\r\n\r\n";
    for (std::size_t i = 0; i < chunks; ++i) {
        text += size + std::string(chunkBytes, 'a') + "\r\n";
    }
    return text + "0\r\n\r\n";
}

std::string manyHeaders(std::size_t count) {
    std::string text = "GET /health HTTP/1.1\r\nHost: x\r\n";
    for (std::size_t i = 1; i < count; ++i) {
        text += "X-Filler-" + std::to_string(i) + ": y\r\n";
    }
    return text + "\r\n";
}

/// The device id's JSON padded to exactly `bytes`.
std::string sessionBodyOf(std::size_t bytes) {
    std::string body = R"({"device_id":")" + deviceId("device-of-padding") + R"(","pad":")";
    const std::string end = R"("})";
    body += std::string(bytes - body.size() - end.size(), 'p');
    return body + end;
}

class FrontTest : public ::testing::Test {
protected:
    static server::HttpSettings quickSettings() {
        server::HttpSettings http;
        http.headDeadlineSeconds = 2;
        http.bodyDeadlineSeconds = 2;
        http.idleSeconds = 5;
        return http;
    }
    server::ApiSettings api_;
    StorageUnderTest subject_{StorageKind::Sqlite};
};

TEST_F(FrontTest, BrokenFramingAndOversizedRequestsAreRefusedAndTheConnectionClosed) {
    LiveServer server(subject_.storage(), api_, quickSettings());
    const std::string post = "POST /v1/session HTTP/1.1\r\nHost: x\r\n";
    struct Row {
        const char* what;
        std::string request;
        int status;
        const char* code; ///< empty: any answer of that status
    };
    const Row rows[] = {
        {"two different lengths", post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400,
         "bad_request"},
        {"a length, then chunked", post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         400, "bad_request"},
        {"chunked, then a length", post + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n0\r\n\r\n",
         400, "bad_request"},
        {"a coding other than chunked", post + "Transfer-Encoding: gzip\r\n\r\nabc", 400, "bad_request"},
        {"a bare CR in a header value", "GET /health HTTP/1.1\r\nX-Note: a\rb\r\n\r\n", 400, "bad_request"},
        {"a bare CR ending the request line", "GET /health HTTP/1.1\rHost: x\r\n\r\n", 400, "bad_request"},
        {"not HTTP at all", "\x16\x03\x01\x02junk\r\n\r\n", 400, "bad_request"},
        {"one header too many", manyHeaders(65), 431, "headers_too_large"},
        {"headers over 8 KiB", "GET /health HTTP/1.1\r\nX-Long: " + std::string(9000, 'h') + "\r\n\r\n", 431,
         "headers_too_large"},
        {"a length over the body limit, no body sent", post + "Content-Length: 100000\r\n\r\n", 413,
         "body_too_large"},
        {"a chunked body over the limit", chunked(post, 40, 1024), 413, "body_too_large"},
        {"a chunked body of many tiny chunks over the limit", chunked(post, 17 * 1024, 1), 413,
         "body_too_large"},
        // At the limits: served.
        {"64 headers", manyHeaders(64), 200, ""},
        {"a body of exactly 16 KiB", withBody(post, sessionBodyOf(16 * 1024)), 200, ""},
        {"a chunked body within the limit",
         post + "Transfer-Encoding: "
                "chunked\r\n\r\n30\r\n{\"device_id\":\"0123456789abcdef0123456789abcdef\"}\r\n0\r\n\r\n",
         200, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.connected());
        connection.send(row.request);
        const std::string answer = connection.receiveUntil("\r\n\r\n", 5) + connection.receiveWaiting();
        EXPECT_EQ(statusOf(answer), row.status) << answer;
        if (*row.code != '\0') {
            EXPECT_NE(answer.find(std::string("\"code\":\"") + row.code + "\""), std::string::npos) << answer;
            EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
            EXPECT_TRUE(connection.closedWithin(3)) << "a refused request must end its connection";
        }
    }
    EXPECT_EQ(server.request("GET", "/health").status, 200);
}

TEST_F(FrontTest, ASlowHeadIsCutAtItsDeadlineAndAnIdleConnectionAtItsTimeout) {
    server::HttpSettings http = quickSettings();
    http.headDeadlineSeconds = 0.4;
    http.bodyDeadlineSeconds = 0.4;
    http.idleSeconds = 0.4;
    LiveServer server(subject_.storage(), api_, http);

    // One header line every 100 ms: each arrives well within any read timeout, the head as a whole not.
    RawConnection slowHead(server.port());
    const auto started = Clock::now();
    slowHead.send("GET /health HTTP/1.1\r\n");
    std::string answer;
    for (int line = 0; line < 30 && statusOf(answer) == 0; ++line) {
        slowHead.send("X-Line-" + std::to_string(line) + ": y\r\n");
        answer += slowHead.receiveUntil("\r\n\r\n", 0.1);
    }
    EXPECT_EQ(statusOf(answer), 408) << answer;
    EXPECT_NE(answer.find("request_timeout"), std::string::npos) << answer;
    EXPECT_LT(secondsSince(started), 1.5);

    RawConnection slowBody(server.port());
    slowBody.send("POST /v1/session HTTP/1.1\r\nContent-Length: 40\r\n\r\n{\"device_id\":");
    EXPECT_EQ(statusOf(slowBody.receiveUntil("\r\n\r\n", 3)), 408);

    // A kept-alive connection serves a second request at once, then is closed once idle.
    RawConnection idle(server.port());
    idle.send("GET /Time.php HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(statusOf(idle.receiveUntil("\r\n\r\n", 3)), 200);
    idle.receiveUntil("\r\n\r\n", 0.05); // the rest of the answer
    idle.send("GET /Time.php HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(statusOf(idle.receiveUntil("\r\n\r\n", 3)), 200);
    const auto idleFrom = Clock::now();
    EXPECT_TRUE(idle.closedWithin(3));
    EXPECT_GT(secondsSince(idleFrom), 0.3);
}

TEST_F(FrontTest, AConnectionServesAtMostTheCappedNumberOfRequests) {
    server::HttpSettings http = quickSettings();
    http.maxRequestsPerConnection = 3;
    LiveServer server(subject_.storage(), api_, http);
    RawConnection connection(server.port());
    for (int i = 1; i <= 3; ++i) {
        connection.send("GET /Time.php HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::string answer = connection.receiveUntil("\r\n\r\n", 3);
        EXPECT_EQ(statusOf(answer), 200) << i;
        EXPECT_EQ(answer.find("Connection: close") != std::string::npos, i == 3) << i << answer;
    }
    EXPECT_TRUE(connection.closedWithin(3));
}

TEST_F(FrontTest, ConnectionsOverEitherCapAreClosedAtOnce) {
    struct Caps {
        std::size_t inAll;
        std::size_t perAddress;
    };
    for (const Caps caps : {Caps{3, 100}, Caps{100, 3}}) {
        SCOPED_TRACE("caps " + std::to_string(caps.inAll) + " in all, " + std::to_string(caps.perAddress) +
                     " per address");
        server::HttpSettings http = quickSettings();
        http.maxConnections = caps.inAll;
        http.maxConnectionsPerAddress = caps.perAddress;
        LiveServer server(subject_.storage(), api_, http);
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<RawConnection>(server.port()));
        }
        // The third is served: the caps count open connections, and it is one of the three.
        held[2]->send("GET /Time.php HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(statusOf(held[2]->receiveUntil("\r\n\r\n", 3)), 200);

        RawConnection over(server.port());
        const auto started = Clock::now();
        EXPECT_TRUE(over.closedWithin(3));
        EXPECT_LT(secondsSince(started), 1.0);

        // A place freed is taken again.
        held.pop_back();
        int status = 0;
        for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
            RawConnection again(server.port());
            again.send("GET /Time.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            status = statusOf(again.receiveUntilClosed(3));
            if (status != 200) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        EXPECT_EQ(status, 200);
    }
}

/// Holds the write lock of a SQLite file, as a writer that hangs would.
class SqliteWriteLock {
public:
    explicit SqliteWriteLock(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~SqliteWriteLock() {
        release();
        sqlite3_close(db_);
    }
    SqliteWriteLock(const SqliteWriteLock&) = delete;
    SqliteWriteLock& operator=(const SqliteWriteLock&) = delete;
    bool locked() const { return locked_; }
    void release() {
        if (locked_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            locked_ = false;
        }
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

TEST_F(FrontTest, AStorageThatDoesNotAnswerGets503WithinTheDeadlineWhileTheClockAnswers) {
    server::HttpSettings http = quickSettings();
    http.storageDeadlineSeconds = 0.3;
    http.storageThreads = 1;
    http.storageQueue = 1;
    LiveServer server(subject_.storage(), api_, http);
    ASSERT_EQ(server.request("POST", "/v1/session", sessionBody("device-before-the-lock")).status, 200);

    SqliteWriteLock lock(subject_.serverArguments().at(1));
    ASSERT_TRUE(lock.locked());
    const auto started = Clock::now();
    const HttpAnswer held = server.request("POST", "/v1/session", sessionBody("device-during-the-lock"));
    EXPECT_EQ(held.status, 503);
    EXPECT_EQ(held.errorCode(), "storage_unavailable");
    EXPECT_LT(secondsSince(started), 1.5);

    // The one storage thread still waits on the lock; one request may queue behind it, the next is
    // refused at once.
    std::thread queued([&] { server.request("POST", "/v1/session", sessionBody("device-in-the-queue")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto refusedAt = Clock::now();
    EXPECT_EQ(server.request("GET", "/health").errorCode(), "storage_unavailable");
    EXPECT_LT(secondsSince(refusedAt), 0.25);

    // A top list is read beside the held write lock, on the spot: neither the lock nor the full queue of
    // storage threads holds it up.
    const auto topAt = Clock::now();
    const HttpAnswer top = server.request("GET", "/v1/leaderboards/9904/top");
    EXPECT_EQ(top.status, 200);
    EXPECT_NE(top.body.find("\"entries\""), std::string::npos) << top.body;
    EXPECT_LT(secondsSince(topAt), 0.25);

    const auto clockAt = Clock::now();
    const HttpAnswer time = server.request("GET", "/Time.php");
    EXPECT_EQ(time.status, 200);
    EXPECT_LT(secondsSince(clockAt), 0.25);
    queued.join();

    // Once the storage answers again, so does the server.
    lock.release();
    int status = 0;
    for (const auto until = Clock::now() + std::chrono::seconds(10); status != 200 && Clock::now() < until;) {
        status = server.request("POST", "/v1/session", sessionBody("device-after-the-lock")).status;
        if (status != 200) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    EXPECT_EQ(status, 200);
}

TEST_F(FrontTest, EachLogLineNamesTheClientAndTheRealDurationOnOneLine) {
    LiveServer server(subject_.storage(), api_, quickSettings());
    {
        RawConnection slow(server.port());
        const std::string body = sessionBody("device-of-a-slow-sender");
        slow.send("POST /v1/session HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\n\r\n" + body.substr(0, 4));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        slow.send(body.substr(4));
        EXPECT_EQ(statusOf(slow.receiveUntil("\r\n\r\n", 3)), 200);
    }
    // Refused by the transport before any route was found, after a long wait on this connection.
    EXPECT_EQ(statusOf(exchange(server.port(), manyHeaders(100))), 431);
    EXPECT_EQ(server.request("GET", "/no%0Asuch%0Droute").status, 404);

    const std::vector<std::string> lines = server.logLines(3);
    ASSERT_EQ(lines.size(), 3u);
    const std::regex shape(R"(^127\.0\.0\.1 (\S+) (\S+) (\d{3}) \d+B (\d+\.\d\d)ms$)");
    for (const std::string& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
        const double milliseconds = std::stod(match[4]);
        if (match[3] == "200") {
            EXPECT_GE(milliseconds, 250) << "the duration counts from the request's first byte: " << line;
            EXPECT_LT(milliseconds, 3000) << line;
        } else {
            EXPECT_LT(milliseconds, 1000) << line;
        }
    }
    // The last two requests come on connections of their own, so their lines may be written in either order.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(" GET /no?such?route 404 ") != std::string::npos;
    })) << "the route's control characters are written as '?'";
    EXPECT_EQ(server::oneLine("could not connect:\n\tserver closed the connection\r\n"),
              "could not connect:  server closed the connection");
}

} // namespace
} // namespace orbit::test

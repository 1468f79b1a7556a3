// The libcurl HTTP client against servers that stall, answer late or redirect, over HTTP and HTTPS (a
// certificate made for the test): every transfer ends within the transport's limit, a huge limit is not
// cut short, HTTPS never falls back to HTTP, and many stalled requests never take more than the pool.

#include "ServiceProbes.h"
#include "platform/services/Services.h"
#include "services/CurlHttpClient.h"
#include "services/ServerBackend.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <optional>
#include <thread>

namespace orbit::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// One cpp-httplib server (plain or TLS) on a free loopback port, with the routes the cases need.
class MisbehavingServer {
public:
    explicit MisbehavingServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        server_->Get("/Time.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("2024-05-01/12:30:00", "text/plain");
        });
        // Keeps a request open until the server is destroyed, or for 20 s at most. The time checks
        // in the tests stay well below that, so an answer within them means that the client gave
        // up by itself.
        const auto stall = [this](const httplib::Request&, httplib::Response& response) {
            const auto giveUp = Clock::now() + 20s;
            while (!released_ && Clock::now() < giveUp) {
                std::this_thread::sleep_for(5ms);
            }
            response.set_content("too late", "text/plain");
        };
        server_->Get("/stall", stall);
        // The path the game backend asks for when it lists leaderboard 9904.
        server_->Get("/v1/leaderboards/9904/top", stall);
        server_->Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(300ms);
            response.set_content("late but here", "text/plain");
        });
        server_->Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
            // The target comes from the request's `to` parameter, so one route serves each
            // combination of schemes.
            response.set_redirect(request.get_param_value("to"));
        });
        // Binding happens before the thread starts, so the port is known and url() is usable once
        // the constructor returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    ~MisbehavingServer() {
        // Set before stop(), because joining the server thread waits for handlers still running; a
        // stalled one would otherwise hold the destructor until its 20 s are over.
        released_ = true;
        server_->stop();
        thread_.join();
    }
    MisbehavingServer(const MisbehavingServer&) = delete;
    MisbehavingServer& operator=(const MisbehavingServer&) = delete;

    std::string url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::atomic<bool> released_{false};
    std::thread thread_;
};

class NetworkHardeningTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        certificates_ = std::make_unique<TempDir>();
        const std::filesystem::path& dir = certificates_->path();
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                 " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                 (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() +
                                 "' >/dev/null 2>&1";
        // The constructor loads both files into the TLS server, so nothing in this suite can work
        // without them.
        ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a test certificate";
    }
    static void TearDownTestSuite() { certificates_.reset(); }

    NetworkHardeningTest()
        : plain(std::make_unique<httplib::Server>(), "http"),
          secure(std::make_unique<httplib::SSLServer>((certificates_->path() / "cert.pem").c_str(),
                                                      (certificates_->path() / "key.pem").c_str()),
                 "https") {
        requester = &fixture.scene().createObject("Requester").addComponent<ServiceProbe>();
    }

    // Sets the certificate in whatever options are passed, so the HTTPS server is accepted. The
    // returned reference belongs to the services and lasts until another client is installed.
    CurlHttpClient& useClient(CurlHttpClient::Options options) {
        options.caBundle = (certificates_->path() / "cert.pem").string();
        auto client = std::make_unique<CurlHttpClient>(services().queue(), std::move(options));
        CurlHttpClient& used = *client;
        services().setHttp(std::move(client));
        return used;
    }
    Services& services() { return Services::of(fixture.engine()); }

    /// One GET through the client, waited for frame by frame (at most 30 s, failing then).
    std::optional<HttpResponse> fetch(const std::string& url, std::optional<double> timeout) {
        std::optional<HttpResponse> got;
        services().http().get(url, timeout, *requester, [&](const HttpResponse& r) { got = r; });
        const auto giveUp = Clock::now() + 30s;
        while (!got && Clock::now() < giveUp) {
            std::this_thread::sleep_for(1ms);
            // Answers are delivered by the engine's frames, so waiting without running them would
            // never fill `got`.
            fixture.frames(1);
        }
        EXPECT_TRUE(got.has_value()) << url << " never answered";
        return got;
    }

    static inline std::unique_ptr<TempDir> certificates_;
    // Members are destroyed in reverse order, so the engine fixture goes while both servers are
    // still up.
    MisbehavingServer plain;
    MisbehavingServer secure;
    EngineFixture fixture;
    ServiceProbe* requester = nullptr;
};

struct LimitCase {
    const char* what;
    const char* path;
    std::optional<double> limit; ///< the requester's
    double transport;            ///< the client's longest
    // Whether the server's answer is expected to arrive before the shorter of the two limits.
    bool answered;
};

TEST_F(NetworkHardeningTest, EveryTransferEndsWithinTheTransportsLimitAndAHugeLimitIsNotCutShort) {
    // The shorter limit decides: 0.3 s in the first three cases, 10 s in the last two, where the
    // answer takes 300 ms. The huge values are there for the conversion: 1e300 seconds fit no
    // integer count of milliseconds, and the largest double times 1000 is already infinite. A
    // limit that wrapped round to something tiny would cut the slow answer short.
    const LimitCase cases[] = {
        {"a stalled server, no limit of the requester's", "/stall", std::nullopt, 0.3, false},
        {"a stalled server, a limit far past the transport's", "/stall", 1e300, 0.3, false},
        {"a stalled server, the requester's shorter limit", "/stall", 0.3, 60, false},
        {"a slow answer, a huge limit", "/slow", 1e300, 10, true},
        {"a slow answer, the largest finite limit", "/slow", std::numeric_limits<double>::max(), 10, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        CurlHttpClient::Options options;
        options.transportLimitSeconds = c.transport;
        // The transport limit is an option given at construction, so each case installs a new
        // client.
        useClient(options);
        const auto started = Clock::now();
        const std::optional<HttpResponse> got = fetch(plain.url(c.path), c.limit);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->isError, !c.answered) << got->error;
        if (!c.answered) {
            // Far more than the 0.3 s limit, to allow for a busy machine, yet only half of the 20
            // s after which the stalled server would answer by itself.
            EXPECT_LT(Clock::now() - started, 10s) << "held past every limit";
        } else {
            EXPECT_EQ(got->body, "late but here");
        }
    }
}

// The two flags choose which of the servers redirects and which one is the target.
struct RedirectCase {
    const char* what;
    bool fromSecure;
    bool toSecure;
    bool followed;
};

// Both servers offer /Time.php, so the target would answer in all four cases. The HTTPS to HTTP
// case can therefore fail only because the client refuses the step, and its error text has to say
// so.
TEST_F(NetworkHardeningTest, RedirectsAreFollowedExceptFromHttpsDownToHttp) {
    const RedirectCase cases[] = {
        {"HTTPS to HTTP", true, false, false},
        {"HTTPS to HTTPS", true, true, true},
        {"HTTP to HTTPS", false, true, true},
        {"HTTP to HTTP", false, false, true},
    };
    useClient({});
    for (const RedirectCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = (c.toSecure ? secure : plain).url("/Time.php");
        const std::optional<HttpResponse> got =
            fetch((c.fromSecure ? secure : plain).url("/redirect?to=" + target), 5.0);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->isError, !c.followed) << got->error;
        if (c.followed) {
            EXPECT_EQ(got->body, "2024-05-01/12:30:00");
        } else {
            EXPECT_EQ(got->error, "refused a redirect from HTTPS to an address that is not HTTPS");
        }
    }
}

// On Linux /proc/self/task holds one entry for each thread of the process, so counting the entries
// counts the threads.
std::size_t threadsOfThisProcess() {
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST_F(NetworkHardeningTest, ManyStalledRequestsTakeNoMoreThreadsThanThePoolAndStillAllEnd) {
    CurlHttpClient::Options options;
    options.workers = 2;
    options.transportLimitSeconds = 0.2;
    CurlHttpClient& client = useClient(options);
    // Both servers have their own threads running once they have answered.
    ASSERT_TRUE(fetch(plain.url("/Time.php"), 5.0).has_value());
    ASSERT_TRUE(fetch(secure.url("/Time.php"), 5.0).has_value());
    // Taken after the warm-up requests, so the servers' threads, and any workers the client has
    // started by then, are already in the count.
    const std::size_t before = threadsOfThisProcess();
    int answers = 0;
    // Six requests on two workers at 0.2 s each need three rounds, about 0.6 s in all. Those at
    // the back can end only if the ones before them time out and free a worker.
    for (int i = 0; i < 6; ++i) {
        services().http().get(plain.url("/stall"), std::nullopt, *requester,
                              [&](const HttpResponse&) { ++answers; });
    }
    // An upper bound rather than an exact number, since workers started during the warm-up are
    // part of `before`.
    EXPECT_LE(threadsOfThisProcess(), before + options.workers);
    // Counts requests that still wait for a worker as well as those in transfer: six, although two
    // can run at a time.
    EXPECT_EQ(client.running(), 6u);
    const auto giveUp = Clock::now() + 30s;
    while (answers < 6 && Clock::now() < giveUp) {
        std::this_thread::sleep_for(5ms);
        fixture.frames(1);
    }
    EXPECT_EQ(answers, 6) << "each one timed out in its turn";
    EXPECT_EQ(client.running(), 0u);
}

TEST_F(NetworkHardeningTest, AStalledGameServerFailsTheBackendRequestAndFreesItsWorkerForTheNext) {
    ServerBackend::Options options;
    // An empty path gives the bare scheme, host and port, to which the backend adds its own path.
    options.serverUrl = plain.url("");
    options.deviceId = "device-of-the-test";
    options.limits.totalSeconds = 1;
    services().setBackend(std::make_unique<ServerBackend>(services().queue(), std::move(options)));
    std::vector<ListLeaderboardResponse> answers;
    const auto started = Clock::now();
    // Two requests are made at once. If the first kept its worker for as long as the server
    // stalls, the second could not finish within the 10 s checked below; with a limit of 1 s each,
    // both end in about 2 s even one after the other.
    for (int i = 0; i < 2; ++i) {
        services().backend().listLeaderboard(9904, 10, *requester,
                                             [&](const ListLeaderboardResponse& r) { answers.push_back(r); });
    }
    const auto giveUp = Clock::now() + 30s;
    while (answers.size() < 2 && Clock::now() < giveUp) {
        std::this_thread::sleep_for(5ms);
        fixture.frames(1);
    }
    ASSERT_EQ(answers.size(), 2u) << "a request held the worker";
    EXPECT_LT(Clock::now() - started, 10s);
    for (const ListLeaderboardResponse& answer : answers) {
        EXPECT_FALSE(answer.success);
        // The failure has to be the time limit itself, not a refused connection or an unknown
        // path.
        EXPECT_NE(answer.errorText.find("timed out"), std::string::npos) << answer.errorText;
    }
}

} // namespace
} // namespace orbit::test

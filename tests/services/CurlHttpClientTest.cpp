// The libcurl HTTP client against a loopback server: answers, failures, limits, and shutdown mid-transfer.

#include "services/CurlHttpClient.h"

#include "LoopbackHttpServer.h"
#include "ServiceProbes.h"
#include "fakes/FakeHttpClient.h"
#include "platform/services/Services.h"
#include "support/EngineFixture.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <thread>

namespace orbit::test {
namespace {

using namespace std::chrono_literals;

// Each test drives the real client against a loopback server. Answers pass through the engine's
// completion queue, so a test has to run frames before its handler can be called.
class CurlHttpClientTest : public ::testing::Test {
protected:
    CurlHttpClientTest() {
        server.route("/Time.php", {200, "2024-05-01/12:30:00", false});
        // The tests count on /hold staying unanswered: it gives the time limit something to run
        // into and keeps a transfer in flight for as long as needed.
        server.route("/hold", {200, "", true});
        server.route("/long", {200, std::string(100, 'x'), false});
        useClient({});
        requester = &fixture.scene().createObject("Requester").addComponent<ServiceProbe>();
    }

    void useClient(CurlHttpClient::Options options) {
        auto client = std::make_unique<CurlHttpClient>(services().queue(), std::move(options));
        // The raw pointer is taken before the move empties `client`. Calling this again replaces
        // the client and points `curl` at the new one.
        curl = client.get();
        services().setHttp(std::move(client));
    }
    Services& services() { return Services::of(fixture.engine()); }

    /// Runs frames until `condition` holds; gives up (failing) after a generous wall-clock bound.
    bool framesUntil(const std::function<bool()>& condition) {
        // The steady clock is not affected by changes to the system time. The condition is tested
        // before any frame runs, so one that already holds costs no frame.
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            // The pause gives the client's worker and the server time to progress instead of
            // spinning through frames.
            std::this_thread::sleep_for(1ms);
            fixture.frames(1);
        }
        return true;
    }

    /// One GET through the client, waited for frame by frame.
    std::optional<HttpResponse> fetch(const std::string& url, std::optional<double> timeout = std::nullopt) {
        std::optional<HttpResponse> got;
        int runs = 0;
        services().http().get(url, timeout, *requester, [&](const HttpResponse& r) {
            got = r;
            ++runs;
        });
        EXPECT_TRUE(framesUntil([&] { return got.has_value(); })) << url;
        // Two more frames give a wrongly repeated answer the chance to show up. The check allows
        // zero runs because a missing answer has already been reported above.
        fixture.frames(2);
        EXPECT_LE(runs, 1);
        return got;
    }

    // Members are destroyed in reverse order, so the server, declared first, outlives the engine
    // fixture.
    LoopbackHttpServer server;
    EngineFixture fixture;
    CurlHttpClient* curl = nullptr;
    ServiceProbe* requester = nullptr;
};

TEST_F(CurlHttpClientTest, AnswerIsReadAsTextAndArrivesOnlyThroughAFrame) {
    std::optional<HttpResponse> got;
    // The wait below must not run frames, so it watches the queue's size instead of using
    // framesUntil. An answer in the queue with `got` still empty shows that the worker did not
    // call the handler itself.
    services().http().get(server.url("/Time.php"), 3.0, *requester, [&](const HttpResponse& r) { got = r; });
    // The worker posts the answer, but only the game thread's frame delivers it.
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (services().queue().size() == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(got.has_value());
    fixture.frames(1);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->isError) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "2024-05-01/12:30:00");
    EXPECT_EQ(server.requestLines(), (std::vector<std::string>{"GET /Time.php HTTP/1.1"}));
}

TEST_F(CurlHttpClientTest, FailuresAreErrorResponsesThatSayWhy) {
    struct Case {
        const char* name;
        std::string url;
        std::optional<double> timeout;
        long status;
        std::string body;
        std::string errorPart;
    };
    // Status 0 stands for a transfer that got no HTTP answer; only the 404 case has a status and a
    // body. The last field is a fragment to be found in the error text, so the full wording may
    // vary.
    const Case cases[] = {
        {"error status keeps its body", server.url("/missing"), std::nullopt, 404, "not found",
         "HTTP status 404"},
        {"nobody listening", "http://127.0.0.1:1/Time.php", std::nullopt, 0, "", "127.0.0.1"},
        {"time limit", server.url("/hold"), 0.2, 0, "", "timed out"},
        {"scheme not allowed", "ftp://127.0.0.1/Time.php", std::nullopt, 0, "", "ftp"},
        {"no address", "", std::nullopt, 0, "", "URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HttpResponse> got = fetch(c.url, c.timeout);
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->isError);
        EXPECT_EQ(got->status, c.status);
        EXPECT_EQ(got->body, c.body);
        EXPECT_NE(got->error.find(c.errorPart), std::string::npos) << got->error;
    }
}

TEST_F(CurlHttpClientTest, ABadTimeLimitIsAnsweredAsAnErrorWithoutATransfer) {
    // NaN and infinity need their own cases, because a plain `limit <= 0` test is false for both
    // and would let them through.
    for (double limit :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(limit);
        std::optional<HttpResponse> got = fetch(server.url("/Time.php"), limit);
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->isError);
        EXPECT_NE(got->error.find("the time limit must be a positive number of seconds"), std::string::npos)
            << got->error;
    }
    // No request line after four fetches shows that the limit is checked before anything is sent.
    EXPECT_TRUE(server.requestLines().empty());
}

TEST_F(CurlHttpClientTest, AnAnswerLongerThanTheLimitFailsTheRequest) {
    CurlHttpClient::Options options;
    // The /long route answers with 100 bytes, well over this limit of 16.
    options.maxBodyBytes = 16;
    useClient(options);
    std::optional<HttpResponse> got = fetch(server.url("/long"));
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->isError);
    EXPECT_EQ(got->error, "the answer is longer than 16 bytes");
}

TEST_F(CurlHttpClientTest, SeveralTransfersRunAtOnceAndEachAnswersItsOwnHandler) {
    server.route("/a", {200, "alpha", false});
    server.route("/b", {200, "beta", false});
    std::string a;
    std::string b;
    int held = 0;
    // The held request goes first, so a client that handled one transfer at a time would never
    // reach /a and /b while it waits.
    services().http().get(server.url("/hold"), 30.0, *requester, [&](const HttpResponse&) { ++held; });
    services().http().get(server.url("/a"), std::nullopt, *requester,
                          [&](const HttpResponse& r) { a = r.body; });
    services().http().get(server.url("/b"), std::nullopt, *requester,
                          [&](const HttpResponse& r) { b = r.body; });
    ASSERT_TRUE(framesUntil([&] { return !a.empty() && !b.empty(); })); // not stuck behind the held one
    EXPECT_EQ(a, "alpha");
    EXPECT_EQ(b, "beta");
    EXPECT_EQ(held, 0);
    // The one transfer still running is the held request.
    EXPECT_EQ(curl->running(), 1u);
}

TEST_F(CurlHttpClientTest, ARequesterRemovedDuringTheTransferGetsNoAnswer) {
    int runs = 0;
    services().http().get(server.url("/Time.php"), std::nullopt, *requester,
                          [&](const HttpResponse&) { ++runs; });
    // The requester goes before any frame has run, so its handler cannot have been called yet. The
    // pointer must not be used after this.
    fixture.scene().destroyNow(*requester);
    ASSERT_TRUE(framesUntil([&] { return curl->running() == 0; }));
    fixture.frames(2);
    EXPECT_EQ(runs, 0);
    // An empty queue shows that the answer was dropped, not left waiting for a later frame.
    EXPECT_EQ(services().queue().size(), 0u);
}

TEST_F(CurlHttpClientTest, ReplacingTheClientAbortsTransfersInFlightAndTheirHandlersNeverRun) {
    int runs = 0;
    services().http().get(server.url("/hold"), std::nullopt, *requester,
                          [&](const HttpResponse&) { ++runs; });
    // Without this wait the client could be replaced before its transfer had reached the server,
    // and the abort would go untested.
    ASSERT_TRUE(framesUntil([&] { return !server.requestLines().empty(); })); // the transfer is under way
    // No time limit was given and /hold does not answer, so a client that waited for its transfers
    // on shutdown would hang here. The new client shares the queue, and the frames that follow
    // would deliver any answer left in it.
    services().setHttp(std::make_unique<FakeHttpClient>(services().queue())); // must not wait for the server
    fixture.frames(2);
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace orbit::test

/*
 * Runs HTTP exchanges through the browser's fetch without blocking: start puts the request into an
 * Exchange on the heap, and finish takes it back, builds the reply and calls the handler. Success
 * and error both end in finish, which tells them apart by status and size. A flag shared with the
 * exchanges is cleared by the destructor, so later replies are dropped without calling their
 * handlers.
 */
#include "services/web/FetchExchange.h"

#include "services/NoAnswerReason.h"

#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <vector>

extern "C" int orbit_fetch_online();

namespace orbit::web {

namespace {

/// One exchange in flight: the texts the browser reads while it runs, and where its reply goes.
struct Exchange {
    // Shared ownership keeps the flag readable after the FetchExchanges object is gone.
    std::shared_ptr<bool> alive;
    FetchRequest request;
    FetchExchanges::Done done;
    // `headers` points into this text, so it must not change once the list is filled.
    std::string authorization;
    std::vector<const char*> headers;
    double startedAt = 0;
};

void finish(emscripten_fetch_t* fetch) {
    std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(fetch->userData));
    FetchReply reply;
    reply.status = fetch->status;
    if (fetch->status == 0) {
        const double elapsed = (emscripten_get_now() - exchange->startedAt) / 1000.0;
        reply.failure = NoAnswerReason(elapsed, exchange->request.limitSeconds, orbit_fetch_online() != 0);
    } else if (fetch->numBytes > exchange->request.maxAnswerBytes) {
        // The status is kept, but the body stays empty.
        reply.failure =
            "the answer is longer than " + std::to_string(exchange->request.maxAnswerBytes) + " bytes";
    } else if (fetch->data != nullptr) {
        reply.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    // Closing releases the fetch's data, so the body has to be copied before this.
    emscripten_fetch_close(fetch);
    if (*exchange->alive) {
        exchange->done(std::move(reply));
    }
}

} // namespace

FetchExchanges::FetchExchanges() : alive_(std::make_shared<bool>(true)) {}

FetchExchanges::~FetchExchanges() {
    *alive_ = false;
}

void FetchExchanges::start(FetchRequest request, Done done) {
    auto exchange = std::make_unique<Exchange>();
    exchange->alive = alive_;
    exchange->request = std::move(request);
    exchange->done = std::move(done);
    // Refers to the copy inside the exchange, which stays in place on the heap, so pointers taken
    // from it below outlast this function.
    const FetchRequest& r = exchange->request;
    if (!r.bearerToken.empty()) {
        exchange->authorization = "Bearer " + r.bearerToken;
        exchange->headers.insert(exchange->headers.end(), {"Authorization", exchange->authorization.c_str()});
    }
    if (r.method == "POST") {
        exchange->headers.insert(exchange->headers.end(), {"Content-Type", "application/json"});
    }
    // The list alternates names and values, and the null marks its end.
    exchange->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The initialiser has zeroed the field, so copying at most one byte less than its size leaves
    // a closing zero.
    std::strncpy(attr.requestMethod, r.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(r.limitSeconds * 1000.0);
    attr.requestHeaders = exchange->headers.data();
    if (r.method == "POST") {
        // Only the pointer is handed over, so the text has to live until finish runs.
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    attr.onsuccess = finish;
    attr.onerror = finish;
    exchange->startedAt = emscripten_get_now();
    // The exchange belongs to the browser's request until its reply arrives (finish takes it back).
    Exchange* inFlight = exchange.release();
    attr.userData = inFlight;
    emscripten_fetch(&attr, inFlight->request.url.c_str());
}

} // namespace orbit::web

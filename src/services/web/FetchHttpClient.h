#pragma once
/// The HTTP client in the browser, over the page's fetch: the same contract and time limits as the
/// desktop's client over libcurl (the requester's limit, never longer than the transport's own, which also
/// covers a request that gives none), answers posted to the completion queue for a later frame.
/// Destroying the client drops the answers of transfers still running.

#include "platform/services/HttpClient.h"
#include "services/web/FetchExchange.h"

#include <cstddef>

namespace orbit {
class CompletionQueue;
}

namespace orbit::web {

class FetchHttpClient final : public HttpClient {
public:
    struct Options {
        std::size_t maxBodyBytes = 4u << 20; ///< a longer answer fails the request instead of filling memory
        double transportLimitSeconds = 60;   ///< the longest any transfer may take, whatever was asked
    };

    /// Answers are posted to `queue`, which must outlive the client.
    explicit FetchHttpClient(CompletionQueue& queue) : FetchHttpClient(queue, Options{}) {}
    FetchHttpClient(CompletionQueue& queue, Options options) : queue_(queue), options_(options) {}

    void get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester, Done done) override;

private:
    CompletionQueue& queue_;
    const Options options_;
    FetchExchanges exchanges_;
};

} // namespace orbit::web

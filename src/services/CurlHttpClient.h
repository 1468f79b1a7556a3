#pragma once
/// The HTTP client over libcurl. GETs run on a small pool of worker threads,
/// started as they are needed; requests beyond the pool wait their turn, so a
/// server that stalls can hold a few threads for a while but never make more.
/// Certificates and host names are checked, redirects are followed over HTTP
/// and HTTPS only and never from HTTPS down to HTTP, and every transfer has a
/// time limit: the requester's, but never longer than the transport's own
/// (which also covers a request that gives none). The answer is posted to the
/// completion queue and so reaches the game at the start of a later frame.
///
/// Destroying the client aborts the transfers still running, drops the ones
/// still waiting and joins the workers; their handlers never run.

#include "platform/services/HttpClient.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orbit {

class CompletionQueue;

class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        std::size_t maxBodyBytes = 4u << 20;  ///< a longer answer fails the request instead of filling memory
        std::string caBundle;                 ///< certificate bundle file; empty: the system's
        std::string userAgent = "Orbitsling"; ///< sent as the User-Agent header
        double transportLimitSeconds = 60;    ///< the longest any transfer may take, whatever was asked
        double connectLimitSeconds = 10;      ///< to reach the server, within the transfer's limit
        std::size_t workers = 4;              ///< transfers that run at once
    };

    /// Answers are posted to `queue`, which must outlive the client.
    explicit CurlHttpClient(CompletionQueue& queue) : CurlHttpClient(queue, Options{}) {}
    CurlHttpClient(CompletionQueue& queue, Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester, Done done) override;

    /// Transfers asked for and not yet finished, waiting ones included.
    std::size_t running();

private:
    struct Job;

    void workLoop();
    /// The transfer's answer; none when it was aborted because the client is going away.
    std::optional<HttpResponse> transfer(const Job& job);

    CompletionQueue& queue_;
    const Options options_;
    std::atomic<bool> stopping_{false}; ///< tells running transfers to abort

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> waiting_; ///< guarded by mutex_
    std::size_t busy_ = 0;                     ///< workers running a transfer; guarded by mutex_
    std::vector<std::thread> workers_;         ///< started and joined on the game thread
};

} // namespace orbit

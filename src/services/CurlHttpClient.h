#pragma once
/// The HTTP client over libcurl. Each GET runs on a worker thread of its own
/// (the game makes a handful per scene, so a thread per transfer is simpler
/// than a transfer loop and costs nothing that shows). Certificates and host
/// names are checked, redirects are followed over HTTP and HTTPS only, and a
/// time limit covers the whole transfer. The answer is posted to the
/// completion queue and so reaches the game at the start of a later frame.
///
/// Destroying the client aborts the transfers still running and waits for
/// their threads; their handlers never run.

#include "platform/services/HttpClient.h"

#include <atomic>
#include <cstddef>
#include <memory>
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
    };

    /// Answers are posted to `queue`, which must outlive the client.
    explicit CurlHttpClient(CompletionQueue& queue) : CurlHttpClient(queue, Options{}) {}
    CurlHttpClient(CompletionQueue& queue, Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester, Done done) override;

    /// Transfers started and not yet finished. Game thread.
    std::size_t running();

private:
    struct Job;
    struct Transfer {
        std::unique_ptr<Job> job; ///< owned here, so its leftovers go on the game thread
        std::thread thread;
        std::unique_ptr<std::atomic<bool>> finished; ///< set by the thread as its last act
    };

    void run(Job& job);
    void reapFinished();

    CompletionQueue& queue_;
    const Options options_;
    std::atomic<bool> stopping_{false}; ///< tells running transfers to abort
    std::vector<Transfer> transfers_;   ///< game thread only
};

} // namespace orbit

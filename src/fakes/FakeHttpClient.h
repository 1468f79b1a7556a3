#pragma once
/// The HTTP client for tests and the headless runner: it reaches no network.
/// Every GET is recorded and waits until it is answered (answer, answerBody,
/// answerError); an answer given while no GET waits goes to the next GET. By
/// default nothing is ever answered, so the test decides when an answer comes.

#include "fakes/ScriptedAnswers.h"
#include "platform/services/HttpClient.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orbit {

class CompletionQueue;

/// One GET as the game made it.
struct HttpRequestRecord {
    std::string url;                      ///< exactly as given
    std::optional<double> timeoutSeconds; ///< the time limit asked for; none: no limit
};

class FakeHttpClient final : public HttpClient {
public:
    /// Answers are posted to `queue`, which must outlive the client.
    explicit FakeHttpClient(CompletionQueue& queue);

    void get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester, Done done) override;

    /// Answers the oldest waiting GET, or the next GET when none waits.
    void answer(HttpResponse response);
    /// Answers with a body and a status (an error response for 400 and up).
    void answerBody(std::string body, long status = 200);
    /// Answers with a transfer failure: no status, no body.
    void answerError(std::string error);

    /// Every GET made so far, oldest first.
    const std::vector<HttpRequestRecord>& requests() const { return requests_; }
    /// GETs waiting for an answer whose requester is still there.
    std::size_t waiting() { return answers_.waiting(); }

private:
    struct Pending {
        DeliveryGuard guard;
        Done done;
    };

    CompletionQueue& queue_;
    std::vector<HttpRequestRecord> requests_;
    ScriptedAnswers<Pending, HttpResponse> answers_;
};

} // namespace orbit

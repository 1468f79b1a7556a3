/*
 * Turns a game's GET into one browser fetch and posts exactly one HttpResponse to the completion
 * queue, whether the call is rejected up front, fails or succeeds, unless the client is destroyed
 * first.
 */
#include "services/web/FetchHttpClient.h"

#include "platform/NumberText.h"
#include "platform/services/CompletionQueue.h"
#include "platform/services/DeliveryGuard.h"

#include <algorithm>
#include <cmath>

namespace orbit::web {

void FetchHttpClient::get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester,
                          Done done) {
    DeliveryGuard guard = DeliveryGuard::of(requester);
    // NaN, infinity, zero and negative limits are refused before any fetch starts; the error still
    // goes through the queue, so `done` never runs inside get().
    if (timeoutSeconds && (!std::isfinite(*timeoutSeconds) || *timeoutSeconds <= 0)) {
        HttpResponse response;
        response.isError = true;
        response.error =
            "the time limit must be a positive number of seconds (given " + NumberText(*timeoutSeconds) + ")";
        queue_.post(guard, [done = std::move(done), response = std::move(response)] { done(response); });
        return;
    }
    FetchRequest request;
    request.url = std::move(url);
    // With a transport limit of 60, a request for 90 gets 60, one for 5 gets 5 and one without a
    // limit gets 60.
    request.limitSeconds =
        std::min(timeoutSeconds.value_or(options_.transportLimitSeconds), options_.transportLimitSeconds);
    request.maxAnswerBytes = options_.maxBodyBytes;
    exchanges_.start(std::move(request), [this, guard, done = std::move(done)](FetchReply reply) mutable {
        HttpResponse response;
        response.status = reply.status;
        response.body = std::move(reply.body);
        if (!reply.failure.empty()) {
            response.isError = true;
            response.error = std::move(reply.failure);
        } else if (reply.status >= 400) {
            // An HTTP error such as 404 keeps its status and body beside the error text.
            response.isError = true;
            response.error = "HTTP status " + std::to_string(reply.status);
        }
        queue_.post(guard, [done = std::move(done), response = std::move(response)] { done(response); });
    });
}

} // namespace orbit::web

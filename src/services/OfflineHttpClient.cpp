/*
 * Builds a failed response and posts it to the completion queue, so the handler is not called
 * inside `get`; URL and time limit are ignored.
 */
#include "services/OfflineHttpClient.h"

#include "platform/services/CompletionQueue.h"

#include <utility>

namespace orbit {

void OfflineHttpClient::get(std::string, std::optional<double>, Behaviour& requester, Done done) {
    HttpResponse response;
    response.isError = true;
    response.error = kErrorText;
    queue_.post(requester, [done = std::move(done), response = std::move(response)] { done(response); });
}

} // namespace orbit

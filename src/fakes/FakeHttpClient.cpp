/*
 * Lets a test decide how each GET ends. get logs the request and queues its callback; the answer
 * methods build a response and pass it through answer, which pairs it with a GET and posts the
 * callback to the completion queue.
 */
#include "fakes/FakeHttpClient.h"

#include "platform/services/CompletionQueue.h"

namespace orbit {

FakeHttpClient::FakeHttpClient(CompletionQueue& queue)
    : queue_(queue), answers_([this](Pending& pending, const HttpResponse& response) {
          queue_.post(pending.guard, [done = std::move(pending.done), response] { done(response); });
          return true;
      }) {}

void FakeHttpClient::get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester,
                         Done done) {
    requests_.push_back(HttpRequestRecord{std::move(url), timeoutSeconds});
    answers_.request(Pending{DeliveryGuard::of(requester), std::move(done)});
}

void FakeHttpClient::answer(HttpResponse response) {
    answers_.answer(std::move(response));
}

void FakeHttpClient::answerBody(std::string body, long status) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    // Status 404 sets isError with the text "HTTP status 404" and keeps the body; 399 is still a
    // success.
    if (status >= 400) {
        response.isError = true;
        response.error = "HTTP status " + std::to_string(status);
    }
    answer(std::move(response));
}

void FakeHttpClient::answerError(std::string error) {
    HttpResponse response;
    // The status and body keep HttpResponse's own defaults.
    response.isError = true;
    response.error = std::move(error);
    answer(std::move(response));
}

} // namespace orbit

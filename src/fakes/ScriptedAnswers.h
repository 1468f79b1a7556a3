#pragma once
/// The scripting core shared by the fake services: requests of one kind wait
/// until a test or script answers them, and an answer given while nothing
/// waits is kept for the next request of that kind. So a test may answer
/// after the request (it controls when the answer comes) or before it (the
/// request is answered as soon as it is made); either way the answer reaches
/// the requester through the completion queue, in a later frame.
///
/// `Request` must have a `DeliveryGuard guard` member: a waiting request whose
/// requester has been removed is passed over, so an answer always reaches a
/// live request. The deliver function posts the answer and returns true when
/// the answer finishes the request (an advert's start or click does not).
/// Game thread only.

#include "platform/services/DeliveryGuard.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace orbit {

template <typename Request, typename Answer> class ScriptedAnswers {
public:
    using Deliver = std::function<bool(Request&, const Answer&)>;

    explicit ScriptedAnswers(Deliver deliver) : deliver_(std::move(deliver)) {}

    /// A request arrived: kept answers are delivered to it at once (until one finishes it); otherwise it
    /// waits.
    void request(Request request) {
        while (!kept_.empty()) {
            Answer answer = std::move(kept_.front());
            kept_.pop_front();
            if (deliver_(request, answer)) {
                return;
            }
        }
        waiting_.push_back(std::move(request));
    }

    /// Answers the oldest waiting request whose requester is still there, or keeps the answer for the next
    /// one.
    void answer(Answer answer) {
        dropRemoved();
        if (waiting_.empty()) {
            kept_.push_back(std::move(answer));
            return;
        }
        if (deliver_(waiting_.front(), answer)) {
            waiting_.pop_front();
        }
    }

    /// Requests waiting for an answer whose requester is still there.
    std::size_t waiting() {
        dropRemoved();
        return waiting_.size();
    }
    /// Answers kept for requests not yet made.
    std::size_t kept() const { return kept_.size(); }
    /// Forgets waiting requests (they are never answered) and kept answers.
    void clear() {
        waiting_.clear();
        kept_.clear();
    }

private:
    void dropRemoved() {
        std::erase_if(waiting_, [](const Request& request) { return !request.guard.allows(); });
    }

    Deliver deliver_;
    std::deque<Request> waiting_;
    std::deque<Answer> kept_;
};

} // namespace orbit

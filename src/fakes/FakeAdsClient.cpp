/*
 * Stands in for an advertising service by pairing the game's requests with scripted outcomes. A
 * request is logged and handed to the ScriptedAnswers of its kind, which holds it until an outcome
 * arrives or uses one kept from earlier. The matching deliver function then posts the listener
 * call to the completion queue, so a listener is not called from inside the request or the answer.
 */
#include "fakes/FakeAdsClient.h"

#include "platform/services/CompletionQueue.h"

namespace orbit {

namespace {

bool deliverInitialization(CompletionQueue& queue, AdsInitializationListener* listener, DeliveryGuard guard,
                           const AdsInitializationAnswer& answer) {
    // The answer is copied into the closure because the call runs later, when the caller's answer
    // no longer exists. The guard goes with it, since the listener is held as a bare pointer.
    queue.post(guard, [listener, answer] {
        if (answer.complete) {
            listener->OnInitializationComplete();
        } else {
            listener->OnInitializationFailed(answer.error, answer.message);
        }
    });
    // True tells ScriptedAnswers that the request is finished and must not wait any longer.
    return true;
}

bool deliverLoad(CompletionQueue& queue, AdsLoadListener* listener, DeliveryGuard guard,
                 const std::string& requested, const AdsLoadAnswer& answer) {
    // The identifier is settled now and stored by value: `requested` refers to the pending
    // request, which is dropped once this returns true.
    queue.post(guard, [listener, answer, id = answer.adUnitId.value_or(requested)] {
        if (answer.loaded) {
            listener->OnAdLoaded(id);
        } else {
            listener->OnAdFailedToLoad(id, answer.error, answer.message);
        }
    });
    return true;
}

bool deliverShow(CompletionQueue& queue, AdsShowListener* listener, DeliveryGuard guard,
                 const std::string& requested, const AdsShowEvent& event) {
    queue.post(guard, [listener, event, id = event.adUnitId.value_or(requested)] {
        switch (event.kind) {
        case AdsShowEvent::Kind::Start:
            listener->OnShowStart(id);
            break;
        case AdsShowEvent::Kind::Click:
            listener->OnShowClick(id);
            break;
        case AdsShowEvent::Kind::Complete:
            listener->OnShowComplete(id, event.state);
            break;
        case AdsShowEvent::Kind::Failure:
            listener->OnShowFailure(id, event.error, event.message);
            break;
        }
    });
    // False for a start or click keeps the show at the front of its queue, so the next event
    // reaches the same listener.
    return event.kind == AdsShowEvent::Kind::Complete || event.kind == AdsShowEvent::Kind::Failure;
}

} // namespace

// The deliver functions capture `this`, so the client must stay at one address for as long as they
// can run.
FakeAdsClient::FakeAdsClient(CompletionQueue& queue)
    : queue_(queue),
      initializations_([this](Pending<AdsInitializationListener>& p, const AdsInitializationAnswer& a) {
          return deliverInitialization(queue_, p.listener, p.guard, a);
      }),
      loads_([this](Pending<AdsLoadListener>& p, const AdsLoadAnswer& a) {
          return deliverLoad(queue_, p.listener, p.guard, p.adUnitId, a);
      }),
      shows_([this](Pending<AdsShowListener>& p, const AdsShowEvent& e) {
          return deliverShow(queue_, p.listener, p.guard, p.adUnitId, e);
      }) {}

void FakeAdsClient::initialize(std::string gameId, bool testMode, AdsInitializationListener& listener) {
    // The record copies the identifier before the next line moves it away; the other two requests
    // depend on the same order.
    requests_.push_back(AdsRequestRecord{AdsRequestRecord::Kind::Initialize, gameId, testMode});
    initializations_.request({DeliveryGuard::forListener(listener), &listener, std::move(gameId)});
}

void FakeAdsClient::load(std::string adUnitId, AdsLoadListener& listener) {
    requests_.push_back(AdsRequestRecord{AdsRequestRecord::Kind::Load, adUnitId, false});
    loads_.request({DeliveryGuard::forListener(listener), &listener, std::move(adUnitId)});
}

void FakeAdsClient::show(std::string adUnitId, AdsShowListener& listener) {
    requests_.push_back(AdsRequestRecord{AdsRequestRecord::Kind::Show, adUnitId, false});
    shows_.request({DeliveryGuard::forListener(listener), &listener, std::move(adUnitId)});
}

void FakeAdsClient::answerInitialization(AdsInitializationAnswer answer) {
    initializations_.answer(std::move(answer));
}

void FakeAdsClient::answerLoad(AdsLoadAnswer answer) {
    loads_.answer(std::move(answer));
}

void FakeAdsClient::answerShow(AdsShowEvent event) {
    shows_.answer(std::move(event));
}

} // namespace orbit

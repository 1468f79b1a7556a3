/*
 * Downloads one text from the server clock, splits it at the slash and keeps the date and time
 * parts for the getters. Awake settles which instance is shared and fills in an empty address
 * before Start launches the fetch. The stored date, time and answer count change together, so the
 * two parts come from the same answer.
 */
#include "online/TimeManager.h"

#include "online/ServerTimeText.h"
#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/CompletionFlag.h"
#include "platform/services/Services.h"

#include <memory>

namespace orbit {

namespace {

constexpr long kOk = 200;

// Prefers the response's own error text; a 404 without one reads "HTTP status 404".
std::string failureOf(const HttpResponse& answer) {
    if (!answer.error.empty()) {
        return answer.error;
    }
    return "HTTP status " + std::to_string(answer.status);
}

} // namespace

TimeManager* TimeManager::sharedInstance = nullptr;

TimeManager::~TimeManager() {
    // A discarded copy is destroyed while the shared instance lives on, so only the owner may
    // clear the pointer.
    if (sharedInstance == this) {
        sharedInstance = nullptr;
    }
}

void TimeManager::Awake() {
    if (sharedInstance == nullptr) {
        sharedInstance = this;
    } else if (sharedInstance != this) {
        scene().destroy(gameObject());
    }
    gameObject().markSurviveSceneLoad();
    if (_url.empty()) {
        _url = engine().settings().timeUrl();
    }
}

void TimeManager::Start() {
    if (sharedInstance != this) {
        return; // a copy on its way out asks nothing
    }
    log().info("TimeManager script is Ready.");
    startRoutine(getTime());
}

Routine TimeManager::getTime() {
    log().info("connecting to php");
    CompletionFlag done;
    // The callback and the routine share ownership of the response, so it stays valid for
    // whichever of them finishes last.
    auto answer = std::make_shared<HttpResponse>();
    Services::of(engine()).http().get(_url, std::nullopt, *this,
                                      [answer, done](const HttpResponse& response) {
                                          *answer = response;
                                          done.set();
                                      });
    co_await done.wait();

    // Only a whole answer is the server's clock: an error page or a redirect's body must never set the
    // time the daily reward decides on, so the earlier date and time stay.
    if (answer->isError || answer->status != kOk) {
        log().info("Error");
        log().warning("The server clock's answer is not used (" + failureOf(*answer) +
                      "): the date and time stay as they were");
        co_return;
    }
    log().info("got the php information");
    _timeData = answer->body;
    const std::vector<std::string> parts = SplitText(_timeData, '/');
    log().info("The date is : " + parts[0]);
    // 2024-05-01/12:30:00 gives two parts; a body without a slash gives one, and then only
    // _timeData has changed.
    if (parts.size() < 2) {
        co_return;
    }
    log().info("The time is : " + parts[1]);
    _currentDate = parts[0];
    _currentTime = parts[1];
    ++answersTaken_;
}

Result<std::int32_t> TimeManager::getCurrentDateNow() const {
    // The text is parsed on each call; before the first usable answer it is empty and yields an
    // error.
    return DateNumber(_currentDate);
}

void TimeManager::Describe(TypeBuilder<TimeManager>& type) {
    type.field("_url", &TimeManager::_url)
        .field("_timeData", &TimeManager::_timeData)
        .field("_currentTime", &TimeManager::_currentTime)
        .field("_currentDate", &TimeManager::_currentDate);
}
ORBIT_REGISTER_COMPONENT(TimeManager);

} // namespace orbit

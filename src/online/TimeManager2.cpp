/*
 * Fetches the server clock once at start and shows the answer's raw text in a label, independently
 * of TimeManager and the time it stores.
 */
#include "online/TimeManager2.h"

#include "online/ServerTimeText.h"
#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/CompletionFlag.h"
#include "platform/services/Services.h"

#include <memory>

namespace orbit {

namespace {
// Passed to the request as its limit; TimeManager::getTime passes none.
constexpr double kTimeLimitSeconds = 3.0;
}

void TimeManager2::Start() {
    startRoutine(ShowServerTime());
}

Routine TimeManager2::ShowServerTime() {
    CompletionFlag done;
    auto body = std::make_shared<std::string>();
    Services::of(engine()).http().get(engine().settings().timeUrl(), kTimeLimitSeconds, *this,
                                      [body, done](const HttpResponse& response) {
                                          *body = response.body;
                                          done.set();
                                      });
    co_await done.wait();
    // Only the logging depends on a readable date and time. The label below gets the raw body
    // either way, and an empty body clears it.
    if (const std::optional<std::string> when = ReadDateTime(*body)) {
        log().info("Heheheha!");
        log().info(*when);
    }
    if (Text* shown = txt.get()) {
        shown->text = *body;
    }
}

void TimeManager2::Describe(TypeBuilder<TimeManager2>& type) {
    type.field("txt", &TimeManager2::txt);
}
ORBIT_REGISTER_COMPONENT(TimeManager2);

} // namespace orbit

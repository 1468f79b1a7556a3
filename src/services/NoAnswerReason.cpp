#include "services/NoAnswerReason.h"

#include "platform/NumberText.h"

namespace orbit {

namespace {

/// Timers of browsers fire a little early or late: a request ending within 5% of its limit ran it out.
constexpr double kTimeLimitMargin = 0.95;

} // namespace

std::string NoAnswerReason(double elapsedSeconds, double limitSeconds, bool online) {
    if (elapsedSeconds >= limitSeconds * kTimeLimitMargin) {
        return "the server did not answer within " + NumberText(limitSeconds) + " s";
    }
    if (!online) {
        return "the device is offline";
    }
    return "could not reach the server (it refused the connection or cannot be reached)";
}

} // namespace orbit

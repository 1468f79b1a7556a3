#pragma once
/// Why an HTTP request that ended with no answer at all failed, for clients whose transport does not say
/// (the browser's fetch ends a time limit and a refused or unreachable server alike, with status 0): a
/// request that ran out its time limit timed out; one that ended sooner could not reach the server, or
/// the device has no network.

#include <string>

namespace orbit {

/// The reason for a request with a limit of `limitSeconds` that ended after `elapsedSeconds` with no
/// answer, while the device was `online` or not.
std::string NoAnswerReason(double elapsedSeconds, double limitSeconds, bool online);

} // namespace orbit

/*
 * Sorts a reply into success, failed transfer or refusal and words the error text that goes with
 * it.
 */
#include "services/ServerReplies.h"

#include "services/ServerAnswers.h"

namespace orbit {

std::optional<std::string> ServerRefusal(const ServerReply& reply) {
    // Comes before the status test: a reply without an answer has status 0 and would otherwise
    // read as a refusal with "HTTP 0".
    if (!reply.failure.empty()) {
        return reply.failure;
    }
    if (reply.status >= 200 && reply.status < 300) {
        return std::nullopt;
    }
    if (std::optional<ServerError> error = readServerError(reply.body); error && !error->message.empty()) {
        return std::move(error->message);
    }
    return "the server refused the request (HTTP " + std::to_string(reply.status) + ")";
}

// Does not look at the status, so a caller has to test that itself, as callWithSession does with
// 401.
std::string ServerErrorCode(const ServerReply& reply) {
    std::optional<ServerError> error = readServerError(reply.body);
    return error ? std::move(error->code) : std::string{};
}

std::string UnreadableAnswer(const ServerReply& reply, const std::string& what) {
    return "the server's answer (HTTP " + std::to_string(reply.status) + ") could not be read: " + what;
}

} // namespace orbit

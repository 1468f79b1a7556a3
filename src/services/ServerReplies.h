#pragma once
/// What a reply of the game server means for the backend clients (over libcurl on desktop, over fetch in
/// the browser), so both say the same to the player: a failed transfer, a refusal with the server's own
/// message, or an answer that does not read.

#include "services/ServerCall.h"

#include <optional>
#include <string>

namespace orbit {

/// Why a reply is not a success: the transfer's failure, or the server's own message for a refusal
/// (a generic text with the status when it gave none); none for a 2xx answer.
std::optional<std::string> ServerRefusal(const ServerReply& reply);
/// The error code of a refusal ("session_expired"...), or empty.
std::string ServerErrorCode(const ServerReply& reply);
/// The text for an answer that arrived but does not read as what was asked.
std::string UnreadableAnswer(const ServerReply& reply, const std::string& what);

/// A response that failed for `why`.
template <typename Response> Response FailedResponse(std::string why) {
    Response response;
    response.success = false;
    response.errorText = std::move(why);
    return response;
}

} // namespace orbit

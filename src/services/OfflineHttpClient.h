#pragma once
/// The HTTP client of a run that must reach no network (the desktop game's screenshot and benchmark runs):
/// every GET fails with the error text "offline", no status and no body, as a transfer with no network
/// would. Answers arrive like any client's, through the completion queue at the start of the next frame,
/// so the game's waiting and failure paths run as they do for a player who is offline.

#include "platform/services/HttpClient.h"

namespace orbit {

class CompletionQueue;

class OfflineHttpClient final : public HttpClient {
public:
    /// The error text of every answer.
    static constexpr const char* kErrorText = "offline";

    /// Answers are posted to `queue`, which must outlive the client.
    explicit OfflineHttpClient(CompletionQueue& queue) : queue_(queue) {}

    void get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester, Done done) override;

private:
    CompletionQueue& queue_;
};

} // namespace orbit

#pragma once
/// HTTP GET requests made by the game (the server-time endpoint). A request
/// runs in the background; its answer is delivered once, on the game thread,
/// in a frame after the one in which get() was called, unless the requesting
/// component has been removed by then, in which case the handler never runs.

#include <functional>
#include <optional>
#include <string>

namespace orbit {

class Behaviour;

struct HttpResponse {
    bool isError = false; ///< the transfer failed (no answer, time limit, bad address) or the status is 400+
    std::string error;    ///< what went wrong, for the log; empty when !isError
    std::string body;     ///< the answer's body as text, also for error statuses; empty when nothing came
    long status = 0;      ///< the HTTP status code; 0 when no answer arrived
};

class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    /// Starts a GET of `url`. `timeoutSeconds` limits the whole transfer (must be > 0); none: no limit of the
    /// game's own. A bad address or time limit is answered as an error response, never thrown. Game thread.
    virtual void get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester,
                     Done done) = 0;
};

} // namespace orbit

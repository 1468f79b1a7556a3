#pragma once
/// HTTP exchanges through the browser's fetch (emscripten_fetch), for the game's HTTP and backend clients
/// in the browser. Each exchange has a time limit and a largest answer; its reply comes back through a
/// callback on the page's thread, outside the game's frame. A request that ends with no answer says why:
/// the browser reports a time limit and a refused or unreachable server alike (status 0), so the two are
/// told apart by how long the request ran and whether the browser is online.
///
/// Destroying an owner of exchanges while some still run lets them finish in the browser without
/// running their callbacks.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace orbit::web {

struct FetchRequest {
    std::string method = "GET";            ///< "GET" or "POST"
    std::string url;                       ///< the whole address
    std::string body;                      ///< a JSON body for POST
    std::string bearerToken;               ///< sent as "Authorization: Bearer ..." when not empty
    double limitSeconds = 30;              ///< for the whole exchange; > 0
    std::size_t maxAnswerBytes = 1u << 20; ///< a longer answer fails the exchange
};

struct FetchReply {
    long status = 0;     ///< the HTTP status; 0 when no answer arrived
    std::string body;    ///< the answer's body
    std::string failure; ///< why no usable answer arrived; empty when one did
};

class FetchExchanges {
public:
    using Done = std::function<void(FetchReply)>;

    FetchExchanges();
    ~FetchExchanges();
    FetchExchanges(const FetchExchanges&) = delete;
    FetchExchanges& operator=(const FetchExchanges&) = delete;

    /// Starts `request`; `done` runs once with its reply, unless this owner is destroyed first.
    void start(FetchRequest request, Done done);

private:
    /// Cleared when this object is destroyed, so replies that come later run nothing; shared with the
    /// exchanges still running.
    std::shared_ptr<bool> alive_;
};

} // namespace orbit::web

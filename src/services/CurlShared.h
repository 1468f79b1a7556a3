#pragma once
/// What both of the game's libcurl clients (the HTTP client and the game-server calls) need: an owned easy
/// handle, a body received up to a size limit, and a progress hook that aborts a transfer when asked.

#include <atomic>
#include <cstddef>
#include <curl/curl.h>
#include <string>

namespace orbit::curl {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

/// The body of an answer as it arrives; a body past `limit` bytes fails the transfer.
struct Reception {
    std::string body;
    std::size_t limit = 0;
    bool overflowed = false;
};

/// CURLOPT_WRITEFUNCTION for a Reception.
inline std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reception = *static_cast<Reception*>(user);
    const std::size_t bytes = size * count;
    if (reception.body.size() + bytes > reception.limit) {
        reception.overflowed = true;
        return 0; // fails the transfer with a write error
    }
    reception.body.append(data, bytes);
    return bytes;
}

/// CURLOPT_XFERINFOFUNCTION for an abort flag (a const std::atomic<bool>*). libcurl calls it about once a
/// second even while nothing arrives, so an abort never waits long.
inline int abortWhenAsked(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

} // namespace orbit::curl

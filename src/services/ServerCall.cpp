/*
 * Performs one HTTP exchange on a fresh curl handle and blocks until it ends. The request's
 * headers, body and limits are set as options, then the transfer runs with callbacks that collect
 * the body and watch the abort flag. The result is sorted in a fixed order: abort, answer too
 * long, other curl error, success. HTTP error statuses are not failures here; they come back with
 * their body for the caller to judge.
 */
#include "services/ServerCall.h"

#include "services/CurlShared.h"

#include <memory>

namespace orbit {
namespace {

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

ServerReply PerformServerCall(const ServerCall& call, const ServerCallLimits& limits,
                              const std::atomic<bool>& abort) {
    ServerReply reply;
    std::unique_ptr<CURL, curl::EasyDeleter> handle(curl_easy_init());
    if (!handle) {
        reply.failure = "could not set up an HTTP transfer";
        return reply;
    }
    CURL* curl = handle.get();
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    auto addHeader = [&headers](const std::string& line) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        // On failure curl returns null and leaves the old list intact, so it stays owned as it
        // was. On success the returned head can be the pointer already held, so it is released
        // first; `reset` alone would free the list just extended.
        if (grown != nullptr) {
            (void)headers.release();
            headers.reset(grown);
        }
    };
    addHeader("Accept: application/json");
    if (call.body) {
        addHeader("Content-Type: application/json");
    }
    if (!call.bearerToken.empty()) {
        addHeader("Authorization: Bearer " + call.bearerToken);
    }

    curl::Reception reception;
    reception.limit = limits.maxAnswerBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
    if (call.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        const std::string& body = call.body ? *call.body : std::string();
        // The size has to be set before the body: COPYPOSTFIELDS copies at once and would
        // otherwise measure the text up to its first zero byte.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // signals would reach the whole game, not this thread
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Orbitsling");
    if (!limits.caBundle.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, limits.caBundle.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &curl::receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reception);
    // Curl calls the progress function, and with it the abort check, only when this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &curl::abortWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    // `failure` stays empty here; `aborted` alone marks the reply.
    if (code == CURLE_ABORTED_BY_CALLBACK && abort.load()) {
        reply.aborted = true;
        return reply;
    }
    // Looked at before the curl code, so that the caller reads about the size limit and not a
    // general curl error.
    if (reception.overflowed) {
        reply.failure =
            "the server's answer is longer than " + std::to_string(limits.maxAnswerBytes) + " bytes";
        return reply;
    }
    if (code != CURLE_OK) {
        reply.failure = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
        return reply;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = std::move(reception.body);
    return reply;
}

} // namespace orbit

#include "services/CurlHttpClient.h"

#include "platform/NumberText.h"
#include "platform/services/CompletionQueue.h"

#include <algorithm>
#include <cmath>
#include <curl/curl.h>
#include <system_error>
#include <utility>

namespace orbit {

struct CurlHttpClient::Job {
    std::string url;
    std::optional<double> timeoutSeconds;
    DeliveryGuard guard;
    Done done;
};

namespace {

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct Reception {
    std::string body;
    std::size_t limit = 0;
    bool overflowed = false;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reception = *static_cast<Reception*>(user);
    const std::size_t bytes = size * count;
    if (reception.body.size() + bytes > reception.limit) {
        reception.overflowed = true;
        return 0; // fails the transfer with a write error
    }
    reception.body.append(data, bytes);
    return bytes;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // libcurl calls this about once a second even while nothing arrives, so an abort never waits long.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

HttpResponse failure(std::string error) {
    HttpResponse response;
    response.isError = true;
    response.error = std::move(error);
    return response;
}

} // namespace

CurlHttpClient::CurlHttpClient(CompletionQueue& queue, Options options)
    : queue_(queue), options_(std::move(options)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttpClient::~CurlHttpClient() {
    stopping_ = true;
    for (Transfer& transfer : transfers_) {
        transfer.thread.join();
    }
    transfers_.clear();
    curl_global_cleanup();
}

void CurlHttpClient::get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester,
                         Done done) {
    reapFinished();
    DeliveryGuard guard = DeliveryGuard::of(requester);
    if (timeoutSeconds && (!std::isfinite(*timeoutSeconds) || *timeoutSeconds <= 0)) {
        HttpResponse response = failure("the time limit must be a positive number of seconds (given " +
                                        NumberText(*timeoutSeconds) + ")");
        queue_.post(guard, [done = std::move(done), response = std::move(response)] { done(response); });
        return;
    }
    Transfer transfer{std::make_unique<Job>(Job{std::move(url), timeoutSeconds, guard, std::move(done)}),
                      {},
                      std::make_unique<std::atomic<bool>>(false)};
    try {
        transfer.thread = std::thread([this, job = transfer.job.get(), flag = transfer.finished.get()] {
            run(*job);
            flag->store(true);
        });
    } catch (const std::system_error& error) {
        HttpResponse response = failure(std::string("could not start the transfer: ") + error.what());
        queue_.post(guard, [done = std::move(transfer.job->done), response = std::move(response)] {
            done(response);
        });
        return;
    }
    transfers_.push_back(std::move(transfer));
}

void CurlHttpClient::run(Job& job) {
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    HttpResponse response;
    if (!handle) {
        response = failure("could not set up an HTTP transfer");
    } else {
        CURL* curl = handle.get();
        Reception reception;
        reception.limit = options_.maxBodyBytes;
        char errorText[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // signals would reach the whole game, not this thread
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, options_.userAgent.c_str());
        if (!options_.caBundle.empty()) {
            curl_easy_setopt(curl, CURLOPT_CAINFO, options_.caBundle.c_str());
        }
        if (job.timeoutSeconds) {
            const long milliseconds = std::max(1L, std::lround(std::ceil(*job.timeoutSeconds * 1000.0)));
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, milliseconds);
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &receive);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reception);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

        const CURLcode code = curl_easy_perform(curl);
        if (code == CURLE_ABORTED_BY_CALLBACK && stopping_) {
            return; // the client is going away; nobody waits for this answer
        }
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        response.body = std::move(reception.body);
        if (reception.overflowed) {
            response.isError = true;
            response.error = "the answer is longer than " + std::to_string(options_.maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            response.isError = true;
            response.error =
                errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
        } else if (status >= 400) {
            response.isError = true;
            response.error = "HTTP status " + std::to_string(status);
        }
    }
    queue_.post(job.guard, [done = std::move(job.done), response = std::move(response)] { done(response); });
}

void CurlHttpClient::reapFinished() {
    std::erase_if(transfers_, [](Transfer& transfer) {
        if (!transfer.finished->load()) {
            return false;
        }
        transfer.thread.join();
        return true;
    });
}

std::size_t CurlHttpClient::running() {
    reapFinished();
    return transfers_.size();
}

} // namespace orbit

/*
 * Runs HTTP GETs through libcurl on worker threads, so the caller of get() never waits for the
 * network. A request becomes a job in waiting_, a worker takes ownership of it, runs one blocking
 * transfer and posts the outcome to the completion queue. The mutex covers the waiting jobs and
 * the busy count but is not held during a transfer. Shutdown sets stopping_, which both idle
 * workers and running transfers watch, and joins the threads before libcurl is torn down.
 */
#include "services/CurlHttpClient.h"

#include "platform/NumberText.h"
#include "platform/services/CompletionQueue.h"
#include "services/CurlShared.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace orbit {

struct CurlHttpClient::Job {
    std::string url;
    double limitSeconds = 0;
    DeliveryGuard guard;
    Done done;
};

namespace {

// Used where no transfer ran, so status and body keep their defaults.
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
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex: otherwise a worker that has just found nothing to do, but is not
        // yet asleep, could miss the wake-up and the join would hang.
        stopping_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    // The lock is released by now, because workers need it to see the flag and leave. They use
    // this object's members, so they must end before those are destroyed.
    for (std::thread& worker : workers_) {
        worker.join();
    }
    curl_global_cleanup();
}

void CurlHttpClient::get(std::string url, std::optional<double> timeoutSeconds, Behaviour& requester,
                         Done done) {
    DeliveryGuard guard = DeliveryGuard::of(requester);
    // Moves `done` out, so it may run at most once per get(), and the caller must return
    // afterwards.
    auto answerAtOnce = [&](std::string error) {
        queue_.post(guard,
                    [done = std::move(done), response = failure(std::move(error))] { done(response); });
    };
    // The finite check is needed for NaN, which would pass the `<= 0` test.
    if (timeoutSeconds && (!std::isfinite(*timeoutSeconds) || *timeoutSeconds <= 0)) {
        answerAtOnce("the time limit must be a positive number of seconds (given " +
                     NumberText(*timeoutSeconds) + ")");
        return;
    }
    // No limit of the requester's own, or one past the transport's, is the transport's.
    const double limit =
        std::min(timeoutSeconds.value_or(options_.transportLimitSeconds), options_.transportLimitSeconds);
    std::unique_lock lock(mutex_);
    // Starts a thread only when the existing ones are all spoken for: with 2 workers and 1 busy, 1
    // >= 2 fails and the idle one takes the job; with both busy a third starts. A setting of 0
    // workers still gives one.
    if (busy_ + waiting_.size() >= workers_.size() &&
        workers_.size() < std::max<std::size_t>(options_.workers, 1)) {
        try {
            workers_.emplace_back([this] { workLoop(); });
        } catch (const std::system_error& error) {
            // With no worker at all the job would wait forever, so the request fails now.
            if (workers_.empty()) {
                lock.unlock();
                answerAtOnce(std::string("could not start the transfer: ") + error.what());
                return;
            }
            // The workers already running take the request in their turn.
        }
    }
    // Called while the lock still keeps workers from the job, so the start is reported before any
    // answer to it.
    queue_.requestStarted();
    waiting_.push_back(std::make_unique<Job>(Job{std::move(url), limit, std::move(guard), std::move(done)}));
    lock.unlock();
    wake_.notify_one();
}

void CurlHttpClient::workLoop() {
    while (true) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_.load() || !waiting_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(waiting_.front());
            waiting_.pop_front();
            // Counted in the same locked step as the removal, so running() never misses a job
            // between the two.
            ++busy_;
        }
        std::optional<HttpResponse> response = transfer(*job);
        {
            // Counted as finished before its answer can reach the game.
            std::lock_guard lock(mutex_);
            --busy_;
        }
        if (response) {
            queue_.postAnswer(job->guard,
                              [done = std::move(job->done), answer = std::move(*response)] { done(answer); });
        } else {
            queue_.requestDropped();
        }
    }
}

std::optional<HttpResponse> CurlHttpClient::transfer(const Job& job) {
    std::unique_ptr<CURL, curl::EasyDeleter> handle(curl_easy_init());
    HttpResponse response;
    if (!handle) {
        response = failure("could not set up an HTTP transfer");
    } else {
        CURL* curl = handle.get();
        curl::Reception reception;
        reception.limit = options_.maxBodyBytes;
        char errorText[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // signals would reach the whole game, not this thread
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without this list libcurl would also accept its other schemes, such as file.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // A transfer that began encrypted stays encrypted: a redirect from HTTPS to HTTP is refused.
        const bool secure = job.url.starts_with("https://") || job.url.starts_with("HTTPS://");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, options_.userAgent.c_str());
        if (!options_.caBundle.empty()) {
            curl_easy_setopt(curl, CURLOPT_CAINFO, options_.caBundle.c_str());
        }
        // The limit is at most the transport's, so whole milliseconds of it always fit a long.
        const auto toMilliseconds = [](double seconds) {
            // Rounds up and keeps at least 1, since libcurl reads 0 as no limit of ours: 0.0004 s
            // becomes 1 ms, 2.5 s becomes 2500 ms.
            return std::max(1L, static_cast<long>(std::ceil(std::clamp(seconds, 0.0, 1e9) * 1000.0)));
        };
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMilliseconds(job.limitSeconds));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         toMilliseconds(std::min(options_.connectLimitSeconds, job.limitSeconds)));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &curl::receive);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reception);
        // libcurl calls the progress hook only with this set to 0; without it shutdown would wait
        // for transfers to finish or time out.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &curl::abortWhenAsked);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

        const CURLcode code = curl_easy_perform(curl);
        if (code == CURLE_ABORTED_BY_CALLBACK && stopping_) {
            return std::nullopt; // the client is going away; nobody waits for this answer
        }
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        response.body = std::move(reception.body);
        // Tested before the result code, because an overflow also ends as a libcurl write error,
        // whose text would hide the real reason. The body keeps the blocks that fitted.
        if (reception.overflowed) {
            response.isError = true;
            response.error = "the answer is longer than " + std::to_string(options_.maxBodyBytes) + " bytes";
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && secure) {
            response.isError = true;
            response.error = "refused a redirect from HTTPS to an address that is not HTTPS";
        } else if (code != CURLE_OK) {
            response.isError = true;
            response.error =
                errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
        } else if (status >= 400) {
            // libcurl counts a 404 as a successful transfer, so it is turned into an error here;
            // the status and the server's body stay in the response.
            response.isError = true;
            response.error = "HTTP status " + std::to_string(status);
        }
    }
    return response;
}

std::size_t CurlHttpClient::running() {
    std::lock_guard lock(mutex_);
    // An answer already posted but not yet delivered is no longer counted.
    return busy_ + waiting_.size();
}

} // namespace orbit

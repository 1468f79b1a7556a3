/*
 * Serves the game API, and web files when configured, over HTTP or HTTPS with coroutines on event
 * loops of one thread each. The first lane accepts connections and deals them out in turn; each
 * connection then reads, answers and logs its requests on its own lane until it closes. A request
 * that may wait long on storage goes to a worker, which shares a PendingAnswer with the waiting
 * lane; other requests are answered on the lane itself. bind must come before run, which blocks
 * until stop is called and the lanes have drained. stop closes idle connections at once and lets
 * the others finish until the drain deadline.
 */
#include "server/HttpFrontend.h"

#include "server/AddressCounter.h"
#include "server/HexDigit.h"
#include "server/TlsProfile.h"
#include "server/WorkerPool.h"

#include <array>
#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/core/detect_ssl.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace orbit::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// The result points at the same characters, so it must not outlive the text it was made from.
std::string_view view(beast::string_view text) {
    return {text.data(), text.size()};
}

// Settings hold fractional seconds, which the cast keeps down to the clock's tick: 0.5 becomes
// half a second, not zero.
std::chrono::steady_clock::duration seconds(double value) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(value));
}

/// What a client put in the path goes to the log with control characters masked, one request one line.
std::string printable(std::string_view text) {
    // Only the first 200 bytes are kept, so a huge target cannot swell the log; the cut may fall
    // inside a UTF-8 character.
    std::string out(text.substr(0, 200));
    for (char& c : out) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // masked too, which would spoil UTF-8 text.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return out;
}

/// %XX decoded; in a query '+' also stands for a space. A broken escape is kept as written.
std::string decodeUrl(std::string_view text, bool query) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. For "%41" at i = 0, 2 < 3 holds and the result is
        // 4 * 16 + 1 = 65, 'A'; a trailing "%4" fails the test and is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexDigitValue(text[i + 1]);
            const int low = hexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                // Together with the loop's own step this passes all three characters, so decoded
                // text is not decoded again: "%2541" gives "%41".
                i += 2;
                continue;
            }
        }
        out.push_back(query && text[i] == '+' ? ' ' : text[i]);
    }
    return out;
}

// Cuts at the separators before decoding, so an escaped '&' or '=' stays inside its key or value:
// "a=1%262&b" gives a = "1&2" and b = "".
void splitTarget(std::string_view target, ApiRequest& request) {
    const std::size_t mark = target.find('?');
    request.path = decodeUrl(target.substr(0, mark), false);
    if (mark == std::string_view::npos) {
        return;
    }
    std::string_view query = target.substr(mark + 1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        const std::string key = decodeUrl(pair.substr(0, equals), true);
        const std::string value =
            equals == std::string_view::npos ? std::string() : decodeUrl(pair.substr(equals + 1), true);
        if (!key.empty()) {
            // try_emplace leaves an existing entry alone, so "a=1&a=2" keeps 1. Pairs without a
            // key, as in "&&" or "=x", are dropped by the test above.
            request.query.try_emplace(key, value);
        }
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
}

// Statuses not listed share the code of 400, so a new transport status needs its own case to be
// told apart.
const char* errorCodeFor(int status) {
    switch (status) {
    case 400:
        return "bad_request";
    case 408:
        return "request_timeout";
    case 413:
        return "body_too_large";
    case 431:
        return "headers_too_large";
    default:
        return "bad_request";
    }
}

// For requests refused before the API sees them; errorBody gives them the same JSON form as the
// API's own errors.
ApiResponse transportError(int status, std::string_view message) {
    return {status, "application/json", errorBody(errorCodeFor(status), message), {}};
}

// Answers both a full worker queue and a passed deadline. In the second case the call may still be
// carried out later, so the 503 does not prove that nothing was stored.
ApiResponse storageUnavailable() {
    return {503,
            "application/json",
            errorBody("storage_unavailable", "the server's storage did not answer in time; try again later"),
            {}};
}

/// Two years, as browsers' preload lists ask.
constexpr const char* kStrictTransportSecurity = "max-age=63072000";

/// One open connection as its lane sees it, for stop() and the drain deadline.
struct OpenConnection {
    // Moves to the stream inside the TLS layer once that has taken over the socket; see serveTls.
    beast::tcp_stream* tcp = nullptr;
    // Set only while no byte of the next request has been read, so closing then cuts off no
    // answer.
    bool waitingForRequest = false;
    bool atWorker = false; ///< a worker may be writing to its socket: not closed under it
};

/// An io_context served by one thread, and the connections it holds: everything a lane holds is touched
/// only on its own thread.
struct Lane {
    // The hint of 1 tells Asio that a single thread runs this context; other threads may still
    // post to it.
    asio::io_context context{1};
    // Keeps the context from running out of work while the lane has no connections. stop() resets
    // it, and the lane then ends with its last pending operation.
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning{context.get_executor()};
    // The entries live in the coroutine frames of connection(), which adds its own and must erase
    // it before the frame ends.
    std::unordered_set<OpenConnection*> connections;

    /// Runs the lane until it is stopped or has nothing left to do. Under load the next event mostly
    /// comes within microseconds (an answer from a storage thread, a player's next request): the lane
    /// looks for it a moment before it sleeps, rather than be woken, which on a busy machine costs far
    /// longer than the look.
    void run() {
        // stopped() becomes true after context.stop() and also when a poll finds no work left, so
        // this one test covers both ways to end.
        while (!context.stopped()) {
            if (context.poll() > 0) {
                continue;
            }
            const auto until = Clock::now() + std::chrono::microseconds(50);
            std::size_t ran = 0;
            while (ran == 0 && !context.stopped() && Clock::now() < until) {
                std::this_thread::yield();
                ran = context.poll();
            }
            // Nothing came during the 50 microseconds of looking, so the thread now sleeps in
            // run_one until a handler is ready.
            if (ran == 0) {
                context.run_one();
            }
        }
    }
};

/// A deadline for reading a request: when it passes, the read is cancelled but the connection stays
/// open, so that the client can still be told 408. (A stream's own expiry would close it.)
class ReadDeadline {
public:
    // Starts unarmed. The stream must outlive this object, since an armed wait cancels reads on
    // its socket.
    ReadDeadline(const asio::any_io_executor& executor, beast::tcp_stream& stream)
        : timer_(executor), state_(std::make_shared<State>(State{&stream, false, false})) {}
    ~ReadDeadline() { disarm(); }
    ReadDeadline(const ReadDeadline&) = delete;
    ReadDeadline& operator=(const ReadDeadline&) = delete;

    void arm(Clock::duration after) {
        disarm();
        // Each arming gets a state of its own. A wait left over from an earlier arming holds the
        // old state, where armed is false, and so cannot cancel the read of the new one.
        state_ = std::make_shared<State>(State{state_->tcp, true, false});
        timer_.expires_after(after);
        timer_.async_wait([state = state_](const boost::system::error_code& error) {
            // Cancelling the timer cannot take back a wait that has already expired and is queued
            // to run; that one arrives without an error, and only the armed flag stops it.
            if (!error && state->armed) {
                state->passed = true;
                boost::system::error_code ignored;
                // The pending read ends with operation_aborted, which alone does not say why;
                // passed, set just before, marks it as a timeout.
                state->tcp->socket().cancel(ignored);
            }
        });
    }
    void disarm() {
        state_->armed = false;
        timer_.cancel();
    }
    // disarm() leaves this flag as it is, so callers can disarm first and then ask whether the
    // deadline caused the error.
    bool passed() const { return state_->passed; }

private:
    // Shared with the wait, which may be queued to run after this deadline has gone.
    struct State {
        beast::tcp_stream* tcp;
        bool armed;
        bool passed;
    };
    asio::steady_timer timer_;
    std::shared_ptr<State> state_;
};

/// How an answer goes out: the request's HTTP version and method, and whether the connection ends.
struct AnswerShape {
    // Beast's form of the version, major times ten plus minor: 11 is HTTP/1.1 and 10 is HTTP/1.0.
    unsigned version = 11;
    // The answer carries the headers of a GET, its length included, but no body.
    bool head = false;
    bool close = false;
};

/// An answer as it goes on the wire, and how much of it is sent already.
struct WireAnswer {
    int status = 0;
    // The size of the full body for the log, also for a HEAD answer that leaves the body out.
    std::size_t bodyBytes = 0;
    std::string bytes;
    // Where HttpFrontend::Impl::send goes on: everything before this offset has already been
    // written to the socket.
    std::size_t sent = 0;
};

/// A storage request's answer, handed from a worker to the connection's lane. The worker that has the
/// answer in time also sends it on a plain connection itself, so that the player does not wait for the
/// lane's thread to wake first; the lane sends what is left, or the 503 once the deadline has passed.
struct PendingAnswer {
    // The worker moves the stage from Waiting to Sending to Done; the lane may only move it from
    // Waiting to Abandoned. Each change is made under the mutex, so exactly one side wins the
    // right to answer.
    enum class Stage { Waiting, Sending, Done, Abandoned };
    explicit PendingAnswer(const asio::any_io_executor& executor) : done(executor) {}
    std::mutex mutex;
    Stage stage = Stage::Waiting;
    WireAnswer answer;
    // Serves as deadline and wake-up in one: it expires at the storage deadline, or is cancelled
    // when the answer is ready. Only the lane's thread touches it.
    asio::steady_timer done;
};

} // namespace

struct HttpFrontend::Impl {
    GameApi& api;
    HttpSettings settings;
    LogLine log;
    // Empty for plain HTTP; its presence decides how each connection is served and whether answers
    // carry Strict-Transport-Security.
    std::optional<asio::ssl::context> tlsContext;
    // Before the lanes: the connections a stopped lane still holds give their places back as it goes.
    AddressCounter counter;
    std::vector<std::unique_ptr<Lane>> lanes;
    std::optional<tcp::acceptor> acceptor;
    // After the lanes: the workers end (and stop posting to the lanes) before the lanes go.
    WorkerPool workers;
    std::atomic<bool> accepting{false};
    std::atomic<bool> stopping{false};
    // Set by stop(); run() subtracts it to see how much of the drain time is left for the workers.
    std::atomic<Clock::time_point> stopRequested{};
    std::mutex drainMutex;
    std::condition_variable drainEnded;
    // Guarded by drainMutex and signalled through drainEnded; tells the drain watch that the lanes
    // have finished by themselves.
    bool lanesEnded = false;
    std::thread drainWatch;
    std::atomic<Clock::rep> lastRefusalLog{0};

    // The counter and the workers read the member settings, not the parameter, which has been
    // moved from by then. This relies on settings being declared before them.
    Impl(GameApi& gameApi, HttpSettings given, LogLine logLine)
        : api(gameApi), settings(std::move(given)), log(std::move(logLine)),
          counter(settings.maxConnections, settings.maxConnectionsPerAddress),
          workers(settings.storageThreads, settings.storageQueue) {
        // Either file name alone turns TLS on, so a half-filled configuration reaches
        // makeServerTlsContext rather than falling back to plain HTTP.
        if (!settings.certFile.empty() || !settings.keyFile.empty()) {
            tlsContext.emplace(makeServerTlsContext(settings.certFile, settings.keyFile));
        }
        // There is at least one lane even for a setting of zero or less, because accepting and
        // run() use the first one.
        const int laneCount = std::max(1, settings.ioThreads);
        for (int i = 0; i < laneCount; ++i) {
            lanes.push_back(std::make_unique<Lane>());
        }
    }

    // Lanes call this at the same time, so log may be entered by several threads. After the
    // address a line reads like "GET /x 200 15B 0.42ms".
    void logRequest(const std::string& address, std::string_view method, std::string_view path, int status,
                    std::size_t bytes, Clock::time_point started) const {
        const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started);
        char duration[32];
        std::snprintf(duration, sizeof duration, "%.2fms", elapsed.count());
        log(address + " " + printable(method) + " " + printable(path) + " " + std::to_string(status) + " " +
            std::to_string(bytes) + "B " + duration);
    }

    /// Over-cap refusals come in floods: one line a second says they happen.
    void logRefusal(const std::string& address) {
        const Clock::rep now = Clock::now().time_since_epoch().count();
        Clock::rep last = lastRefusalLog.load();
        // The exchange succeeds only if the time is still the one read above, so of several
        // callers in the same second one writes the line and the rest stay silent.
        if (now - last >= seconds(1).count() && lastRefusalLog.compare_exchange_strong(last, now)) {
            log(address + " connection refused: over the connection cap (" +
                std::to_string(settings.maxConnections) + " in all, " +
                std::to_string(settings.maxConnectionsPerAddress) + " per address)");
        }
    }

    // Builds the whole message as one string, so that a worker can hand it to a raw send and the
    // lane can continue from any byte offset.
    std::string wireBytes(const ApiResponse& response, AnswerShape shape) const {
        http::response<http::string_body> message{static_cast<http::status>(response.status), shape.version};
        message.set(http::field::content_type, response.contentType);
        if (!response.allow.empty()) {
            message.set(http::field::allow, response.allow);
        }
        if (tlsContext) {
            message.set(http::field::strict_transport_security, kStrictTransportSecurity);
        }
        message.keep_alive(!shape.close);
        // Set from the response and not from the message, whose body stays empty for HEAD while
        // the header must still give the full length.
        message.content_length(response.body.size());
        if (!shape.head) {
            message.body() = response.body;
        }
        std::ostringstream text;
        text << message;
        return std::move(text).str();
    }

    WireAnswer wire(const ApiResponse& response, AnswerShape shape) const {
        return {response.status, response.body.size(), wireBytes(response, shape), 0};
    }

    /// `plain` is the connection's socket when it is not TLS: then the worker may send on it.
    asio::awaitable<WireAnswer> answer(ApiRequest request, AnswerShape shape, beast::tcp_stream* plain,
                                       OpenConnection& open) {
        // None and Brief requests run right here and hold up every connection of this lane
        // meanwhile, so storageWait must say Long for anything that can block.
        if (api.storageWait(request) != GameApi::StorageWait::Long) {
            co_return wire(api.handle(request), shape);
        }
        const auto executor = co_await asio::this_coro::executor;
        auto pending = std::make_shared<PendingAnswer>(executor);
        // Counts from before the request is queued, so time spent waiting for a free worker uses
        // up the deadline too.
        pending->done.expires_after(seconds(settings.storageDeadlineSeconds));
        // With TLS this stays -1: the bytes must first pass through the encrypting stream, which
        // belongs to the lane.
        const int socket = plain != nullptr ? plain->socket().native_handle() : -1;
        using Stage = PendingAnswer::Stage;
        const bool queued =
            workers.tryPost([this, pending, executor, shape, socket, call = std::move(request)] {
                {
                    std::lock_guard lock(pending->mutex);
                    // The deadline passed while the request was still queued: the client has been
                    // promised a 503, so the call is not made at all.
                    if (pending->stage == Stage::Abandoned) {
                        return;
                    }
                }
                WireAnswer answer = wire(api.handle(call), shape);
                {
                    std::lock_guard lock(pending->mutex);
                    if (pending->stage == Stage::Abandoned) {
                        return;
                    }
                    // From here the lane may not answer by itself any more. Without this claim
                    // both threads could write to the socket and mix two answers.
                    pending->stage = Stage::Sending;
                }
                if (socket >= 0) {
                    // MSG_DONTWAIT makes a full socket buffer give a short count instead of
                    // blocking the worker, and MSG_NOSIGNAL turns a closed peer into an error
                    // instead of a SIGPIPE that could end the process.
                    const ssize_t sent =
                        ::send(socket, answer.bytes.data(), answer.bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                    // An error counts as nothing sent, and the lane then tries the write itself.
                    // If 3000 of 5000 bytes went out, the lane sends the remaining 2000.
                    answer.sent = sent > 0 ? static_cast<std::size_t>(sent) : 0;
                }
                {
                    std::lock_guard lock(pending->mutex);
                    pending->answer = std::move(answer);
                    pending->stage = Stage::Done;
                }
                // A timer may not be used from two threads, so the cancel is posted to the lane.
                // It cannot run before the lane waits, since the lane does not suspend between
                // queueing the request and waiting.
                asio::post(executor, [pending] { pending->done.cancel(); });
            });
        if (!queued) {
            co_return wire(storageUnavailable(), shape);
        }
        // Keeps closeConnections from closing the socket meanwhile: the worker holds the bare
        // descriptor, whose number could be given to a new connection after a close.
        open.atWorker = true;
        boost::system::error_code ignored;
        co_await pending->done.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
        std::unique_lock lock(pending->mutex);
        if (pending->stage == Stage::Sending) {
            // The answer came just in time and is going out: wait for the worker to finish sending.
            lock.unlock();
            // No deadline any more: the worker's posted cancel is the only thing that ends this
            // wait, and it comes soon because the send does not block.
            pending->done.expires_at(asio::steady_timer::time_point::max());
            co_await pending->done.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
            lock.lock();
        }
        open.atWorker = false;
        // Checked after the wait whatever ended it, so an answer finished just as the deadline
        // passed is still used.
        if (pending->stage == Stage::Done) {
            co_return std::move(pending->answer);
        }
        // Tells the worker to drop its result. A call already under way is not undone, so a score
        // may be stored although the client is told 503.
        pending->stage = Stage::Abandoned;
        co_return wire(storageUnavailable(), shape);
    }

    template <typename Stream> asio::awaitable<void> send(Stream& stream, const WireAnswer& answer) {
        // The usual case on a plain connection, where the worker has sent everything already.
        if (answer.sent >= answer.bytes.size()) {
            co_return;
        }
        // On expiry Beast closes the stream and the write throws, which ends the connection in
        // connection().
        beast::get_lowest_layer(stream).expires_after(seconds(settings.writeDeadlineSeconds));
        co_await asio::async_write(
            stream, asio::buffer(answer.bytes.data() + answer.sent, answer.bytes.size() - answer.sent),
            asio::use_awaitable);
    }

    template <typename Stream>
    asio::awaitable<void> writeAnswer(Stream& stream, const ApiResponse& response, unsigned version,
                                      bool head, bool close) {
        co_await send(stream, wire(response, {version, head, close}));
    }

    /// Reads and answers requests on one connection until it closes.
    template <typename Stream>
    asio::awaitable<void> serve(Stream& stream, beast::flat_buffer& buffer, OpenConnection& open,
                                const std::string& address) {
        beast::tcp_stream& tcp = beast::get_lowest_layer(stream);
        for (int served = 0;; ++served) {
            // Bytes may already be here, sent along with the previous request; waiting for more
            // could then stall a request that has arrived in full.
            if (buffer.size() == 0) {
                if (stopping) {
                    co_return;
                }
                open.waitingForRequest = true;
                // A new connection must send its first byte within the head deadline; between
                // later requests the idle time applies.
                tcp.expires_after(seconds(served == 0 ? settings.headDeadlineSeconds : settings.idleSeconds));
                boost::system::error_code waited;
                const std::size_t got = co_await stream.async_read_some(
                    buffer.prepare(std::min<std::size_t>(4096, buffer.max_size())),
                    asio::redirect_error(asio::use_awaitable, waited));
                open.waitingForRequest = false;
                // A timeout, a close by the client or a close by stop() while no request had
                // begun: there is nothing to answer.
                if (waited) {
                    co_return;
                }
                buffer.commit(got);
            }
            // Taken once bytes are there, so idle time counts neither in the logged duration nor
            // against the head deadline.
            const Clock::time_point started = Clock::now();
            // Requests are numbered from one, to compare with the limit: with a limit of 100 the
            // hundredth answer announces the close.
            const bool close = co_await readAndAnswer(stream, buffer, open, address, started, served + 1);
            if (close) {
                co_return;
            }
        }
    }

    // Returns true when the connection must end. A failed write of a normal answer throws instead
    // and ends it through connection().
    template <typename Stream>
    asio::awaitable<bool> readAndAnswer(Stream& stream, beast::flat_buffer& buffer, OpenConnection& open,
                                        const std::string& address, Clock::time_point started, int number) {
        beast::tcp_stream& tcp = beast::get_lowest_layer(stream);
        http::request_parser<http::string_body> parser;
        // The parser takes a 32-bit limit; a larger setting is capped rather than wrapped round to
        // a small one.
        parser.header_limit(
            static_cast<std::uint32_t>(std::min<std::size_t>(settings.maxHeaderBytes, UINT32_MAX)));
        parser.body_limit(settings.maxBodyBytes);

        // Answers, logs and drains, then returns true. It reads the parser for the log, so it may
        // be used only before parser.release(); until the headers are complete, method and path
        // are logged as "-".
        const auto refuse = [&](int status, std::string_view message) -> asio::awaitable<bool> {
            const std::string method =
                parser.is_header_done() ? std::string(parser.get().method_string()) : "-";
            const std::string path =
                parser.is_header_done()
                    ? std::string(parser.get().target().substr(0, parser.get().target().find('?')))
                    : "-";
            const ApiResponse response = transportError(status, message);
            try {
                co_await writeAnswer(stream, response, 11, false, true);
            } catch (const boost::system::system_error&) {
                // The client went away before it read the refusal.
            }
            // Logged once answered: what follows is the connection's end, not the request.
            logRequest(address, method, path, status, response.body.size(), started);
            try {
                co_await discardRest(stream);
            } catch (const boost::system::system_error&) {
                // The client reset the connection; it is closed either way.
            }
            co_return true;
        };

        ReadDeadline deadline(co_await asio::this_coro::executor, tcp);
        // The stream's own expiry would close the socket and leave no way to send a 408, so
        // ReadDeadline alone guards this read.
        tcp.expires_never();
        deadline.arm(seconds(settings.headDeadlineSeconds) - (Clock::now() - started));
        boost::system::error_code error;
        co_await http::async_read_header(stream, buffer, parser,
                                         asio::redirect_error(asio::use_awaitable, error));
        deadline.disarm();
        if (error) {
            co_return co_await refuseRead(error, deadline.passed(), refuse, false);
        }
        const auto& header = parser.get();
        // Counts fields, not names: a header sent three times counts as three.
        const std::size_t fields = static_cast<std::size_t>(std::distance(header.begin(), header.end()));
        if (fields > settings.maxHeaders) {
            co_return co_await refuse(431, "the request has more than " +
                                               std::to_string(settings.maxHeaders) + " headers");
        }
        // Without chunked the parser cannot tell where the body ends, and body bytes could be
        // taken for the next request.
        if (header.count(http::field::transfer_encoding) > 0 && !parser.chunked()) {
            co_return co_await refuse(400, "the only transfer coding taken is chunked");
        }
        // Such a client holds its body back until told to go on; without this reply both sides
        // would wait until the body deadline. A request without a body needs no reply.
        if (beast::iequals(header[http::field::expect], "100-continue") && !parser.is_done()) {
            tcp.expires_after(seconds(settings.writeDeadlineSeconds));
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            co_await asio::async_write(stream, asio::buffer(kContinue.data(), kContinue.size()),
                                       asio::redirect_error(asio::use_awaitable, error));
            if (error) {
                co_return true;
            }
        }
        if (!parser.is_done()) {
            tcp.expires_never();
            // One deadline for the whole body, not for each piece, so a slow trickle of bytes does
            // not extend it.
            deadline.arm(seconds(settings.bodyDeadlineSeconds));
            co_await http::async_read(stream, buffer, parser,
                                      asio::redirect_error(asio::use_awaitable, error));
            deadline.disarm();
            if (error) {
                co_return co_await refuseRead(error, deadline.passed(), refuse, true);
            }
        }

        // Moves the message out of the parser, which must not be read after this.
        http::request<http::string_body> message = parser.release();
        if (settings.files != nullptr) {
            // Decoded before the test because isApiPath takes decoded paths; otherwise an API path
            // with an escaped letter would be looked up as a file.
            std::string path =
                decodeUrl(view(message.target()).substr(0, view(message.target()).find('?')), false);
            if (!isApiPath(path)) {
                co_return co_await answerFile(stream, message, std::move(path), address, started, number);
            }
        }
        ApiRequest request;
        request.method = std::string(message.method_string());
        splitTarget(view(message.target()), request);
        request.authorization = std::string(message[http::field::authorization]);
        request.clientAddress = address;
        request.body = std::move(message.body());
        // Copies for the log line, because the request itself is moved into answer().
        const std::string method = request.method;
        const std::string path = request.path;
        tcp.expires_never();
        // Decided before the answer is made, since the Connection header is part of its bytes.
        // During a stop every answer announces the close, which lets the lanes drain.
        const bool close = !message.keep_alive() || stopping || number >= settings.maxRequestsPerConnection;
        const AnswerShape shape{message.version(), method == "HEAD", close};
        beast::tcp_stream* plain = std::is_same_v<Stream, beast::tcp_stream> ? &tcp : nullptr;
        const WireAnswer answered = co_await answer(std::move(request), shape, plain, open);
        co_await send(stream, answered);
        // Written after the send, so the duration includes it; when the send throws, no line is
        // written.
        logRequest(address, method, path, answered.status, answered.bodyBytes, started);
        co_return close;
    }

    /// The game's web files are read on the spot: they never wait on storage.
    template <typename Stream>
    asio::awaitable<bool> answerFile(Stream& stream, const http::request<http::string_body>& request,
                                     std::string path, const std::string& address, Clock::time_point started,
                                     int number) {
        const FileAnswer file = settings.files->serve({view(request.method_string()), view(request.target()),
                                                       view(request[http::field::accept_encoding]),
                                                       view(request[http::field::if_none_match])});
        // The same rule as for API answers in readAndAnswer; the two must stay alike for draining
        // and the request limit to work on both.
        const bool close = !request.keep_alive() || stopping || number >= settings.maxRequestsPerConnection;
        http::response<http::string_body> message{static_cast<http::status>(file.status), request.version()};
        for (const auto& [name, value] : file.headers) {
            message.set(name, value);
        }
        if (tlsContext) {
            message.set(http::field::strict_transport_security, kStrictTransportSecurity);
        }
        message.keep_alive(!close);
        // The length the file answer states, not the size of the body, since the two differ when a
        // body is left out, as for HEAD.
        message.content_length(file.contentLength);
        message.body() = file.body;
        beast::get_lowest_layer(stream).expires_after(seconds(settings.writeDeadlineSeconds));
        co_await http::async_write(stream, message, asio::use_awaitable);
        logRequest(address, view(request.method_string()), path, file.status, file.body.size(), started);
        co_return close;
    }

    /// A refusal is followed by a close; the rest of what the client sends is read and dropped for a
    /// moment first, so that closing with unread data does not reset the connection before the client
    /// has read the refusal.
    template <typename Stream> asio::awaitable<void> discardRest(Stream& stream) {
        beast::tcp_stream& tcp = beast::get_lowest_layer(stream);
        boost::system::error_code error;
        // Tells the client that nothing more comes, so that it can finish reading and close its
        // side.
        tcp.socket().shutdown(tcp::socket::shutdown_send, error);
        // Set once for the whole loop, so all the reads together get one second.
        tcp.expires_after(std::chrono::seconds(1));
        std::array<char, 4096> sink{};
        // Ends at the client's close, at the timeout or after 1 MiB. The total is tested before
        // each read, so the last one may pass the limit by up to 4095 bytes.
        for (std::size_t dropped = 0; !error && dropped < 1024 * 1024;) {
            dropped += co_await tcp.async_read_some(asio::buffer(sink),
                                                    asio::redirect_error(asio::use_awaitable, error));
        }
    }

    template <typename Refuse>
    asio::awaitable<bool> refuseRead(const boost::system::error_code& error, bool late, Refuse& refuse,
                                     bool inBody) {
        // Must come first: a read cancelled by the deadline carries operation_aborted, which
        // further down ends the connection without an answer.
        if (late) {
            co_return co_await refuse(408, inBody ? "the request body did not arrive in time"
                                                  : "the request's headers did not arrive in time");
        }
        if (error == http::error::header_limit || error == http::error::buffer_overflow) {
            co_return co_await refuse(431, "the request's headers are over " +
                                               std::to_string(settings.maxHeaderBytes) + " bytes");
        }
        if (error == http::error::body_limit) {
            co_return co_await refuse(413, "the request body is over " +
                                               std::to_string(settings.maxBodyBytes) + " bytes");
        }
        // The client has gone or the socket was closed here, so nobody is left to answer. These
        // must be sorted out before the category test below, which some of them would also match.
        if (error == http::error::end_of_stream || error == http::error::partial_message ||
            error == asio::error::eof || error == asio::error::operation_aborted ||
            error == asio::error::connection_reset) {
            co_return true;
        }
        // Any one of Beast's HTTP errors serves to name their category; what is left in it at this
        // point is a malformed request.
        if (error.category() == boost::system::error_code(http::error::bad_target).category()) {
            co_return co_await refuse(400, "the request could not be read: " + error.message());
        }
        co_return true;
    }

    // `admission` holds the connection's place under the caps for as long as it is open.
    asio::awaitable<void> connection(tcp::socket socket, [[maybe_unused]] AddressCounter::Admission admission,
                                     std::string address, Lane& lane) {
        // Everything the connection needs lives in this coroutine's frame, so the lane's pointer
        // to open stays valid across suspensions.
        beast::tcp_stream tcp(std::move(socket));
        OpenConnection open{&tcp, false};
        lane.connections.insert(&open);
        const auto leave = [&] { lane.connections.erase(&open); };
        // The buffer can hold the largest permitted headers and 8 KiB more: a limit of 16384 gives
        // 24576. Longer bodies still fit through, as the parser takes them out piece by piece.
        beast::flat_buffer buffer(settings.maxHeaderBytes + 8 * 1024);
        try {
            if (!tlsContext) {
                co_await serve(tcp, buffer, open, address);
            } else {
                co_await serveTls(tcp, buffer, open, address);
            }
        } catch (const std::exception&) {
            // A write that failed or timed out: the client is gone; the connection just ends.
        }
        boost::system::error_code ignored;
        // With TLS the socket has moved into serveTls's stream, so this call may fail; its error
        // is dropped.
        tcp.socket().shutdown(tcp::socket::shutdown_both, ignored);
        // Reached after exceptions too. In the TLS case open.tcp already points to a stream that
        // is gone, so nothing may suspend between the return of serveTls and this line.
        leave();
    }

    asio::awaitable<void> serveTls(beast::tcp_stream& tcp, beast::flat_buffer& buffer, OpenConnection& open,
                                   const std::string& address) {
        tcp.expires_after(seconds(settings.headDeadlineSeconds));
        boost::system::error_code error;
        // Only looks at the first bytes; they stay in the buffer for the handshake.
        const bool looksLikeTls =
            co_await beast::async_detect_ssl(tcp, buffer, asio::redirect_error(asio::use_awaitable, error));
        if (error) {
            co_return;
        }
        // Answered in plain text, which such a client can read. The request is not parsed, so the
        // log has no method or path.
        if (!looksLikeTls) {
            const Clock::time_point started = Clock::now();
            const ApiResponse response = transportError(400, "this port speaks HTTPS only");
            co_await writeAnswer(tcp, response, 11, false, true);
            logRequest(address, "-", "-", 400, response.body.size(), started);
            co_return;
        }
        beast::ssl_stream<beast::tcp_stream> stream(std::move(tcp), *tlsContext);
        // The old stream object has given up its socket; stop() and the drain deadline must close
        // the new one.
        open.tcp = &beast::get_lowest_layer(stream);
        // The handshake gets the bytes already read during detection; left out, the client's
        // opening message would be lost. The result says how many it used, and those are removed
        // below.
        const std::size_t used = co_await stream.async_handshake(
            asio::ssl::stream_base::server, buffer.data(), asio::redirect_error(asio::use_awaitable, error));
        if (error) {
            co_return;
        }
        buffer.consume(used);
        co_await serve(stream, buffer, open, address);
        // The closing TLS exchange gets one second, so a client that never replies does not keep
        // the connection open.
        open.tcp->expires_after(std::chrono::seconds(1));
        co_await stream.async_shutdown(asio::redirect_error(asio::use_awaitable, error));
    }

    asio::awaitable<void> acceptLoop() {
        std::size_t next = 0;
        while (!stopping) {
            // Lanes take turns: with three, the attempts go to 0, 1, 2 and 0 again. Failed and
            // refused ones use up a turn too.
            Lane& lane = *lanes[next++ % lanes.size()];
            boost::system::error_code error;
            // The acceptor runs on the first lane, but the new socket belongs to the chosen lane's
            // context, so its handlers run on that lane's thread.
            tcp::socket socket = co_await acceptor->async_accept(
                lane.context, asio::redirect_error(asio::use_awaitable, error));
            if (error) {
                // stop() closes the acceptor, which ends the pending accept with this error.
                if (stopping || error == asio::error::operation_aborted) {
                    co_return;
                }
                // Out of file descriptors or a connection reset before it was taken: wait a moment
                // rather than spin.
                log("accept failed: " + error.message());
                asio::steady_timer pause(co_await asio::this_coro::executor, std::chrono::milliseconds(50));
                co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, error));
                continue;
            }
            boost::system::error_code ignored;
            // A peer that has already gone gives an error and a default endpoint here instead of
            // an exception, which would end the accept loop.
            const tcp::endpoint peer = socket.remote_endpoint(ignored);
            std::string address = peer.address().to_string();
            AddressCounter::Admission admission = counter.admit(address);
            if (!admission) {
                // Closed without an HTTP answer, so a flood of refused connections costs no
                // coroutine and no write.
                socket.close(ignored);
                logRefusal(address);
                continue;
            }
            // Small answers go out at once instead of waiting for earlier data to be acknowledged.
            socket.set_option(tcp::no_delay(true), ignored);
            // Socket, admission and address are moved into the coroutine and live as long as it
            // does; the lane is passed by reference and belongs to Impl.
            asio::co_spawn(lane.context,
                           connection(std::move(socket), std::move(admission), std::move(address), lane),
                           asio::detached);
        }
    }

    // With waitingOnly, closes only connections between requests; otherwise all but those at a
    // worker.
    void closeConnections(bool waitingOnly) {
        for (auto& lane : lanes) {
            // The set belongs to the lane's thread, so each lane closes its own connections.
            asio::post(lane->context, [lanePtr = lane.get(), waitingOnly] {
                for (OpenConnection* open : lanePtr->connections) {
                    if ((!waitingOnly && !open->atWorker) || open->waitingForRequest) {
                        // The connection's coroutine learns of this through a queued completion,
                        // not inside the call, so it does not erase itself from the set during
                        // this loop.
                        open->tcp->cancel();
                        boost::system::error_code ignored;
                        open->tcp->socket().close(ignored);
                    }
                }
            });
        }
    }
};

HttpFrontend::HttpFrontend(GameApi& api, HttpSettings settings, LogLine log)
    : impl_(std::make_unique<Impl>(api, std::move(settings), std::move(log))) {}

// The watch uses Impl, and destroying a thread that was not joined would end the process, so it is
// joined before impl_ goes.
HttpFrontend::~HttpFrontend() {
    if (impl_->drainWatch.joinable()) {
        impl_->drainWatch.join();
    }
}

// Returns the port really bound, which differs from the setting when that is 0 and the system
// picks one.
int HttpFrontend::bind() {
    Impl& impl = *impl_;
    const std::string where = impl.settings.host + ":" + std::to_string(impl.settings.port);
    try {
        // Takes a numeric IP address, not a host name; anything else throws and is reported by the
        // catch below.
        const auto address = asio::ip::make_address(impl.settings.host);
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(impl.settings.port));
        tcp::acceptor acceptor(impl.lanes.front()->context);
        acceptor.open(endpoint.protocol());
        // Lets a restarted server take its port back from connections still closing; it does not let two
        // servers listen on one port (that would need SO_REUSEPORT, which is never set).
        acceptor.set_option(tcp::acceptor::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(impl.settings.backlog);
        const int port = acceptor.local_endpoint().port();
        // Stored only after every step has worked, so a failed bind leaves run() refusing to
        // start.
        impl.acceptor.emplace(std::move(acceptor));
        return port;
    } catch (const boost::system::system_error& error) {
        if (error.code() == asio::error::address_in_use) {
            throw std::runtime_error("cannot listen on " + where + ": address in use");
        }
        throw std::runtime_error("cannot listen on " + where + ": " + error.code().message());
    }
}

bool HttpFrontend::run() {
    Impl& impl = *impl_;
    if (!impl.acceptor) {
        throw std::runtime_error("the server must bind before it runs");
    }
    asio::co_spawn(impl.lanes.front()->context, impl.acceptLoop(), asio::detached);
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread serves the first lane.
    for (std::size_t i = 1; i < impl.lanes.size(); ++i) {
        threads.emplace_back([lane = impl.lanes[i].get()] { lane->run(); });
    }
    // Set before the first lane starts; a stop() that comes earlier does nothing.
    impl.accepting = true;
    impl.lanes.front()->run();
    for (std::thread& thread : threads) {
        thread.join();
    }
    impl.accepting = false;
    {
        std::lock_guard lock(impl.drainMutex);
        impl.lanesEnded = true;
    }
    impl.drainEnded.notify_all();
    // The workers get what remains of the drain time, but at least half a second: with 10 seconds
    // to drain and 7.5 spent they get 2.5, with 9.8 spent they get 0.5.
    const double left = impl.settings.drainSeconds -
                        std::chrono::duration<double>(Clock::now() - impl.stopRequested.load()).count();
    return impl.workers.waitIdle(std::max(0.5, left));
}

void HttpFrontend::stop() {
    Impl& impl = *impl_;
    // Does nothing before run() accepts or after it has ended. The exchange lets only the first of
    // several callers through, so one watch thread is started.
    if (!impl.accepting || impl.stopping.exchange(true)) {
        return;
    }
    impl.stopRequested = Clock::now();
    // Posted because the acceptor belongs to the first lane, where an accept is pending on it.
    asio::post(impl.lanes.front()->context, [&impl] {
        boost::system::error_code ignored;
        impl.acceptor->close(ignored);
    });
    // Connections in the middle of a request are left to finish; their answer announces the close.
    impl.closeConnections(true);
    for (auto& lane : impl.lanes) {
        // Without the guard each context ends by itself once its last connection is gone.
        asio::post(lane->context, [lanePtr = lane.get()] { lanePtr->keepRunning.reset(); });
    }
    // What is still open at the drain deadline is closed; a lane that still does not end is stopped.
    impl.drainWatch = std::thread([&impl] {
        std::unique_lock lock(impl.drainMutex);
        // The test on lanesEnded covers lanes that finished before this thread began to wait,
        // whose signal would otherwise be missed.
        if (impl.drainEnded.wait_for(lock, seconds(impl.settings.drainSeconds),
                                     [&] { return impl.lanesEnded; })) {
            return;
        }
        impl.log("drain deadline reached: closing the connections still open");
        // Connections at a worker are passed over even now, because their sockets may be in use on
        // another thread.
        impl.closeConnections(false);
        if (impl.drainEnded.wait_for(lock, std::chrono::seconds(1), [&] { return impl.lanesEnded; })) {
            return;
        }
        for (auto& lane : impl.lanes) {
            // Ends the lane's loop with coroutines still suspended; their frames are destroyed
            // together with the context.
            lane->context.stop();
        }
    });
}

bool HttpFrontend::tls() const {
    return impl_->tlsContext.has_value();
}

// False again as soon as stop() is called, although open requests may still be finishing.
bool HttpFrontend::running() const {
    return impl_->accepting && !impl_->stopping;
}

} // namespace orbit::server

#include "server/HttpFrontend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <stdexcept>

namespace orbit::server {
namespace {

const char* reasonCode(int status) {
    switch (status) {
    case 400:
        return "bad_request";
    case 404:
        return "not_found";
    case 405:
        return "method_not_allowed";
    case 413:
        return "body_too_large";
    case 414:
        return "uri_too_long";
    default:
        return status >= 500 ? "internal_error" : "bad_request";
    }
}

/// What a client put in the path goes to the log with control characters masked, one request one line.
std::string printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return text;
}

// The start of the request each worker thread is serving, for the duration in its log line.
thread_local std::chrono::steady_clock::time_point requestStarted;

} // namespace

struct HttpFrontend::Impl {
    GameApi& api;
    HttpSettings settings;
    LogLine log;
    std::unique_ptr<httplib::Server> server;
    bool tls = false;

    void serve(const httplib::Request& request, httplib::Response& response) {
        if (settings.files != nullptr && !isApiPath(request.path)) {
            serveFile(request, response);
            return;
        }
        ApiRequest call;
        call.method = request.method;
        call.path = request.path;
        for (const auto& [key, value] : request.params) {
            call.query.try_emplace(key, value);
        }
        call.authorization = request.get_header_value("Authorization");
        call.body = request.body;
        const ApiResponse answer = api.handle(call);
        response.status = answer.status;
        if (!answer.allow.empty()) {
            response.set_header("Allow", answer.allow);
        }
        response.set_content(answer.body, answer.contentType.c_str());
    }

    void serveFile(const httplib::Request& request, httplib::Response& response) {
        const std::string acceptEncoding = request.get_header_value("Accept-Encoding");
        const std::string ifNoneMatch = request.get_header_value("If-None-Match");
        FileAnswer answer =
            settings.files->serve({request.method, request.target, acceptEncoding, ifNoneMatch});
        response.status = answer.status;
        std::string contentType = "application/octet-stream";
        for (auto& [name, value] : answer.headers) {
            if (name == "Content-Type") {
                contentType = value;
            } else {
                response.set_header(name.c_str(), value);
            }
        }
        if (answer.status == 304 || answer.contentLength == 0) {
            return;
        }
        // Given as a body, the answer would be compressed again on the way; a sized provider is sent as
        // it is, and not at all for HEAD.
        auto body = std::make_shared<const std::string>(std::move(answer.body));
        response.set_content_provider(
            answer.contentLength, contentType,
            [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset + length > body->size()) {
                    return false;
                }
                sink.write(body->data() + offset, length);
                return true;
            });
    }
};

HttpFrontend::HttpFrontend(GameApi& api, HttpSettings settings, LogLine log)
    : impl_(std::make_unique<Impl>(Impl{api, std::move(settings), std::move(log), nullptr, false})) {
    Impl& impl = *impl_;
    if (!impl.settings.certFile.empty() || !impl.settings.keyFile.empty()) {
        auto secure = std::make_unique<httplib::SSLServer>(impl.settings.certFile.c_str(),
                                                           impl.settings.keyFile.c_str());
        if (!secure->is_valid()) {
            throw std::runtime_error("cannot load the TLS certificate " + impl.settings.certFile +
                                     " and key " + impl.settings.keyFile);
        }
        impl.server = std::move(secure);
        impl.tls = true;
    } else {
        impl.server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *impl.server;
    const auto threads = static_cast<std::size_t>(std::max(1, impl.settings.threads));
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(impl.settings.maxBodyBytes);
    server.set_keep_alive_max_count(10000);
    // Small answers go out at once instead of waiting for the client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);

    const auto handler = [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.serve(request, response);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    server.Options(".*", handler);

    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStarted = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Answers the transport refuses by itself (413, a broken request line) get the API's error body.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            const std::string message = response.status == 413 ? "the request body is too large"
                                                               : "the request could not be read (HTTP " +
                                                                     std::to_string(response.status) + ")";
            response.set_content(errorBody(reasonCode(response.status), message), "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content(errorBody("internal_error", "the server failed to handle the request"),
                                 "application/json");
        });
    server.set_logger([&impl](const httplib::Request& request, const httplib::Response& response) {
        const auto elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStarted);
        char duration[32];
        std::snprintf(duration, sizeof duration, "%.2fms", elapsed.count());
        impl.log(request.remote_addr + " " + printable(request.method) + " " + printable(request.path) + " " +
                 std::to_string(response.status) + " " + std::to_string(response.body.size()) + "B " +
                 duration);
    });
}

HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::bind() {
    httplib::Server& server = *impl_->server;
    if (impl_->settings.port == 0) {
        const int port = server.bind_to_any_port(impl_->settings.host);
        if (port <= 0) {
            throw std::runtime_error("cannot listen on " + impl_->settings.host);
        }
        return port;
    }
    if (!server.bind_to_port(impl_->settings.host, impl_->settings.port)) {
        throw std::runtime_error("cannot listen on " + impl_->settings.host + ":" +
                                 std::to_string(impl_->settings.port));
    }
    return impl_->settings.port;
}

void HttpFrontend::run() {
    impl_->server->listen_after_bind();
}

void HttpFrontend::stop() {
    impl_->server->stop();
}

bool HttpFrontend::tls() const {
    return impl_->tls;
}

bool HttpFrontend::running() const {
    return impl_->server->is_running();
}

} // namespace orbit::server

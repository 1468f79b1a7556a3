// orbitsling-server: the game's backend. See docs/server-api.md for the API and --help for the options.

#include "server/GameApi.h"
#include "server/HttpFrontend.h"
#include "server/PostgresStorage.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/SqliteStorage.h"
#include "server/WebFiles.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

using namespace orbit::server;

namespace {

std::unique_ptr<Storage> openStorage(const ServerOptions& options, std::string& description) {
    if (!options.postgres.empty()) {
        description = "postgres";
        return std::make_unique<PostgresStorage>(options.postgres, std::max(2, options.threads / 4),
                                                 options.storage);
    }
    const std::string file = options.database.empty() ? defaultDatabasePath() : options.database;
    description = "sqlite " + file;
    description += options.syncFull ? " (sync full)" : " (sync normal)";
    // The I/O threads read top lists themselves: each has a read connection to spare, so none waits for
    // one that a storage thread holds.
    return std::make_unique<SqliteStorage>(file, std::max(2, options.threads / 4) + options.front.ioThreads,
                                           options.syncFull ? SqliteSync::Full : SqliteSync::Normal,
                                           options.storage);
}

std::unique_ptr<WebFiles> openWebFiles(const ServerOptions& options) {
    if (!options.webFolder.empty()) {
        return std::make_unique<WebFiles>(options.webFolder);
    }
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return nullptr;
    }
    const auto folder = defaultWebFolder(executable);
    return folder ? std::make_unique<WebFiles>(*folder) : nullptr;
}

/// Every connection is a file descriptor: take the most the system allows this process, and say so when
/// that is fewer than the connection cap needs.
void raiseOpenFileLimit(std::size_t connections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return;
    }
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    constexpr rlim_t kSpare = 64; // storage, log and listening descriptors
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < connections + kSpare) {
        logLine("warning: the open-file limit is " + std::to_string(limit.rlim_cur) + ", fewer than " +
                std::to_string(connections) +
                " connections need; raise it (ulimit -n) or lower --max-connections");
    }
}

} // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = parseServerOptions({argv + 1, argv + argc});
    if (!parsed.options) {
        std::fprintf(stderr, "orbitsling-server: %s\n%s", parsed.error.c_str(), serverUsage().c_str());
        return 2;
    }
    const ServerOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(serverUsage().c_str(), stdout);
        return 0;
    }

    // The signals are taken by one watcher thread; every other thread, the workers too, inherits the block.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        std::string storageDescription;
        const std::unique_ptr<Storage> storage = openStorage(options, storageDescription);
        ServerClock clock;
        ApiSettings apiSettings = options.api;
        apiSettings.sessionSeconds = static_cast<std::int64_t>(options.sessionHours) * 3600;
        apiSettings.allowTestClock = options.allowTestClock;
        GameApi api(*storage, clock, apiSettings, logLine);

        HttpSettings httpSettings = options.front;
        httpSettings.host = options.host;
        httpSettings.port = options.port;
        httpSettings.certFile = options.certFile;
        httpSettings.keyFile = options.keyFile;
        httpSettings.storageThreads = options.threads;
        raiseOpenFileLimit(httpSettings.maxConnections);
        const std::unique_ptr<WebFiles> webFiles = openWebFiles(options);
        httpSettings.files = webFiles.get();
        HttpFrontend frontend(api, httpSettings, logLine);
        const int port = frontend.bind();
        if (options.allowTestClock) {
            logLine("warning: the test clock is enabled (POST /test/clock); this server is not for players");
        }
        logLine(std::string("listening on ") + (frontend.tls() ? "https" : "http") + "://" + options.host +
                ":" + std::to_string(port) + " with " + storageDescription);
        logLine(webFiles ? "serving the web build from " + webFiles->root().string()
                         : "serving no web build");

        std::atomic<bool> runEnded{false};
        std::thread watcher([&] {
            int received = 0;
            sigwait(&stopSignals, &received);
            if (received == SIGUSR1) {
                return;
            }
            logLine(std::string("stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT") +
                    ": finishing requests in flight");
            // A signal that comes before the server accepts would otherwise be lost.
            while (!frontend.running() && !runEnded) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            frontend.stop();
        });
        const bool storageDone = frontend.run();
        runEnded = true;
        // When the server ended by itself the watcher still waits: wake it.
        pthread_kill(watcher.native_handle(), SIGUSR1);
        watcher.join();
        if (!storageDone) {
            // A storage call that hangs would hold the exit for good: leave without it. Nothing it
            // could still write was acknowledged to a player.
            logLine("stopped with a storage call still unanswered at the drain deadline");
            std::_Exit(1);
        }
        logLine("stopped");
    } catch (const std::exception& error) {
        logLine(std::string("orbitsling-server: ") + error.what());
        return 1;
    }
    return 0;
}

#include "server/ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace orbit::server {
namespace {

template <typename Number> bool readNumber(const std::string& text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

std::string serverUsage() {
    return "usage: orbitsling-server [--host ADDR] [--port N] [--db FILE | --postgres CONNINFO]\n"
           "                         [--cert FILE --key FILE] [options]\n"
           "\n"
           "  --host ADDR          address to listen on (default 127.0.0.1)\n"
           "  --port N             port to listen on, 0 for any free one (default 8765)\n"
           "  --db FILE            SQLite file (default " +
           defaultDatabasePath() +
           ")\n"
           "  --postgres CONNINFO  use PostgreSQL instead, e.g. \"host=db.local dbname=orbitsling "
           "user=game\";\n"
           "                       keep the password in PGPASSWORD or ~/.pgpass, not on the command line\n"
           "  --sync normal|full   SQLite: normal keeps every answered score when the server is killed;\n"
           "                       full also when the machine loses power, at a disk sync per commit\n"
           "                       (default normal)\n"
           "  --cert FILE          TLS certificate (PEM); with --key the server speaks HTTPS only\n"
           "  --key FILE           TLS private key (PEM)\n"
           "  --web DIR            serve the game's web build from DIR beside the API (default: the build's\n"
           "                       web/dist two folders above this program's folder, when it exists)\n"
           "  --threads N          requests (and keep-alive connections) served at once (default 32)\n"
           "  --session-hours N    how long a session token lasts (default 24)\n"
           "  --submit-rate R      score submissions per second a session regains (default 1)\n"
           "  --submit-burst N     score submissions a session may make at once (default 10)\n"
           "  --allow-test-clock   serve POST /test/clock, which fixes the server's clock; for tests only\n"
           "  --help               show this text\n";
}

std::string defaultDatabasePath() {
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return "orbitsling-server.db";
    }
    return (base / "Orbitsling" / "Orbitsling" / "server.db").string();
}

ParsedOptions parseServerOptions(const std::vector<std::string>& arguments) {
    ServerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--allow-test-clock") {
            options.allowTestClock = true;
            continue;
        }
        static constexpr std::string_view kTakingValues[] = {
            "--host",    "--port",          "--db",          "--postgres",     "--cert", "--key",
            "--threads", "--session-hours", "--submit-rate", "--submit-burst", "--sync", "--web"};
        if (std::find(std::begin(kTakingValues), std::end(kTakingValues), name) == std::end(kTakingValues)) {
            return {std::nullopt, "unknown option " + name};
        }
        if (i + 1 >= arguments.size()) {
            return {std::nullopt, name + " needs a value"};
        }
        const std::string& value = arguments[++i];
        bool good = true;
        if (name == "--host") {
            options.host = value;
        } else if (name == "--port") {
            good = readNumber(value, options.port) && options.port >= 0 && options.port <= 65535;
        } else if (name == "--db") {
            options.database = value;
        } else if (name == "--sync") {
            good = value == "normal" || value == "full";
            options.syncFull = value == "full";
        } else if (name == "--postgres") {
            options.postgres = value;
        } else if (name == "--cert") {
            options.certFile = value;
        } else if (name == "--key") {
            options.keyFile = value;
        } else if (name == "--web") {
            options.webFolder = value;
            good = !value.empty();
        } else if (name == "--threads") {
            good = readNumber(value, options.threads) && options.threads >= 1 && options.threads <= 1024;
        } else if (name == "--session-hours") {
            good = readNumber(value, options.sessionHours) && options.sessionHours >= 1;
        } else if (name == "--submit-rate") {
            good = readNumber(value, options.submitsPerSecond) && options.submitsPerSecond > 0;
        } else if (name == "--submit-burst") {
            good = readNumber(value, options.submitBurst) && options.submitBurst >= 1;
        } else {
            return {std::nullopt, "unknown option " + name};
        }
        if (!good) {
            return {std::nullopt, "bad value for " + name + ": " + value};
        }
    }
    if (!options.database.empty() && !options.postgres.empty()) {
        return {std::nullopt, "--db and --postgres exclude each other"};
    }
    if (options.certFile.empty() != options.keyFile.empty()) {
        return {std::nullopt, "--cert and --key go together"};
    }
    return {options, {}};
}

} // namespace orbit::server

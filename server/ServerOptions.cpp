/*
 * Turns the command line into a ServerOptions or a single error message, and builds the help text.
 * The numeric limits are rows of two tables that hold each option's name, bounds and target field;
 * parseServerOptions looks a name up in both and handles the remaining names in a chain of
 * comparisons. Each value is checked as it is read and the first bad one ends the parse, while
 * rules between two options wait until all arguments are in. The result is plain data: no file is
 * opened and no connection made here.
 */
#include "server/ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace orbit::server {
namespace {

// Succeeds only if the whole text is the number: from_chars skips no blanks and takes no leading
// '+', and the end check refuses leftovers, so " 80" and "80x" both fail. The type decides the
// spelling: "1e3" is 1000 as a double but fails as an int, where reading stops at the 'e'. After a
// false result out may still have been written, as with "80x", so it must not be used then.
template <typename Number> bool readNumber(const std::string& text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

/// An option of the HTTP front: a whole number or a number of seconds within bounds.
struct FrontOption {
    std::string_view name;
    double least;
    double most;
    // True in the rows that fill count or number, where the conversion would otherwise silently
    // drop a fraction.
    bool whole;
    // Each row of kFrontOptions sets exactly one of these three member pointers, which picks both
    // the field and the type the value is converted to. setFrontOption takes number when the other
    // two are null, so a row with none set would go through a null member pointer.
    double HttpSettings::*seconds = nullptr;
    std::size_t HttpSettings::*count = nullptr;
    int HttpSettings::*number = nullptr;
};

// The upper bounds also keep the later conversions in range: the largest for an int field is 1e9,
// below the 2147483647 a 32-bit int holds. A new row needs no change in the parser, but its help
// text has to be added to serverUsage by hand.
constexpr FrontOption kFrontOptions[] = {
    {"--io-threads", 1, 256, true, nullptr, nullptr, &HttpSettings::ioThreads},
    {"--storage-queue", 1, 1e6, true, nullptr, &HttpSettings::storageQueue, nullptr},
    {"--storage-deadline", 0.01, 3600, false, &HttpSettings::storageDeadlineSeconds, nullptr, nullptr},
    {"--max-header-bytes", 1024, 1 << 20, true, nullptr, &HttpSettings::maxHeaderBytes, nullptr},
    {"--max-headers", 4, 10000, true, nullptr, &HttpSettings::maxHeaders, nullptr},
    {"--max-body-bytes", 1024, 1 << 24, true, nullptr, &HttpSettings::maxBodyBytes, nullptr},
    {"--head-timeout", 0.01, 3600, false, &HttpSettings::headDeadlineSeconds, nullptr, nullptr},
    {"--body-timeout", 0.01, 3600, false, &HttpSettings::bodyDeadlineSeconds, nullptr, nullptr},
    {"--idle-timeout", 0.01, 86400, false, &HttpSettings::idleSeconds, nullptr, nullptr},
    {"--max-requests-per-connection", 1, 1e9, true, nullptr, nullptr,
     &HttpSettings::maxRequestsPerConnection},
    {"--max-connections", 1, 1e7, true, nullptr, &HttpSettings::maxConnections, nullptr},
    {"--max-connections-per-address", 1, 1e7, true, nullptr, &HttpSettings::maxConnectionsPerAddress,
     nullptr},
    {"--backlog", 1, 1e6, true, nullptr, nullptr, &HttpSettings::backlog},
    {"--drain-timeout", 0.01, 3600, false, &HttpSettings::drainSeconds, nullptr, nullptr},
};

// Leaves settings untouched when it returns false.
bool setFrontOption(const FrontOption& option, const std::string& text, HttpSettings& settings) {
    double value = 0;
    // The bounds come before the cast, so 1e300 is refused before a conversion to long long that
    // could not hold it. The cast drops the fraction: for --max-headers, 64.5 becomes 64, differs
    // from the value read and is refused, while 6.4e1 equals 64 and passes.
    if (!readNumber(text, value) || value < option.least || value > option.most ||
        (option.whole && value != static_cast<double>(static_cast<long long>(value)))) {
        return false;
    }
    if (option.seconds != nullptr) {
        settings.*option.seconds = value;
    } else if (option.count != nullptr) {
        settings.*option.count = static_cast<std::size_t>(value);
    } else {
        settings.*option.number = static_cast<int>(value);
    }
    return true;
}

/// An option of the storage, its timeouts, abuse limits and retention: a number within bounds.
struct NumberOption {
    std::string_view name;
    // Both bounds are in the unit the user types, as they are checked before scale is applied:
    // --guest-days takes 1 to 36500 days, not seconds.
    double least;
    double most;
    // A function rather than a member pointer, because the targets sit inside nested members such
    // as api.submissions.perSecond, which a single pointer to member cannot name. The lambdas in
    // the table capture nothing, so they convert to this plain pointer.
    double& (*field)(ServerOptions&);
    double scale = 1; ///< the option's unit in the field's
};

constexpr double kDay = 24 * 60 * 60;
constexpr double kMegabyte = 1024 * 1024;

// Rows without a last value keep a scale of 1. With one, --session-grace-days 7 stores 7 * 86400 =
// 604800 seconds, and --min-free-mb 64 stores 64 * 1048576 = 67108864 bytes. The targets are
// doubles, so fractions are fine: --guest-days 1.5 stores 129600.
constexpr NumberOption kNumberOptions[] = {
    {"--submit-rate", 1e-6, 1e6, [](ServerOptions& o) -> double& { return o.api.submissions.perSecond; }},
    {"--submit-burst", 1, 1e6, [](ServerOptions& o) -> double& { return o.api.submissions.burst; }},
    {"--name-rate", 1e-6, 1e6, [](ServerOptions& o) -> double& { return o.api.nameChanges.perSecond; }},
    {"--name-burst", 1, 1e6, [](ServerOptions& o) -> double& { return o.api.nameChanges.burst; }},
    {"--rank-rate", 1e-6, 1e6, [](ServerOptions& o) -> double& { return o.api.rankReads.perSecond; }},
    {"--rank-burst", 1, 1e6, [](ServerOptions& o) -> double& { return o.api.rankReads.burst; }},
    {"--address-session-rate", 1e-6, 1e6,
     [](ServerOptions& o) -> double& { return o.api.sessionsPerAddress.perSecond; }},
    {"--address-session-burst", 1, 1e6,
     [](ServerOptions& o) -> double& { return o.api.sessionsPerAddress.burst; }},
    {"--device-session-rate", 1e-6, 1e6,
     [](ServerOptions& o) -> double& { return o.api.sessionsPerDevice.perSecond; }},
    {"--device-session-burst", 1, 1e6,
     [](ServerOptions& o) -> double& { return o.api.sessionsPerDevice.burst; }},
    {"--session-grace-days", 0, 3650,
     [](ServerOptions& o) -> double& { return o.api.expiredSessionGraceSeconds; }, kDay},
    {"--guest-days", 1, 36500, [](ServerOptions& o) -> double& { return o.api.guestRetentionSeconds; }, kDay},
    {"--pg-connect-timeout", 1, 3600, [](ServerOptions& o) -> double& { return o.storage.connectSeconds; }},
    {"--pg-statement-timeout", 0.001, 3600,
     [](ServerOptions& o) -> double& { return o.storage.statementSeconds; }},
    {"--sqlite-busy-timeout", 0.001, 3600, [](ServerOptions& o) -> double& { return o.storage.busySeconds; }},
    {"--min-free-mb", 0, 1e7, [](ServerOptions& o) -> double& { return o.storage.minFreeBytes; }, kMegabyte},
};

// Null only says that the name is not in this table; parseServerOptions decides whether that is an
// error. The match is exact, so neither abbreviations nor a --name=value form are found. A hit
// points into the constexpr table and stays valid as long as the program runs.
const NumberOption* findNumberOption(std::string_view name) {
    for (const NumberOption& option : kNumberOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// No name is in both tables; one that was would be handled as a front option, since
// parseServerOptions tests that result first.
const FrontOption* findFrontOption(std::string_view name) {
    for (const FrontOption& option : kFrontOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

} // namespace

// Names and defaults are typed out here, apart from the tables and the initialisers in
// ServerOptions, so a change there has to be repeated in this text. Only the database path is
// worked out at the call, and it shows what the current environment gives.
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
           "  --threads N          requests that use storage handled at once (default 32)\n"
           "  --session-hours N    how long a session token lasts (default 24)\n"
           "  --allow-test-clock   serve POST /test/clock, which fixes the server's clock; for tests only\n"
           "  --help               show this text\n"
           "\n"
           "Connections and their limits (seconds may have decimals):\n"
           "  --io-threads N                     threads that hold the connections (default 8)\n"
           "  --storage-queue N                  requests waiting for a storage thread; beyond, 503\n"
           "                                     (default 1024)\n"
           "  --storage-deadline S               a request's storage must answer within S, else 503\n"
           "                                     storage_unavailable (default 5)\n"
           "  --max-header-bytes N               request line and headers, in bytes; beyond, 431\n"
           "                                     (default 8192)\n"
           "  --max-headers N                    headers in one request; beyond, 431 (default 64)\n"
           "  --max-body-bytes N                 request body, counted as it arrives; beyond, 413\n"
           "                                     (default 16384)\n"
           "  --head-timeout S                   from a request's first byte to its last header\n"
           "                                     (default 10)\n"
           "  --body-timeout S                   for the body once the headers are in (default 10)\n"
           "  --idle-timeout S                   a kept-alive connection waiting for its next request\n"
           "                                     (default 60)\n"
           "  --max-requests-per-connection N    then the connection is closed (default 1000)\n"
           "  --max-connections N                open at once; new ones beyond are closed (default 10000)\n"
           "  --max-connections-per-address N    open at once from one client address (default 256)\n"
           "  --backlog N                        connections waiting to be accepted (default 4096)\n"
           "  --drain-timeout S                  after SIGTERM, for the requests in flight (default 10)\n"
           "\n"
           "Abuse limits: each a bucket of BURST uses that regains RATE per second, kept in the storage (so\n"
           "shared by every server on one PostgreSQL database); beyond, 429 rate_limited:\n"
           "  --address-session-rate R, --address-session-burst N\n"
           "                                     new sessions per client address, IPv6 per /64 (1, 60)\n"
           "  --device-session-rate R, --device-session-burst N\n"
           "                                     new sessions per device id (0.1, 10)\n"
           "  --submit-rate R, --submit-burst N  score submissions per player (1, 10)\n"
           "  --name-rate R, --name-burst N      name changes per player (0.0167, 5)\n"
           "  --rank-rate R, --rank-burst N      own-rank reads per player (2, 30)\n"
           "\n"
           "Storage:\n"
           "  --pg-connect-timeout S             PostgreSQL connect_timeout (default 3)\n"
           "  --pg-statement-timeout S           PostgreSQL statement_timeout, also the longest wait for an\n"
           "                                     answer; then 503 storage_unavailable (default 4)\n"
           "  --sqlite-busy-timeout S            SQLite: a write waits this long for the file (default 4)\n"
           "  --min-free-mb N                    SQLite: /health is 503 below this much free disk (default "
           "64)\n"
           "  --session-grace-days D             expired sessions are kept D days, so a late client hears\n"
           "                                     session_expired, then removed (default 7)\n"
           "  --guest-days D                     players who never named themselves nor scored are removed\n"
           "                                     D days after their last session ended (default 30)\n";
}

std::string defaultDatabasePath() {
    std::filesystem::path base;
    // An empty variable counts as unset, so an empty XDG_DATA_HOME falls through to HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return "orbitsling-server.db";
    }
    // With HOME=/home/player and no XDG_DATA_HOME this is
    // /home/player/.local/share/Orbitsling/Orbitsling/server.db. Only the path is built; its
    // folders are not created here.
    return (base / "Orbitsling" / "Orbitsling" / "server.db").string();
}

// Expects the arguments without the program name, which would be refused as an unknown option.
// They apply from left to right, so a repeated option keeps its last value.
ParsedOptions parseServerOptions(const std::vector<std::string>& arguments) {
    ServerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on, so a mistake elsewhere on the line still returns an error instead
            // of options with help set.
            options.help = true;
            continue;
        }
        if (name == "--allow-test-clock") {
            options.allowTestClock = true;
            continue;
        }
        // This list and the chain of comparisons below must name the same options: a branch whose
        // name is missing here is never reached. Testing the name before asking for a value lets a
        // misspelt last argument be reported as unknown rather than as lacking a value.
        static constexpr std::string_view kTakingValues[] = {
            "--host",    "--port",          "--db",   "--postgres", "--cert", "--key",
            "--threads", "--session-hours", "--sync", "--web"};
        const FrontOption* front = findFrontOption(name);
        const NumberOption* number = findNumberOption(name);
        if (front == nullptr && number == nullptr &&
            std::find(std::begin(kTakingValues), std::end(kTakingValues), name) == std::end(kTakingValues)) {
            return {std::nullopt, "unknown option " + name};
        }
        if (i + 1 >= arguments.size()) {
            return {std::nullopt, name + " needs a value"};
        }
        // The next argument is taken as it stands, even if it looks like an option: in "--db
        // --help" the file is named "--help". The increment keeps the loop from reading the value
        // as a name.
        const std::string& value = arguments[++i];
        bool good = true;
        if (front != nullptr) {
            good = setFrontOption(*front, value, options.front);
        } else if (number != nullptr) {
            double read = 0;
            // "nan" does read as a double, but it fails both comparisons and is refused.
            good = readNumber(value, read) && read >= number->least && read <= number->most;
            // A refused value is stored too, which has no effect: the return below carries only
            // the error, not these options.
            number->field(options) = read * number->scale;
        } else if (name == "--host") {
            options.host = value;
        } else if (name == "--port") {
            // Two checks share the work: 99999999999 does not fit an int and fails in readNumber,
            // while 70000 reads well and fails the range.
            good = readNumber(value, options.port) && options.port >= 0 && options.port <= 65535;
        } else if (name == "--db") {
            options.database = value;
        } else if (name == "--sync") {
            // Any other word, "Full" included, is an error rather than a silent fall back to
            // normal.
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
            // An empty webFolder already stands for the build's own folder, so an empty argument
            // is refused instead of quietly meaning that.
            good = !value.empty();
        } else if (name == "--threads") {
            // Read as an int, so "32.0" is refused here although --io-threads, read as a double,
            // takes it.
            good = readNumber(value, options.threads) && options.threads >= 1 && options.threads <= 1024;
        } else if (name == "--session-hours") {
            good = readNumber(value, options.sessionHours) && options.sessionHours >= 1;
        } else {
            // Reached only by a name that is in kTakingValues but has no branch above.
            return {std::nullopt, "unknown option " + name};
        }
        if (!good) {
            return {std::nullopt, "bad value for " + name + ": " + value};
        }
    }
    // Checked after the loop so that the order of the options does not matter. An empty value
    // counts as not given, so --db "" beside --postgres passes.
    if (!options.database.empty() && !options.postgres.empty()) {
        return {std::nullopt, "--db and --postgres exclude each other"};
    }
    // The two differ in emptiness exactly when one is set without the other; both empty means no
    // TLS files were given.
    if (options.certFile.empty() != options.keyFile.empty()) {
        return {std::nullopt, "--cert and --key go together"};
    }
    return {options, {}};
}

} // namespace orbit::server

#pragma once
/// The command line of orbitsling-server.

#include "server/GameApi.h"
#include "server/HttpFrontend.h"
#include "server/Storage.h"

#include <optional>
#include <string>
#include <vector>

namespace orbit::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;
    std::string database;  ///< SQLite file; empty: the default file in the user's data folder
    std::string postgres;  ///< libpq connection string; when set, PostgreSQL instead of SQLite
    bool syncFull = false; ///< SQLite: sync every commit to disk ("--sync full")
    std::string certFile;
    std::string keyFile;
    std::string webFolder; ///< the web build served beside the API; empty: the build's own, when there is one
    bool allowTestClock = false;
    ApiSettings api;         ///< limits and retention; the session length comes from sessionHours
    StorageSettings storage; ///< database timeouts and the free-space floor
    int sessionHours = 24;
    int threads = 32;
    HttpSettings front; ///< the connection limits and deadlines; host, port and TLS files are above
    bool help = false;
};

struct ParsedOptions {
    std::optional<ServerOptions> options;
    std::string error; ///< when options is empty
};

ParsedOptions parseServerOptions(const std::vector<std::string>& arguments);

/// The --help text.
std::string serverUsage();

/// $XDG_DATA_HOME/Orbitsling/Orbitsling/server.db, else under ~/.local/share, beside the game's
/// preferences; a relative "orbitsling-server.db" when neither is known.
std::string defaultDatabasePath();

} // namespace orbit::server

/*
 * Gives each test a storage of its own, either a SQLite file in a temporary folder or a PostgreSQL
 * schema with a unique name. The schema is chosen through the connection string, so the storage
 * opened here and a server started with serverArguments() work on the same data.
 */
#include "StorageKinds.h"

#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

#include <atomic>
#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>
#include <unistd.h>

namespace orbit::test {
namespace {

void runOnPostgres(const std::string& connectionInfo, const std::string& sql) {
    PGconn* connection = PQconnectdb(connectionInfo.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot reach the test PostgreSQL: " + message);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    // For several statements in one string PQexec returns the last result; commands without rows
    // report PGRES_COMMAND_OK.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!ok) {
        throw std::runtime_error("test PostgreSQL: " + message);
    }
}

} // namespace

StorageUnderTest::StorageUnderTest(StorageKind kind) : kind_(kind) {
    if (kind_ == StorageKind::Postgres) {
        const char* base = std::getenv("ORBIT_TEST_POSTGRES");
        if (!base || !*base) {
            available_ = false;
            return;
        }
        static std::atomic<int> counter{0};
        // Process id and counter keep parallel runs and several storages in one run apart, as in
        // orbit_test_4242_0. A later process may get the same id, hence the DROP before the
        // CREATE.
        schema_ = "orbit_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        runOnPostgres(base, "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_);
        connectionInfo_ = std::string(base) + " options='-csearch_path=" + schema_ + "'";
    }
    storage_ = open();
}

StorageUnderTest::~StorageUnderTest() {
    storage_.reset();
    if (kind_ == StorageKind::Postgres && available_) {
        // An exception leaving a destructor would terminate the test program.
        try {
            runOnPostgres(std::getenv("ORBIT_TEST_POSTGRES"),
                          "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        } catch (const std::exception&) {
            // A schema left behind only takes room in a throwaway database.
        }
    }
}

std::unique_ptr<server::Storage> StorageUnderTest::open() const {
    if (kind_ == StorageKind::Sqlite) {
        return std::make_unique<server::SqliteStorage>(dir_.path() / "server.db", 3);
    }
    return std::make_unique<server::PostgresStorage>(connectionInfo_, 3);
}

void StorageUnderTest::reopen() {
    // Closing first matters: assigning directly would open the new storage while the old one still
    // held the data.
    storage_.reset();
    storage_ = open();
}

std::vector<std::string> StorageUnderTest::serverArguments() const {
    if (kind_ == StorageKind::Sqlite) {
        return {"--db", (dir_.path() / "server.db").string()};
    }
    return {"--postgres", connectionInfo_};
}

} // namespace orbit::test

#pragma once
// The two storages under test. PostgreSQL cases need a running server named by the environment variable
// ORBIT_TEST_POSTGRES (a libpq connection string; scripts/with-postgres.sh sets it up); without it they
// are skipped with a message saying so.

#include "server/Storage.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace orbit::test {

enum class StorageKind { Sqlite, Postgres };

inline void PrintTo(StorageKind kind, std::ostream* out) {
    *out << (kind == StorageKind::Sqlite ? "Sqlite" : "Postgres");
}

/// Test names "Sqlite" and "Postgres" for suites instantiated over both kinds.
inline std::string storageName(const ::testing::TestParamInfo<StorageKind>& kind) {
    return kind.param == StorageKind::Sqlite ? "Sqlite" : "Postgres";
}

/// A fresh, empty storage of one kind for one test: a SQLite file in its own folder, or a PostgreSQL
/// schema of its own that is dropped at the end.
class StorageUnderTest {
public:
    explicit StorageUnderTest(StorageKind kind);
    ~StorageUnderTest();
    StorageUnderTest(const StorageUnderTest&) = delete;
    StorageUnderTest& operator=(const StorageUnderTest&) = delete;

    /// False for PostgreSQL without ORBIT_TEST_POSTGRES; the test then calls GTEST_SKIP.
    bool available() const { return available_; }
    server::Storage& storage() { return *storage_; }
    /// Drops the storage object and opens the same data again, as a restarted server would.
    void reopen();
    /// What the server's command line needs for this storage ("--db FILE" or "--postgres CONNINFO").
    std::vector<std::string> serverArguments() const;

private:
    std::unique_ptr<server::Storage> open() const;

    StorageKind kind_;
    bool available_ = true;
    TempDir dir_;
    std::string connectionInfo_;
    std::string schema_;
    std::unique_ptr<server::Storage> storage_;
};

inline constexpr const char* kNoPostgresMessage =
    "ORBIT_TEST_POSTGRES is not set: this PostgreSQL case did not run (run the suite through "
    "scripts/with-postgres.sh)";

/// A suite run over both storages: each test gets a fresh storage of its kind, and a PostgreSQL case is
/// skipped when no server is named. A suite that adds its own SetUp calls this one first and returns when
/// the test was skipped.
class BothStoragesTest : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override {
        subject_ = std::make_unique<StorageUnderTest>(GetParam());
        if (!subject_->available()) {
            GTEST_SKIP() << kNoPostgresMessage;
        }
    }
    server::Storage& storage() { return subject_->storage(); }
    std::unique_ptr<StorageUnderTest> subject_;
};

} // namespace orbit::test

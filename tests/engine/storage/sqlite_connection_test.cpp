#include "engine/storage/sqlite_connection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/storage/storage_fixtures.h"

namespace {

using engine::SqliteConnection;
using engine::SqliteFailure;
using storage_test::TempFolder;

// What fails, and whether it says the file itself is unsound: only a damaged
// file may be moved aside by its owner; a folder that is not there may not.
TEST(SqliteConnection, OnlyAFileThatIsNotADatabaseCountsAsDamaged) {
    TempFolder folder;
    storage_test::WriteFile(folder / "garbage.db", std::string(4096, 'x'));
    SqliteConnection garbage;
    garbage.Open(folder / "garbage.db");  // opening reads nothing yet
    try {
        garbage.UseWriteAheadLog();
        FAIL() << "a garbage file was read as a database";
    } catch (const SqliteFailure& failure) {
        EXPECT_TRUE(failure.Damaged()) << failure.what();
    }

    SqliteConnection missing;
    try {
        missing.Open(folder / "no-such-folder" / "file.db");
        FAIL() << "a file in a missing folder was opened";
    } catch (const SqliteFailure& failure) {
        EXPECT_FALSE(failure.Damaged()) << failure.what();
        EXPECT_FALSE(missing.IsOpen());
    }
}

TEST(SqliteConnection, ATransactionThatFailsStoresNothingAndTheNextOneWorks) {
    TempFolder folder;
    SqliteConnection db;
    db.Open(folder / "t.db");
    ASSERT_TRUE(db.UseWriteAheadLog());
    db.Exec("CREATE TABLE t (k INTEGER PRIMARY KEY)");

    EXPECT_THROW(db.Transaction([&] {
        db.Exec("INSERT INTO t VALUES (1)");
        throw std::runtime_error("the body gave up");
    }),
                 std::runtime_error);
    // A statement that fails inside the body (a repeated key) rolls back the rows before it.
    EXPECT_THROW(db.Transaction([&] { db.Exec("INSERT INTO t VALUES (2); INSERT INTO t VALUES (2)"); }),
                 SqliteFailure);
    EXPECT_EQ(db.QueryColumn("SELECT count(*) FROM t"), std::vector<std::string>{"0"});

    db.SetCommitsWaitForDisk(false);
    db.Transaction([&] { db.Exec("INSERT INTO t VALUES (3)"); });
    db.SetCommitsWaitForDisk(true);
    EXPECT_EQ(db.QueryColumn("PRAGMA synchronous"), std::vector<std::string>{"2"});  // FULL

    // Another connection sees the committed row only.
    SqliteConnection reader;
    reader.Open(folder / "t.db", {.readOnly = true});
    EXPECT_EQ(reader.QueryColumn("SELECT group_concat(k) FROM t"), std::vector<std::string>{"3"});
}

}  // namespace

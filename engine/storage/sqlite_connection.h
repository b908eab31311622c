#pragma once
// One SQLite connection as every file of ours keeps it: extended result
// codes, a busy timeout, statements prepared once, write-ahead log and
// synchronous settings chosen by name, BEGIN IMMEDIATE transactions that roll
// back when their body throws, and failures that tell a damaged file from
// other reasons. Native builds only.
//
// The policies stay with the owners: what a damaged file becomes (see
// MoveAsideAsBad in bad_file.h), what a failed write costs, and which
// messages the player's log shows.
//
// Not thread-safe by itself: one owner calls it, or the connection is opened
// serialized (SqliteOpenOptions::serialized) and each statement has one user.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A failed SQLite call: SQLite's message and its extended result code.
class SqliteFailure : public std::runtime_error {
public:
    SqliteFailure(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    // Builds the failure of `code` with the connection's message (SQLite's
    // text for the code when `db` is null).
    static SqliteFailure Of(sqlite3* db, int code);

    int Code() const { return code_; }
    // The primary result code (SQLITE_ERROR, SQLITE_FULL, ...).
    int PrimaryCode() const { return code_ & 0xff; }
    // True when the file is not a sound database: not a database at all, a
    // damaged one, or a format this SQLite cannot read. Other failures
    // (rights, I/O, locks, a full disk) say nothing about the file's content.
    bool Damaged() const;

private:
    int code_;
};

// One prepared statement; finalized when dropped. Bound texts are copied.
class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* Get() const { return statement_; }

    // Parameters are numbered from 1, as in "?1".
    SqliteStatement& BindInt64(int index, std::int64_t value);
    SqliteStatement& BindText(int index, std::string_view text);
    SqliteStatement& BindNull(int index);

    // Steps once: true when a row is ready to read, false when the statement
    // is done. On failure the statement is reset and SqliteFailure thrown.
    bool Step();
    // Steps once and resets (bindings cleared too), whatever the outcome:
    // for statements run for their effect. Throws SqliteFailure on failure.
    void Run();
    // Ready to run again, with no bindings.
    void Reset();

    // Columns of the current row, numbered from 0.
    int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_TEXT, ...
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    // Valid until the next Step or Reset; empty for NULL.
    std::string_view ColumnText(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

struct SqliteOpenOptions {
    bool readOnly = false;  // otherwise read-write, creating a missing file
    // How long a statement waits for a lock another connection holds before
    // it fails with SQLITE_BUSY.
    int busyTimeoutMilliseconds = 250;
    bool serialized = false;  // SQLite's own mutex around the connection
};

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens `file` (opening never reads it: a garbage file fails at the first
    // statement). Throws SqliteFailure and stays closed when it cannot.
    void Open(const std::filesystem::path& file, const SqliteOpenOptions& options = {});
    // Finalizes the statements this connection prepared and closes.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }
    // The message of the last failed call.
    std::string ErrorMessage() const;

    // Runs one or more statements, ignoring rows. Throws SqliteFailure.
    void Exec(const char* sql);
    // Runs `sql` and returns the first column of every row as text.
    std::vector<std::string> QueryColumn(const char* sql);
    // `persistent`: kept for the connection's whole life (SQLite allocates
    // it apart from its short-lived statements). Throws SqliteFailure.
    SqliteStatement Prepare(const char* sql, bool persistent = false);

    // Asks for a write-ahead log; true when the file keeps one now, false
    // when it stays with a rollback journal (a file system without shared
    // memory). Reads the file's header: a garbage file fails here.
    bool UseWriteAheadLog();
    // synchronous=FULL when true (every commit reaches the disk before it
    // returns), NORMAL when false (a write-ahead log commit waits only for
    // the log's write; a power cut may lose it, a killed process does not).
    // Issued only when it changes.
    void SetCommitsWaitForDisk(bool wait);
    // Whether closing folds the write-ahead log into the file. Off while a
    // file is not accepted yet, so that a refused file is kept as found.
    void SetCheckpointOnClose(bool checkpoint);
    // Folds the committed pages of the write-ahead log into the file without
    // waiting for the file's other connections and without ever making them
    // wait (they may go on writing; what they write meanwhile stays in the
    // log for the next fold). With
    // commits that do not wait for the disk, the log is synced first and the
    // file after: the two syncs that make everything folded durable. Throws
    // SqliteFailure; nothing is lost then (the log keeps what it holds).
    void FoldLog();

    // Runs `body` between BEGIN IMMEDIATE and COMMIT. When anything in it or
    // the commit throws, the transaction is rolled back and the exception
    // goes on; nothing of the body is stored then.
    template <typename Body>
    void Transaction(Body&& body) {
        Begin();
        try {
            body();
            Commit();
        } catch (...) {
            RollBack();
            throw;
        }
    }
    void Begin();
    void Commit();
    // Rolls back the open transaction, if any. Never throws.
    void RollBack();

private:
    void PrepareOnce(SqliteStatement& statement, const char* sql);

    sqlite3* db_ = nullptr;
    SqliteStatement begin_, commit_, rollback_, syncFull_, syncNormal_;
    std::optional<bool> commitsWaitForDisk_;
};

}  // namespace engine

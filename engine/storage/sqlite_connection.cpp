/*
 * Turns SQLite's C calls into objects that release themselves and throw SqliteFailure when an
 * open, a prepare or a step fails. A connection is opened first, then prepares statements that
 * callers bind, step and reset. The connection keeps its own transaction and synchronous
 * statements, prepared at first use, and Close drops them before it gives up the handle they
 * depend on.
 */
#include "engine/storage/sqlite_connection.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteFailure SqliteFailure::Of(sqlite3* db, int code) {
    // The text is copied into the exception here, because SQLite's message belongs to the
    // connection and a later call may replace it.
    return SqliteFailure(db ? sqlite3_errmsg(db) : sqlite3_errstr(code), code);
}

bool SqliteFailure::Damaged() const {
    const int primary = PrimaryCode();
    // Extended codes keep their detail above the low byte, so the primary code is compared:
    // SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff gives 11, SQLITE_CORRUPT.
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// ---- SqliteStatement ----

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // Finalizing null does nothing, so assigning to an empty statement is fine; assigning {}
        // is how Close drops its statements.
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindInt64(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, static_cast<sqlite3_int64>(value));
    return *this;
}

SqliteStatement& SqliteStatement::BindText(int index, std::string_view text) {
    // The length is passed because a view need not end in a zero, and SQLITE_TRANSIENT makes
    // SQLite copy the text before the call returns.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    SqliteFailure failure = SqliteFailure::Of(sqlite3_db_handle(statement_), rc);
    sqlite3_reset(statement_);
    throw failure;
}

void SqliteStatement::Run() {
    const int rc = sqlite3_step(statement_);
    // A row counts as success too; the reset then discards it and ends the statement's hold on its
    // locks.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        SqliteFailure failure = SqliteFailure::Of(sqlite3_db_handle(statement_), rc);
        Reset();
        throw failure;
    }
    Reset();
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset alone keeps the old bindings.
    sqlite3_clear_bindings(statement_);
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement_, column);
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string_view SqliteStatement::ColumnText(int column) const {
    // The text is fetched before its size: this call may convert the value, and the size must be
    // that of the converted text (the integer 42 gives "42", 2 bytes).
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

// ---- SqliteConnection ----

SqliteConnection::~SqliteConnection() {
    Close();
}

void SqliteConnection::Open(const std::filesystem::path& file, const SqliteOpenOptions& options) {
    Close();
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (options.serialized) flags |= SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails: the message is read from it
        // before Close releases it.
        SqliteFailure failure = SqliteFailure::Of(db_, rc);
        Close();
        throw failure;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options.busyTimeoutMilliseconds);
}

void SqliteConnection::Close() {
    begin_ = {};
    commit_ = {};
    rollback_ = {};
    syncFull_ = {};
    syncNormal_ = {};
    commitsWaitForDisk_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string SqliteConnection::ErrorMessage() const {
    return db_ ? sqlite3_errmsg(db_) : "no database is open";
}

void SqliteConnection::Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw SqliteFailure::Of(db_, rc);
}

std::vector<std::string> SqliteConnection::QueryColumn(const char* sql) {
    SqliteStatement query = Prepare(sql);
    std::vector<std::string> rows;
    while (query.Step()) rows.emplace_back(query.ColumnText(0));
    return rows;
}

SqliteStatement SqliteConnection::Prepare(const char* sql, bool persistent) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr);
    if (rc != SQLITE_OK) throw SqliteFailure::Of(db_, rc);
    return SqliteStatement(statement);
}

void SqliteConnection::PrepareOnce(SqliteStatement& statement, const char* sql) {
    if (!statement) statement = Prepare(sql, true);
}

bool SqliteConnection::UseWriteAheadLog() {
    std::vector<std::string> mode = QueryColumn("PRAGMA journal_mode=WAL");
    return mode.size() == 1 && mode.front() == "wal";
}

void SqliteConnection::SetCommitsWaitForDisk(bool wait) {
    if (commitsWaitForDisk_ == wait) return;
    SqliteStatement& pragma = wait ? syncFull_ : syncNormal_;
    PrepareOnce(pragma, wait ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    pragma.Run();
    commitsWaitForDisk_ = wait;
}

void SqliteConnection::SetCheckpointOnClose(bool checkpoint) {
    // SQLite's option is phrased the other way round: 1 turns the checkpoint off.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
}

void SqliteConnection::FoldLog() {
    // Passive: never takes the writers' lock, so the connection that writes
    // never waits for a fold (the log starts again from its beginning at a
    // write that finds everything folded).
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) throw SqliteFailure::Of(db_, rc);
}

void SqliteConnection::Begin() {
    // IMMEDIATE takes the write lock at once, so a busy file fails here, before the body has run.
    PrepareOnce(begin_, "BEGIN IMMEDIATE");
    begin_.Run();
}

void SqliteConnection::Commit() {
    PrepareOnce(commit_, "COMMIT");
    commit_.Run();
}

void SqliteConnection::RollBack() {
    // Autocommit is on when no transaction is open, for instance after SQLite ended it itself on a
    // full disk.
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    try {
        PrepareOnce(rollback_, "ROLLBACK");
        rollback_.Run();
    } catch (const SqliteFailure&) {
        // SQLite ends the transaction itself when it cannot roll back.
    }
}

}  // namespace engine

#include "engine/storage/settings_database.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/base/echoed_value.h"
#include "engine/base/log.h"

namespace engine {

namespace {

// How long a write waits for a lock held by another connection (another
// instance of the game, say) before it fails.
constexpr int kBusyTimeoutMilliseconds = 250;

constexpr const char* kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// A failed step. Unreadable() tells a file that is not a sound settings
// database from a file that could not be used for another reason.
class DatabaseFailure : public std::runtime_error {
public:
    DatabaseFailure(const std::string& message, bool unreadable)
        : std::runtime_error(message), unreadable_(unreadable) {}
    bool Unreadable() const { return unreadable_; }

private:
    bool unreadable_;
};

DatabaseFailure SqliteFailure(sqlite3* db, int code) {
    int primary = code & 0xff;
    bool unreadable = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    return DatabaseFailure(db ? sqlite3_errmsg(db) : sqlite3_errstr(code), unreadable);
}

DatabaseFailure WrongSchema(const std::string& message) {
    return DatabaseFailure(message, true);
}

// Runs `sql` and returns the first column of every row as text.
std::vector<std::string> QueryColumn(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) throw SqliteFailure(db, rc);
    std::vector<std::string> rows;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE) {
        DatabaseFailure failure = SqliteFailure(db, rc);
        sqlite3_finalize(statement);
        throw failure;
    }
    sqlite3_finalize(statement);
    return rows;
}

void ExecuteOnce(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw SqliteFailure(db, rc);
}

// The value of the current row's column, or nothing when it is neither a
// text nor an integer that fits an int.
std::optional<SettingValue> ReadValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 number = sqlite3_column_int64(statement, column);
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) break;
            return SettingValue(static_cast<int>(number));
        }
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return SettingValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
        }
        default:
            break;
    }
    return std::nullopt;
}

// Creates or replaces `file` with `size` bytes and syncs them to the disk.
// Returns nothing on success, or the reason of the failure.
std::optional<std::string> WriteFileAndSync(const std::filesystem::path& file, const unsigned char* bytes,
                                            std::size_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::string(std::strerror(errno));
    std::optional<std::string> failure;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = std::string(n < 0 ? std::strerror(errno) : "nothing could be written");
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (!failure && ::fdatasync(fd) != 0) failure = std::string(std::strerror(errno));
    if (::close(fd) != 0 && !failure) failure = std::string(std::strerror(errno));
    return failure;
}

}  // namespace

void SettingsDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsDatabase::~SettingsDatabase() {
    Close();
}

SettingsDatabase::OpenResult SettingsDatabase::Open(const std::filesystem::path& file) {
    Close();
    OpenResult result;
    try {
        int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) throw SqliteFailure(db_, rc);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
        // Until the file is accepted, closing must not fold the write-ahead
        // log into it (and delete the log): a refused file is kept as found.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CheckIntegrity();
        bool hasTable = CheckSchema();
        result.hadTable = hasTable;
        if (hasTable) result.values = LoadValues(file);
        // Only now, with everything read, does the file change.
        UseWriteAheadLog(file);
        if (!hasTable) ExecuteOnce(db_, kCreateTable);
        PrepareStatements();
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        result.status = OpenStatus::Open;
    } catch (const DatabaseFailure& failure) {
        Close();
        result.status = failure.Unreadable() ? OpenStatus::Unreadable : OpenStatus::Failed;
        result.reason = failure.what();
        result.values.clear();
    }
    return result;
}

SettingsDatabase::OpenResult SettingsDatabase::Read(const std::filesystem::path& file) {
    SettingsDatabase reader;
    OpenResult result;
    try {
        int rc = sqlite3_open_v2(file.c_str(), &reader.db_, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK) throw SqliteFailure(reader.db_, rc);
        sqlite3_extended_result_codes(reader.db_, 1);
        reader.CheckIntegrity();
        result.hadTable = reader.CheckSchema();
        if (result.hadTable) result.values = reader.LoadValues(file);
        result.status = OpenStatus::Open;
    } catch (const DatabaseFailure& failure) {
        result.status = failure.Unreadable() ? OpenStatus::Unreadable : OpenStatus::Failed;
        result.reason = failure.what();
        result.values.clear();
    }
    reader.Close();
    return result;
}

void SettingsDatabase::Close() {
    syncFull_.reset();
    syncNormal_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    delete_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Reads every page, so that a truncated or damaged file is found now rather
// than by a write in the middle of a level.
void SettingsDatabase::CheckIntegrity() {
    std::vector<std::string> problems = QueryColumn(db_, "PRAGMA quick_check(1)");
    if (problems.size() != 1 || problems.front() != "ok") {
        throw DatabaseFailure(problems.empty() ? "the integrity check gave no answer" : problems.front(), true);
    }
}

void SettingsDatabase::UseWriteAheadLog(const std::filesystem::path& file) {
    std::vector<std::string> mode = QueryColumn(db_, "PRAGMA journal_mode=WAL");
    writeAheadLog_ = mode.size() == 1 && mode.front() == "wal";
    commitsWaitForDisk_ = true;
    if (!writeAheadLog_) {
        Log::Warning("Stored settings: " + file.string() +
                     " cannot use a write-ahead log here; it keeps a rollback journal instead.");
    }
    ExecuteOnce(db_, "PRAGMA synchronous=FULL");
}

// True when the settings table is there; false for a database without any
// table. A database that holds something else is refused: its data is not
// ours to change.
bool SettingsDatabase::CheckSchema() {
    std::vector<std::string> columns = QueryColumn(db_, "SELECT name FROM pragma_table_info('settings')");
    if (columns.empty()) {
        std::vector<std::string> tables =
            QueryColumn(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
        if (!tables.empty()) throw WrongSchema("the table \"settings\" is missing");
        return false;
    }
    if (columns != std::vector<std::string>{"key", "value"}) {
        throw WrongSchema("the table \"settings\" has other columns");
    }
    std::vector<std::string> primaryKey =
        QueryColumn(db_, "SELECT name FROM pragma_table_info('settings') WHERE pk > 0");
    if (primaryKey != std::vector<std::string>{"key"}) {
        throw WrongSchema("the table \"settings\" does not keep one value per key");
    }
    return true;
}

SettingsMap SettingsDatabase::LoadValues(const std::filesystem::path& file) {
    Statement select = Prepare("SELECT key, value FROM settings");
    SettingsMap values;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::optional<SettingValue> key = ReadValue(select.get(), 0);
        std::optional<SettingValue> value = ReadValue(select.get(), 1);
        if (!key || !std::holds_alternative<std::string>(*key)) continue;  // the primary key is TEXT NOT NULL
        std::string& name = std::get<std::string>(*key);
        if (!value) {
            Log::Warning("Stored settings: the value of \"" + Echoed(name) + "\" in " + file.string() +
                         " is neither a text nor a whole number that fits; it reads as absent.");
            continue;
        }
        values.insert_or_assign(std::move(name), std::move(*value));
    }
    if (rc != SQLITE_DONE) throw SqliteFailure(db_, rc);
    return values;
}

void SettingsDatabase::PrepareStatements() {
    syncFull_ = Prepare("PRAGMA synchronous=FULL");
    syncNormal_ = Prepare("PRAGMA synchronous=NORMAL");
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
    upsert_ = Prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    delete_ = Prepare("DELETE FROM settings WHERE key = ?1");
}

SettingsDatabase::Statement SettingsDatabase::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) throw SqliteFailure(db_, rc);
    return Statement(statement);
}

void SettingsDatabase::Execute(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        DatabaseFailure failure = SqliteFailure(db_, rc);
        sqlite3_reset(statement);
        throw failure;
    }
    sqlite3_reset(statement);
}

void SettingsDatabase::Apply(const SettingChange& change) {
    sqlite3_stmt* statement = change.value ? upsert_.get() : delete_.get();
    sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_TRANSIENT);
    if (change.value) {
        if (const int* number = std::get_if<int>(&*change.value)) {
            sqlite3_bind_int(statement, 2, *number);
        } else {
            const std::string& text = std::get<std::string>(*change.value);
            sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
    Execute(statement);
}

std::optional<std::string> SettingsDatabase::Write(const std::vector<SettingChange>& changes, bool synced) {
    if (!db_) return std::string("no settings file is open");
    try {
        // Only a write-ahead log stays sound when a commit does not wait for the disk.
        const bool waitForDisk = synced || !writeAheadLog_;
        if (waitForDisk != commitsWaitForDisk_) {
            Execute(waitForDisk ? syncFull_.get() : syncNormal_.get());
            commitsWaitForDisk_ = waitForDisk;
        }
        Execute(begin_.get());
        for (const SettingChange& change : changes) Apply(change);
        Execute(commit_.get());
        return std::nullopt;
    } catch (const DatabaseFailure& failure) {
        RollBackIfOpen();
        return std::string(failure.what());
    }
}

void SettingsDatabase::RollBackIfOpen() {
    if (sqlite3_get_autocommit(db_)) return;
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
}

std::optional<std::string> SettingsDatabase::Checkpoint() {
    if (!db_) return std::string("no settings file is open");
    if (!writeAheadLog_) return std::nullopt;  // a rollback journal leaves everything in the file
    int logFrames = 0, copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK) return std::string(sqlite3_errmsg(db_));
    return std::nullopt;
}

std::optional<std::string> SettingsDatabase::BackUpTo(const std::filesystem::path& target) {
    if (!db_) return std::string("no settings file is open");
    // The image a reader sees now: the file with the log's committed pages folded in.
    sqlite3_int64 size = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> image(sqlite3_serialize(db_, "main", &size, 0), sqlite3_free);
    if (!image || size < 100)
        return std::string("the settings could not be read for the copy (") + sqlite3_errmsg(db_) + ")";
    // The copy is a plain file of its own, with no write-ahead log beside it:
    // header bytes 18 and 19 name the journal kind, 1 being a rollback journal.
    image.get()[18] = 1;
    image.get()[19] = 1;
    return WriteFileAndSync(target, image.get(), static_cast<std::size_t>(size));
}

}  // namespace engine

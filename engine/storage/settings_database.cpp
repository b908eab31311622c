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

// A sound database that holds something else than settings: as unreadable
// for us as a damaged file.
class WrongSchema : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

SettingsDatabase::OpenStatus StatusOf(const SqliteFailure& failure) {
    return failure.Damaged() ? SettingsDatabase::OpenStatus::Unreadable : SettingsDatabase::OpenStatus::Failed;
}

// The value of the current row's column, or nothing when it is neither a
// text nor an integer that fits an int.
std::optional<SettingValue> ReadValue(const SqliteStatement& statement, int column) {
    switch (statement.ColumnType(column)) {
        case SQLITE_INTEGER: {
            std::int64_t number = statement.ColumnInt64(column);
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) break;
            return SettingValue(static_cast<int>(number));
        }
        case SQLITE_TEXT:
            return SettingValue(std::string(statement.ColumnText(column)));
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

SettingsDatabase::~SettingsDatabase() {
    Close();
}

SettingsDatabase::OpenResult SettingsDatabase::Open(const std::filesystem::path& file) {
    Close();
    OpenResult result;
    try {
        db_.Open(file, {.busyTimeoutMilliseconds = kBusyTimeoutMilliseconds});
        // Until the file is accepted, closing must not fold the write-ahead
        // log into it (and delete the log): a refused file is kept as found.
        db_.SetCheckpointOnClose(false);
        CheckIntegrity();
        bool hasTable = CheckSchema();
        result.hadTable = hasTable;
        if (hasTable) result.values = LoadValues(file);
        // Only now, with everything read, does the file change.
        UseWriteAheadLog(file);
        if (!hasTable) db_.Exec(kCreateTable);
        upsert_ = db_.Prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", true);
        delete_ = db_.Prepare("DELETE FROM settings WHERE key = ?1", true);
        db_.SetCheckpointOnClose(true);
        result.status = OpenStatus::Open;
    } catch (const SqliteFailure& failure) {
        Close();
        result.status = StatusOf(failure);
        result.reason = failure.what();
        result.values.clear();
    } catch (const WrongSchema& failure) {
        Close();
        result.status = OpenStatus::Unreadable;
        result.reason = failure.what();
        result.values.clear();
    }
    return result;
}

SettingsDatabase::OpenResult SettingsDatabase::Read(const std::filesystem::path& file) {
    SettingsDatabase reader;
    OpenResult result;
    try {
        reader.db_.Open(file, {.readOnly = true, .busyTimeoutMilliseconds = 0});
        reader.CheckIntegrity();
        result.hadTable = reader.CheckSchema();
        if (result.hadTable) result.values = reader.LoadValues(file);
        result.status = OpenStatus::Open;
    } catch (const SqliteFailure& failure) {
        result.status = StatusOf(failure);
        result.reason = failure.what();
        result.values.clear();
    } catch (const WrongSchema& failure) {
        result.status = OpenStatus::Unreadable;
        result.reason = failure.what();
        result.values.clear();
    }
    reader.Close();
    return result;
}

void SettingsDatabase::Close() {
    upsert_ = {};
    delete_ = {};
    db_.Close();
}

// Reads every page, so that a truncated or damaged file is found now rather
// than by a write in the middle of a level.
void SettingsDatabase::CheckIntegrity() {
    std::vector<std::string> problems = db_.QueryColumn("PRAGMA quick_check(1)");
    if (problems.size() != 1 || problems.front() != "ok") {
        throw WrongSchema(problems.empty() ? "the integrity check gave no answer" : problems.front());
    }
}

void SettingsDatabase::UseWriteAheadLog(const std::filesystem::path& file) {
    writeAheadLog_ = db_.UseWriteAheadLog();
    if (!writeAheadLog_) {
        Log::Warning("Stored settings: " + file.string() +
                     " cannot use a write-ahead log here; it keeps a rollback journal instead.");
    }
    db_.SetCommitsWaitForDisk(true);
}

// True when the settings table is there; false for a database without any
// table. A database that holds something else is refused: its data is not
// ours to change.
bool SettingsDatabase::CheckSchema() {
    std::vector<std::string> columns = db_.QueryColumn("SELECT name FROM pragma_table_info('settings')");
    if (columns.empty()) {
        std::vector<std::string> tables =
            db_.QueryColumn("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
        if (!tables.empty()) throw WrongSchema("the table \"settings\" is missing");
        return false;
    }
    if (columns != std::vector<std::string>{"key", "value"}) {
        throw WrongSchema("the table \"settings\" has other columns");
    }
    std::vector<std::string> primaryKey =
        db_.QueryColumn("SELECT name FROM pragma_table_info('settings') WHERE pk > 0");
    if (primaryKey != std::vector<std::string>{"key"}) {
        throw WrongSchema("the table \"settings\" does not keep one value per key");
    }
    return true;
}

SettingsMap SettingsDatabase::LoadValues(const std::filesystem::path& file) {
    SqliteStatement select = db_.Prepare("SELECT key, value FROM settings");
    SettingsMap values;
    while (select.Step()) {
        std::optional<SettingValue> key = ReadValue(select, 0);
        std::optional<SettingValue> value = ReadValue(select, 1);
        if (!key || !std::holds_alternative<std::string>(*key)) continue;  // the primary key is TEXT NOT NULL
        std::string& name = std::get<std::string>(*key);
        if (!value) {
            Log::Warning("Stored settings: the value of \"" + Echoed(name) + "\" in " + file.string() +
                         " is neither a text nor a whole number that fits; it reads as absent.");
            continue;
        }
        values.insert_or_assign(std::move(name), std::move(*value));
    }
    return values;
}

void SettingsDatabase::Apply(const SettingChange& change) {
    SqliteStatement& statement = change.value ? upsert_ : delete_;
    statement.BindText(1, change.key);
    if (change.value) {
        if (const int* number = std::get_if<int>(&*change.value)) {
            statement.BindInt64(2, *number);
        } else {
            statement.BindText(2, std::get<std::string>(*change.value));
        }
    }
    statement.Run();
}

std::optional<std::string> SettingsDatabase::Write(const std::vector<SettingChange>& changes, bool synced) {
    if (!db_.IsOpen()) return std::string("no settings file is open");
    try {
        // Only a write-ahead log stays sound when a commit does not wait for the disk.
        db_.SetCommitsWaitForDisk(synced || !writeAheadLog_);
        db_.Transaction([&] {
            for (const SettingChange& change : changes) Apply(change);
        });
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        return std::string(failure.what());
    }
}

std::optional<std::string> SettingsDatabase::Checkpoint() {
    if (!db_.IsOpen()) return std::string("no settings file is open");
    if (!writeAheadLog_) return std::nullopt;  // a rollback journal leaves everything in the file
    int logFrames = 0, copiedFrames = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_.Handle(), "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK) return db_.ErrorMessage();
    return std::nullopt;
}

std::optional<std::string> SettingsDatabase::BackUpTo(const std::filesystem::path& target) {
    std::string image;
    if (auto failure = TakeImage(image)) return failure;
    return WriteImage(target, image);
}

std::optional<std::string> SettingsDatabase::TakeImage(std::string& out) {
    if (!db_.IsOpen()) return std::string("no settings file is open");
    // The image a reader sees now: the file with the log's committed pages folded in.
    sqlite3_int64 size = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> image(sqlite3_serialize(db_.Handle(), "main", &size, 0), sqlite3_free);
    if (!image || size < 100)
        return std::string("the settings could not be read for the copy (") + db_.ErrorMessage() + ")";
    // The copy is a plain file of its own, with no write-ahead log beside it:
    // header bytes 18 and 19 name the journal kind, 1 being a rollback journal.
    image.get()[18] = 1;
    image.get()[19] = 1;
    out.assign(reinterpret_cast<const char*>(image.get()), static_cast<std::size_t>(size));
    return std::nullopt;
}

std::optional<std::string> SettingsDatabase::WriteImage(const std::filesystem::path& target, const std::string& image) {
    return WriteFileAndSync(target, reinterpret_cast<const unsigned char*>(image.data()), image.size());
}

std::optional<std::string> SettingsDatabase::FoldLogOf(const std::filesystem::path& file, SqliteConnection& fold) {
    try {
        if (!fold.IsOpen()) {
            fold.Open(file, {.busyTimeoutMilliseconds = kBusyTimeoutMilliseconds});
            // This connection only folds: closing it must leave the log to the writing one.
            fold.SetCheckpointOnClose(false);
            // The log is synced before its pages are copied, the file after.
            fold.SetCommitsWaitForDisk(false);
        }
        fold.FoldLog();
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        fold.Close();
        return std::string(failure.what());
    }
}

}  // namespace engine

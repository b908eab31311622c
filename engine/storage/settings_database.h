#pragma once
// One SQLite settings file: its connection, its checks and its prepared
// statements. The policy (what to do with a bad file, with a failed write)
// belongs to SqliteSettingsBackend. Internal to engine_storage.
//
// The file holds one table, settings(key TEXT PRIMARY KEY, value), whose
// values keep SQLite's own type: INTEGER for integers, TEXT for texts. The
// journal is a write-ahead log and every commit is synced to disk before it
// returns (unless asked not to wait), so a committed change survives the
// process being killed or the machine losing power.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/settings_backend.h"
#include "engine/storage/sqlite_connection.h"

namespace engine {

using SettingsMap = std::map<std::string, SettingValue, std::less<>>;

// One change to write: a value to store, or nothing to delete the key.
struct SettingChange {
    std::string key;
    std::optional<SettingValue> value;
};

class SettingsDatabase {
public:
    enum class OpenStatus {
        Open,        // ready: the values are loaded and writes may follow
        Unreadable,  // the file is not a sound settings database (garbage, truncated, other schema)
        Failed,      // the file could not be opened for another reason (permissions, I/O, locks)
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        std::string reason;   // why, when not Open
        SettingsMap values;   // every stored value, when Open
        // False when the file held no settings table: it was missing, empty,
        // or a database without any table (Open has made the table since).
        bool hadTable = false;
    };

    SettingsDatabase() = default;
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Opens `file`, creating an empty settings database when the file is
    // missing or empty, checks it and reads every value. Any other outcome
    // than Open leaves the database closed. Rows whose value is neither a
    // text nor an integer that fits an int are left out with a warning.
    OpenResult Open(const std::filesystem::path& file);
    void Close();

    // Checks `file` and reads every value as Open does, but read-only: the
    // file is never created, changed or given a write-ahead log, and nothing
    // stays open. Made for verifying a copy.
    static OpenResult Read(const std::filesystem::path& file);
    bool IsOpen() const { return db_.IsOpen(); }

    // Applies every change in one transaction, committed before it returns,
    // and synced to the disk unless `synced` is false (see WriteDurability).
    // Returns nothing on success, or the reason of the failure, in which case
    // none of the changes is stored.
    std::optional<std::string> Write(const std::vector<SettingChange>& changes, bool synced = true);

    // Folds the write-ahead log into the database file and empties it, so that
    // the file alone holds every committed value (a copy of the file without
    // its log loses nothing). Returns nothing on success, or the reason of the
    // failure (the log then keeps what it holds; nothing is lost).
    std::optional<std::string> Checkpoint();

    // Copies the whole open database, as a reader sees it now, into `target`
    // (created or replaced): a database file of its own with a rollback
    // journal, written in one go and synced to disk. Returns nothing on success, or
    // the reason of the failure.
    std::optional<std::string> BackUpTo(const std::filesystem::path& target);
    // The image BackUpTo writes, taken now (the file with the log's committed
    // pages folded in, a file of its own): a few pages read, no disk write.
    // Returns the reason of the failure, or nothing with `image` filled.
    std::optional<std::string> TakeImage(std::string& image);
    // Writes `image` to `target` (created or replaced) and syncs it.
    static std::optional<std::string> WriteImage(const std::filesystem::path& target, const std::string& image);

    // True when commits wait for no disk (a write-ahead log keeps the file
    // sound without): the store then makes its writes reach the disk at its
    // own sync points (see FoldLogOf).
    bool CommitsCanSkipTheDisk() const { return writeAheadLog_; }

    // Folds the write-ahead log of `file` into it through `fold`, a
    // connection of the caller's own (opened here when closed), without
    // waiting for the file's other connections: the log is synced, its
    // committed pages are copied into the file and the file is synced. Made
    // for a thread of its own, beside the connection that writes. Returns
    // nothing on success, or the reason of the failure (nothing is lost then:
    // the log keeps what it holds).
    static std::optional<std::string> FoldLogOf(const std::filesystem::path& file, SqliteConnection& fold);

private:
    void CheckIntegrity();
    bool CheckSchema();
    void UseWriteAheadLog(const std::filesystem::path& file);
    SettingsMap LoadValues(const std::filesystem::path& file);
    void Apply(const SettingChange& change);

    SqliteConnection db_;
    SqliteStatement upsert_, delete_;
    bool writeAheadLog_ = false;
};

}  // namespace engine

#pragma once
// The desktop game's stored settings: one SQLite file, by default
// "settings.db" in the data folder (see DataFolder). Native builds only.
//
// Writes. Every Set and Delete is committed in its own transaction before it
// returns true: a change that was acknowledged survives the process being
// killed at any moment. The commit goes to the write-ahead log without
// waiting for the disk; the disk is the store's own thread's business (see
// "Off the game's thread" below): a Synced change is on the disk once the
// next sync point has passed (the copy kept after a finished level, or the
// store closing), so a power cut before it may cost the changes since the
// last finished level, never the file's soundness. An Unsynced Set is the
// same (see WriteDurability). Writing the value a key
// already holds (or deleting an absent key) changes nothing and writes
// nothing, when no earlier change is waiting to be saved. The file keeps a
// write-ahead log ("-wal" and "-shm" side files next to it). On a file
// system without the log's shared memory the file keeps a rollback journal,
// and every commit waits for the disk as before.
//
// Reads come from a copy of the values that the backend keeps in memory, so
// they never touch the disk and never fail.
//
// A file that is not a sound settings database (garbage bytes, a truncated
// or damaged file, another schema) is never deleted or overwritten: it is
// moved aside, with its side files, to "settings.db.bad" (or the first free
// "settings.db.bad.N"), an error naming both files is logged, and the game
// goes on with the last good copy (below) or, without one, a fresh, empty
// file, that is with the default values. A file that holds no settings at
// all (missing, empty, or a database without any table, as a file whose log
// was lost before its first checkpoint is) goes on from the last good copy
// too, with one warning, when there is a sound one; it holds nothing to keep,
// so it is replaced. Without a copy it is a first start: fresh settings, no
// message. A file that cannot be opened for another reason (no permission, a
// missing folder, an I/O error) is left alone: the error is logged and the
// backend keeps the run's values in memory only, logging an error on every
// write.
//
// The last good copy. After each finished level the game calls
// KeepLastGood(): the saved database is taken as one file image at once; a
// copy that would lower one of the rule's progress keys below the last good
// copy's value is not taken (a warning says so), unless the rule says the
// player reset the progress on purpose: progress never goes down by
// accident. The rest is done off the game's thread (below): the write-ahead
// log is folded into the file (so that the file alone holds the progress,
// even if its log is lost later), the image is written to
// "settings.db.good.new" and synced, the copy is opened and checked (a sound
// database holding the values it was taken with), and only then renamed over
// "settings.db.good". When the store is found damaged at a later start, it
// still goes to ".bad", and the game goes on from the last good copy, so a
// damaged or lost store costs at most the progress since the last finished
// level.
//
// Off the game's thread. The syncs (the log's, the file's, the copy's:
// three per finished level, none while a level is played) run on a
// BackgroundWriter of the store's own, in order. What it finds (a copy that
// could not be made) is logged on the game's thread at the store's next
// write, KeepLastGood, WaitForDisk or close. Closing waits for it.
//
// A write that fails at run time (the disk is full, the file became read
// only) never throws: it logs an error naming the key, returns false, and
// the new value stays readable for the rest of the run. Every unsaved change
// is written again with the next write, and when the backend closes, until
// one succeeds.
//
// The game installs it at start-up:
//   engine::StoredSettings::SetBackend(engine::SqliteSettingsBackend::OpenInDataFolder());
//
// Main thread only; one backend per file.

#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/storage/background_writer.h"
#include "engine/storage/settings_backend.h"
#include "engine/storage/settings_database.h"
#include "engine/storage/sqlite_connection.h"

namespace engine {

class SqliteSettingsBackend : public SettingsBackend {
public:
    static constexpr const char* kFileName = "settings.db";
    static constexpr const char* kLastGoodSuffix = ".good";

    // Opens `file`, or creates it when missing; its folder must exist.
    // Never throws for a bad or missing file (see above).
    explicit SqliteSettingsBackend(std::filesystem::path file);
    // Saves the changes still unsaved, if it can, and closes the file.
    ~SqliteSettingsBackend() override;
    SqliteSettingsBackend(const SqliteSettingsBackend&) = delete;
    SqliteSettingsBackend& operator=(const SqliteSettingsBackend&) = delete;

    // A backend over kFileName in DataFolder::Path(). When there is no data
    // folder, the error is logged and the backend keeps values in memory only.
    static std::unique_ptr<SqliteSettingsBackend> OpenInDataFolder();

    std::optional<SettingValue> Find(std::string_view key) const override;
    bool Set(std::string_view key, SettingValue value,
             WriteDurability durability = WriteDurability::Synced) override;
    bool Delete(std::string_view key) override;
    // See "The last good copy" above. Returns true when the copy is on its
    // way (made off the game's thread); logs a warning and returns false when
    // no copy may be taken (the last one, if any, is kept then). A copy that
    // then fails is logged later (see above) and leaves the last one as it was.
    bool KeepLastGood(const LastGoodRule& rule = {}) override;

    // Returns once every change acknowledged so far is on the disk and the
    // copies asked for are made (or refused), after logging what the store's
    // thread found. The game never needs it; tests and tools do.
    void WaitForDisk();

    // "<file>.good".
    std::filesystem::path LastGoodFile() const;

    // The settings file.
    const std::filesystem::path& File() const { return file_; }
    // True while a settings file is open; false when values live in memory only.
    bool IsFileOpen() const { return database_.IsOpen(); }
    // How many keys have changes that are not saved yet.
    std::size_t UnsavedCount() const { return unsaved_.size(); }

private:
    struct InMemoryOnly {};
    explicit SqliteSettingsBackend(InMemoryOnly);

    void OpenFile();
    bool OpenAfterMovingAside(const std::string& reason);
    // Puts the last good copy in the file's place and opens it; false (with the
    // file removed again) when there is none or it does not open.
    bool RestoreLastGood(SettingsDatabase::OpenResult& opened);
    // For a file that held no settings: the last good copy in its place, with
    // one warning, when there is a sound one (`found` says what the file was).
    void RestoreLastGoodOverNothing(SettingsDatabase::OpenResult& opened, const std::string& found);
    // The progress key the last good copy holds more of than `rule` allows to
    // lose, as a reason for the log; nothing when the copy may be replaced.
    std::optional<std::string> LowerProgress(const LastGoodRule& rule);
    bool IsSavedAsHeld() const;
    bool Save(std::string_view key, std::optional<SettingValue> value, WriteDurability durability);
    // The job of the store's thread for one copy: fold the log, write, check and rename the copy.
    void MakeCopy(const std::string& image, const SettingsMap& values);
    // Logs on this thread what the store's thread found since the last call.
    void ReportFromDisk();

    std::filesystem::path file_;
    SettingsDatabase database_;
    SettingsMap values_;
    // Key -> the change not saved yet (nothing for a deletion).
    std::map<std::string, std::optional<SettingValue>, std::less<>> unsaved_;
    // The values of the last good copy asked for, read from the file at the
    // first copy of the run; nothing until then (or after a copy failed).
    std::optional<SettingsMap> lastGood_;

    // The store's thread and what only it touches.
    SqliteConnection fold_;
    std::mutex reportMutex_;
    std::vector<std::string> warnings_;  // found by the store's thread, logged by ReportFromDisk
    bool copyFailed_ = false;            // under reportMutex_
    // Last: destroyed first, so its jobs end while everything they use is there.
    std::unique_ptr<BackgroundWriter> writer_;
};

}  // namespace engine

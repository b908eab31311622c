/*
 * Serves settings from a map in memory and writes changes through to one SQLite file, with a last
 * good copy beside it to fall back on. Construction loads the file, or restores the copy when the
 * file is unreadable or has no settings table. Set and Delete change values_ first, then Save
 * writes the change along with whatever earlier failures left in unsaved_. KeepLastGood takes an
 * image on the calling thread and posts the disk work to writer_; problems come back through
 * warnings_ and copyFailed_, guarded by reportMutex_, and ReportFromDisk picks them up on a later
 * call.
 */
#include "engine/storage/sqlite_settings_backend.h"

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/storage/bad_file.h"
#include "engine/storage/data_folder.h"

namespace engine {

namespace {

std::string Quoted(std::string_view key) {
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted.append(1, '"').append(key).append(1, '"');
    return quoted;
}

std::string ChangeName(std::string_view key, const std::optional<SettingValue>& value) {
    return value ? Quoted(key) : std::string("the deletion of ").append(Quoted(key));
}

}  // namespace

SqliteSettingsBackend::SqliteSettingsBackend(std::filesystem::path file) : file_(std::move(file)) {
    OpenFile();
    // The writer exists only beside an open file; KeepLastGood relies on this when it posts
    // without testing writer_.
    if (database_.IsOpen()) writer_ = std::make_unique<BackgroundWriter>();
}

SqliteSettingsBackend::SqliteSettingsBackend(InMemoryOnly) {}

SqliteSettingsBackend::~SqliteSettingsBackend() {
    if (writer_) {
        // Posted jobs use this object's file_, fold_ and report, so they must finish, and the
        // writer must go, before fold_ is closed. The report is read after the drain so that the
        // last job's warnings are logged too.
        writer_->Drain();
        ReportFromDisk();
        writer_.reset();
        fold_.Close();
    }
    if (unsaved_.empty() || !database_.IsOpen()) return;
    std::vector<SettingChange> changes;
    std::string names;
    for (const auto& [key, value] : unsaved_) {
        changes.push_back({key, value});
        names += (names.empty() ? "" : ", ") + ChangeName(key, value);
    }
    // One last try for changes whose earlier writes failed. It uses the synced default, unlike
    // Save, and nothing retries after it.
    if (auto failure = database_.Write(changes)) {
        Log::Error("Stored settings: could not save " + names + " to " + file_.string() + " before closing (" +
                   *failure + "); these changes are lost.");
    }
}

std::unique_ptr<SqliteSettingsBackend> SqliteSettingsBackend::OpenInDataFolder() {
    try {
        return std::make_unique<SqliteSettingsBackend>(DataFolder::Path() / kFileName);
    } catch (const Error& error) {
        Log::Error(std::string(error.what()) + " Progress will not be saved in this run.");
        return std::unique_ptr<SqliteSettingsBackend>(new SqliteSettingsBackend(InMemoryOnly{}));
    }
}

void SqliteSettingsBackend::OpenFile() {
    std::error_code error;
    // Looked up before Open, which creates a missing file; afterwards a missing file and an empty
    // one could not be told apart.
    const bool existed = std::filesystem::exists(file_, error);
    const bool wasEmpty = existed && std::filesystem::file_size(file_, error) == 0 && !error;
    SettingsDatabase::OpenResult opened = database_.Open(file_);
    if (opened.status == SettingsDatabase::OpenStatus::Unreadable) {
        // When the bad file cannot be moved, the database stays closed, so nothing is written over
        // it.
        if (!OpenAfterMovingAside(opened.reason)) return;
        // Without a usable copy nothing is left under this name, so this second Open makes a fresh
        // database.
        if (!RestoreLastGood(opened)) opened = database_.Open(file_);
    } else if (opened.status == SettingsDatabase::OpenStatus::Open && !opened.hadTable) {
        RestoreLastGoodOverNothing(opened, !existed ? "is missing" : wasEmpty ? "is empty" : "holds no settings table");
    }
    // Also reached when the first Open reports Failed, as with missing rights or a lock: that says
    // nothing about the content, so the file is neither moved aside nor replaced by the copy.
    if (opened.status != SettingsDatabase::OpenStatus::Open) {
        database_.Close();
        Log::Error("Stored settings: could not open " + file_.string() + " (" + opened.reason +
                   "); progress will not be saved in this run. Check that the folder exists and is writable.");
        return;
    }
    values_ = std::move(opened.values);
}

// Returns false, after logging why, when the file could not be moved.
bool SqliteSettingsBackend::OpenAfterMovingAside(const std::string& reason) {
    try {
        std::filesystem::path moved = MoveAsideAsBad(file_);
        std::error_code ignored;
        // Chooses the wording of the message only; RestoreLastGood decides for itself whether the
        // copy can be used.
        bool hasGood = std::filesystem::is_regular_file(LastGoodFile(), ignored);
        Log::Error("Stored settings: " + file_.string() + " could not be read (" + reason + "); it was moved to " +
                   moved.string() +
                   (hasGood ? " and the game goes on from the last good copy, " + LastGoodFile().string() + "."
                            : std::string(" and the game goes on with fresh settings.")));
        return true;
    } catch (const std::filesystem::filesystem_error& error) {
        Log::Error("Stored settings: " + file_.string() + " could not be read (" + reason +
                   ") nor moved aside (" + error.code().message() +
                   "); progress will not be saved in this run. Move the file away to start afresh.");
        return false;
    }
}

std::filesystem::path SqliteSettingsBackend::LastGoodFile() const {
    std::filesystem::path good = file_;
    // += extends the file name where / would add a folder level, so the copy lies in the same
    // folder as the settings file.
    good += kLastGoodSuffix;
    return good;
}

bool SqliteSettingsBackend::RestoreLastGood(SettingsDatabase::OpenResult& opened) {
    std::error_code error;
    // Returning here leaves file_ and `opened` untouched.
    if (!std::filesystem::is_regular_file(LastGoodFile(), error)) return false;
    std::filesystem::copy_file(LastGoodFile(), file_, std::filesystem::copy_options::overwrite_existing, error);
    if (!error) {
        opened = database_.Open(file_);
        if (opened.status == SettingsDatabase::OpenStatus::Open) return true;
    }
    // Logged before the removal below, which reuses `error` and would wipe the reason.
    Log::Error("Stored settings: the last good copy " + LastGoodFile().string() + " could not be used (" +
               (error ? error.message() : opened.reason) + "); the game goes on with fresh settings.");
    database_.Close();
    // A partial or refused copy must not stay under the settings file's name, or the caller's next
    // Open would meet it instead of starting afresh.
    std::filesystem::remove(file_, error);
    return false;
}

void SqliteSettingsBackend::RestoreLastGoodOverNothing(SettingsDatabase::OpenResult& opened,
                                                       const std::string& found) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(LastGoodFile(), error)) return;  // a first start
    // The copy is checked read-only while file_ is still open, so a bad copy changes nothing: the
    // caller goes on with the empty database it has.
    SettingsDatabase::OpenResult copy = SettingsDatabase::Read(LastGoodFile());
    if (copy.status != SettingsDatabase::OpenStatus::Open || !copy.hadTable) {
        Log::Warning("Stored settings: " + file_.string() + " " + found + " and the last good copy " +
                     LastGoodFile().string() + " could not be used (" +
                     (copy.reason.empty() ? std::string("it holds no settings") : copy.reason) +
                     "); the game goes on with fresh settings.");
        return;
    }
    // The file and its side files hold no value: the copy takes their place.
    database_.Close();
    // SQLite would take a log or journal left under this name for part of the restored file and
    // could replay it into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = file_;
        side += suffix;
        std::filesystem::remove(side, error);
    }
    // A result of its own, so that `opened` is replaced only once the restore has worked.
    SettingsDatabase::OpenResult restored;
    if (RestoreLastGood(restored)) {
        opened = std::move(restored);
        Log::Warning("Stored settings: " + file_.string() + " " + found +
                     "; the game goes on from the last good copy, " + LastGoodFile().string() + ".");
        return;
    }
    // The database was closed above and the restore left none open, so a fresh one is opened here.
    opened = database_.Open(file_);
}

std::optional<std::string> SqliteSettingsBackend::LowerProgress(const LastGoodRule& rule) {
    if (rule.progressResetOnPurpose || rule.progressKeys.empty()) return std::nullopt;
    // An empty optional means that the copy's content is unknown; an empty map means that it is
    // known to hold nothing worth keeping, which blocks no new copy.
    if (!lastGood_) {
        // Read once a run; from then on the store knows what it asked the copy to hold.
        lastGood_.emplace();
        std::error_code error;
        if (std::filesystem::is_regular_file(LastGoodFile(), error)) {
            SettingsDatabase::OpenResult last = SettingsDatabase::Read(LastGoodFile());
            if (last.status == SettingsDatabase::OpenStatus::Open) lastGood_ = std::move(last.values);
        }  // else nothing sound to keep
    }
    for (const std::string& key : rule.progressKeys) {
        auto kept = lastGood_->find(key);
        // A key that the copy lacks, or holds as a text, sets no lower bound.
        if (kept == lastGood_->end() || !std::holds_alternative<int>(kept->second)) continue;
        auto now = values_.find(key);
        const bool nowInt = now != values_.end() && std::holds_alternative<int>(now->second);
        // Equal values pass. With 7 in the copy, a store holding 7 or 9 goes on to the next key;
        // one holding 5 is refused with "the store 5", and one with no integer there with "the
        // store none".
        if (nowInt && std::get<int>(now->second) >= std::get<int>(kept->second)) continue;
        return "it holds " + Quoted(key) + " " + std::to_string(std::get<int>(kept->second)) + ", the store " +
               (nowInt ? std::to_string(std::get<int>(now->second)) : std::string("none"));
    }
    return std::nullopt;
}

bool SqliteSettingsBackend::KeepLastGood(const LastGoodRule& rule) {
    // Comes first because a failed earlier copy resets lastGood_, which LowerProgress must then
    // read again from the file.
    ReportFromDisk();
    // The image comes from the database, so with unsaved changes it would differ from values_ and
    // MakeCopy would reject it.
    if (!database_.IsOpen() || !unsaved_.empty()) {
        Log::Warning("Stored settings: no copy of " + file_.string() + " was kept: " +
                     (database_.IsOpen() ? "some changes are not saved yet." : "no settings file is open."));
        return false;
    }
    if (auto lower = LowerProgress(rule)) {
        Log::Warning("Stored settings: the last good copy " + LastGoodFile().string() + " was kept as it is (" +
                     *lower + "): progress is never lowered by a copy.");
        return false;
    }
    // The image is taken now (a few pages from memory); the disk work is the store's thread's.
    std::string image;
    if (auto failure = database_.TakeImage(image)) {
        Log::Warning("Stored settings: no copy of " + file_.string() + " was kept (" + *failure +
                     "); the last good copy stays as it was.");
        return false;
    }
    // Set before the copy is written, on the assumption that it will succeed; if it fails,
    // copyFailed_ makes ReportFromDisk forget it.
    lastGood_ = values_;
    // The job owns its image and its snapshot of the values, so later calls to Set cannot change
    // what the copy is compared with. The `fold` flag is read here to keep the job away from
    // database_.
    writer_->Post([this, image = std::move(image), values = values_, fold = database_.CommitsCanSkipTheDisk()] {
        if (fold) {
            // First the file alone holds every saved value, whatever becomes of the copy.
            if (auto failure = SettingsDatabase::FoldLogOf(file_, fold_)) {
                std::lock_guard<std::mutex> lock(reportMutex_);
                warnings_.push_back("Stored settings: the log of " + file_.string() + " could not be folded into it (" +
                                    *failure + "); the values stay in the log.");
            }
        }
        MakeCopy(image, values);
    });
    // True means that the copy is queued, not that it exists; a failure on disk is logged by a
    // later ReportFromDisk.
    return true;
}

// On the store's thread: touches the files and the report, nothing the game's thread uses.
void SqliteSettingsBackend::MakeCopy(const std::string& image, const SettingsMap& values) {
    std::filesystem::path fresh = LastGoodFile();
    fresh += ".new";
    std::error_code ignored;
    // Clears what an interrupted earlier copy may have left behind.
    std::filesystem::remove(fresh, ignored);
    std::optional<std::string> failure = SettingsDatabase::WriteImage(fresh, image);
    if (!failure) {
        // Verified before it replaces the last good copy: a sound store holding what we hold.
        SettingsDatabase::OpenResult copy = SettingsDatabase::Read(fresh);
        if (copy.status != SettingsDatabase::OpenStatus::Open) failure = copy.reason;
        else if (copy.values != values) failure = "the copy does not hold the saved values";
    }
    std::error_code error;
    // The new file takes the old copy's name only at this point, so until then a failure costs
    // just the ".new" file.
    if (!failure) std::filesystem::rename(fresh, LastGoodFile(), error);
    // `error` stays clear when the rename was skipped, so an earlier failure keeps its own reason.
    if (error) failure = error.message();
    if (!failure) return;
    std::filesystem::remove(fresh, ignored);
    std::lock_guard<std::mutex> lock(reportMutex_);
    warnings_.push_back("Stored settings: no copy of " + file_.string() + " was kept (" + *failure +
                        "); the last good copy stays as it was.");
    // Set under the same lock as the warning, so ReportFromDisk sees both together.
    copyFailed_ = true;
}

void SqliteSettingsBackend::ReportFromDisk() {
    std::vector<std::string> warnings;
    {
        std::lock_guard<std::mutex> lock(reportMutex_);
        if (warnings_.empty() && !copyFailed_) return;
        // The texts are taken out under the lock and logged after it is released, so the writer's
        // thread does not wait for the log.
        warnings.swap(warnings_);
        // What the last good copy holds is not known any more: read it again next time.
        if (copyFailed_) lastGood_.reset();
        copyFailed_ = false;
    }
    for (const std::string& warning : warnings) Log::Warning(warning);
}

void SqliteSettingsBackend::WaitForDisk() {
    if (!writer_) return;
    writer_->Drain();
    ReportFromDisk();
}

std::optional<SettingValue> SqliteSettingsBackend::Find(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool SqliteSettingsBackend::Set(std::string_view key, SettingValue value, WriteDurability durability) {
    ReportFromDisk();
    auto found = values_.find(key);
    // An unchanged value skips the write only when nothing is pending; otherwise setting the same
    // value again also retries the earlier failed changes.
    if (found != values_.end() && found->second == value && IsSavedAsHeld()) return true;
    // Memory takes the value even if the write then fails, so Find returns it for the rest of the
    // run. It is copied here because the next line moves it.
    values_.insert_or_assign(std::string(key), value);
    return Save(key, std::move(value), durability);
}

bool SqliteSettingsBackend::Delete(std::string_view key) {
    ReportFromDisk();
    auto found = values_.find(key);
    // Deleting an absent key still goes to Save while changes are pending, because the file may
    // hold the key although memory does not.
    if (found == values_.end() && IsSavedAsHeld()) return true;
    if (found != values_.end()) values_.erase(found);
    return Save(key, std::nullopt, WriteDurability::Synced);
}

// True when the file holds exactly the values held in memory.
bool SqliteSettingsBackend::IsSavedAsHeld() const { return database_.IsOpen() && unsaved_.empty(); }

// Writes this change together with every change that is still unsaved, so
// that a store that failed once catches up as soon as writing works again.
bool SqliteSettingsBackend::Save(std::string_view key, std::optional<SettingValue> value,
                                 WriteDurability durability) {
    // Without an open file the change is not put in unsaved_, since there is nothing a later write
    // could catch up with.
    if (!database_.IsOpen()) {
        Log::Error("Stored settings: could not save " + ChangeName(key, value) +
                   " (no settings file is open); the value is kept for this run only.");
        return false;
    }
    // Built now because `value` is moved away below, and the failure message needs the name.
    std::string name = ChangeName(key, value);
    // Either kind reaches the disk at the next sync point (see the header):
    // the commit waits for no disk, unless the file keeps a rollback journal.
    (void)durability;
    // One entry per key, the latest winning: if storing "a" failed and "a" is then deleted, only
    // the deletion is written.
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    std::vector<SettingChange> changes;
    changes.reserve(unsaved_.size());
    // Copied rather than moved, because unsaved_ must stay complete if the write fails.
    for (const auto& [unsavedKey, unsavedValue] : unsaved_) changes.push_back({unsavedKey, unsavedValue});
    if (auto failure = database_.Write(changes, /*synced=*/false)) {
        Log::Error("Stored settings: could not save " + name + " to " + file_.string() + " (" + *failure +
                   "); the value is kept for this run and saved with the next write that succeeds.");
        return false;
    }
    // Write stores the whole list or none of it, so success means that nothing is pending any
    // more.
    unsaved_.clear();
    return true;
}

}  // namespace engine

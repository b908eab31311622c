#include "engine/analytics/sqlite_analytics_queue.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/storage/bad_file.h"

namespace engine {

namespace {

constexpr int kBusyTimeoutMilliseconds = 250;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    "  position INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  size INTEGER NOT NULL,"
    "  json TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

constexpr const char* kCountKey = "count";
constexpr const char* kBytesKey = "bytes";
constexpr const char* kDroppedKey = "dropped";
constexpr const char* kLastSequenceKey = "last_sequence";

// A file that cannot be opened as our queue: a damaged one, or one whose
// tables are not ours (SQLITE_ERROR while opening means another schema).
bool NotAQueue(const SqliteFailure& failure) {
    return failure.Damaged() || failure.PrimaryCode() == SQLITE_ERROR;
}

std::string Events(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " event" : " events");
}

}  // namespace

SqliteAnalyticsQueue::SqliteAnalyticsQueue(std::filesystem::path file, AnalyticsQueueLimits limits)
    : file_(std::move(file)), limits_(limits) {}

SqliteAnalyticsQueue::~SqliteAnalyticsQueue() {
    // The last fold ends first; closing then folds in the rest and syncs it.
    writer_.reset();
    fold_.Close();
    CloseDatabase();
}

std::unique_ptr<SqliteAnalyticsQueue> SqliteAnalyticsQueue::Open(const std::filesystem::path& folder,
                                                                 AnalyticsQueueLimits limits) {
    std::unique_ptr<SqliteAnalyticsQueue> queue(new SqliteAnalyticsQueue(folder / kFileName, limits));
    try {
        queue->OpenDatabase();
    } catch (const SqliteFailure& failure) {
        queue->CloseDatabase();
        if (!NotAQueue(failure)) {
            Log::Warning("Analytics: could not open " + queue->file_.string() + " (" + failure.what() +
                         "); events are kept in memory only in this run.");
            return nullptr;
        }
        std::filesystem::path aside;
        try {
            aside = MoveAsideAsBad(queue->file_);
        } catch (const std::exception& error) {
            Log::Warning("Analytics: " + queue->file_.string() + " is not a readable queue (" + failure.what() +
                         ") and could not be moved aside (" + error.what() +
                         "); events are kept in memory only in this run.");
            return nullptr;
        }
        Log::Warning("Analytics: " + queue->file_.string() + " is not a readable queue (" + failure.what() +
                     "); it was moved to " + aside.string() + " and a new queue was started.");
        try {
            queue->OpenDatabase();
        } catch (const SqliteFailure& again) {
            queue->CloseDatabase();
            Log::Warning("Analytics: could not start a new queue in " + queue->file_.string() + " (" +
                         again.what() + "); events are kept in memory only in this run.");
            return nullptr;
        }
    }
    return queue;
}

void SqliteAnalyticsQueue::OpenDatabase() {
    db_.Open(file_, {.busyTimeoutMilliseconds = kBusyTimeoutMilliseconds});
    // Reading the journal mode reads the header: garbage fails here.
    db_.UseWriteAheadLog();
    // A commit waits for the log's write only (a killed game loses nothing);
    // the log is folded in, and synced, off the game's thread (FoldIfDue).
    db_.SetCommitsWaitForDisk(false);
    sqlite3_wal_hook(db_.Handle(), &SqliteAnalyticsQueue::NoteLogFrames, this);
    db_.Transaction([&] { db_.Exec(kSchema); });
    insert_ = db_.Prepare("INSERT INTO events (size, json) VALUES (?1, ?2)", true);
    oldest_ = db_.Prepare("SELECT position, size, json FROM events ORDER BY position LIMIT ?1", true);
    remove_ = db_.Prepare("DELETE FROM events WHERE position BETWEEN ?1 AND ?2", true);
    getMeta_ = db_.Prepare("SELECT value FROM meta WHERE key = ?1", true);
    setMeta_ =
        db_.Prepare("INSERT INTO meta (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2", true);
    // The counters beside the events, so that opening never reads the events.
    count_ = static_cast<std::size_t>(std::max<std::int64_t>(0, Meta(kCountKey, 0)));
    bytes_ = static_cast<std::size_t>(std::max<std::int64_t>(0, Meta(kBytesKey, 0)));
    dropped_ = static_cast<std::uint64_t>(std::max<std::int64_t>(0, Meta(kDroppedKey, 0)));
    lastSequence_ = static_cast<std::uint64_t>(std::max<std::int64_t>(0, Meta(kLastSequenceKey, 0)));
    CheckCounters();
}

// The integer the query's one row holds; 0 when none.
std::int64_t SqliteAnalyticsQueue::HighestSequence(const char* sql) {
    SqliteStatement query = db_.Prepare(sql);
    return query.Step() && query.ColumnType(0) == SQLITE_INTEGER ? query.ColumnInt64(0) : 0;
}

// The counters must tell the truth: every trim and every batch trusts them, and
// counters above the truth would make the next append trim the whole backlog.
// Checked at open by what costs no pass over the rows: the events always hold
// one unbroken run of positions (only the oldest ever leave), so their count
// is the run's length; their bytes lie between one per event and the bound;
// the newest holds the highest number. Only counters failing these are
// rebuilt, by one pass over the rows.
void SqliteAnalyticsQueue::CheckCounters() {
    const std::int64_t storedCount = Meta(kCountKey, -1), storedBytes = Meta(kBytesKey, -1);
    const std::int64_t storedDropped = Meta(kDroppedKey, 0), storedSequence = Meta(kLastSequenceKey, 0);
    const std::int64_t run = HighestSequence("SELECT coalesce(max(position) - min(position) + 1, 0) FROM events");
    if (run == 0 && storedCount < 0 && storedBytes < 0) return;  // a new queue
    const std::int64_t newest = HighestSequence("SELECT json_extract(json, '$.seq') FROM events "
                                                "WHERE json_valid(json) ORDER BY position DESC LIMIT 1");
    const bool plausible = storedCount == run && storedBytes >= run &&
                           storedBytes <= static_cast<std::int64_t>(limits_.maxBytes) && storedDropped >= 0 &&
                           storedSequence >= newest;
    if (plausible) return;
    SqliteStatement tally = db_.Prepare("SELECT count(*), total(size) FROM events");
    if (!tally.Step()) throw SqliteFailure::Of(db_.Handle(), SQLITE_ERROR);
    const auto count = static_cast<std::size_t>(tally.ColumnInt64(0));
    const auto bytes = static_cast<std::size_t>(tally.ColumnDouble(1));
    tally = {};
    // The highest number any event holds (carried-over events keep older ones): numbers never repeat.
    const std::int64_t highest =
        HighestSequence("SELECT max(json_extract(json, '$.seq')) FROM events WHERE json_valid(json)");
    if (storedCount == static_cast<std::int64_t>(count) && storedBytes == static_cast<std::int64_t>(bytes) &&
        storedDropped >= 0 && storedSequence >= highest)
        return;  // true after all (a queue kept under a larger bound)
    lastSequence_ = std::max(lastSequence_, static_cast<std::uint64_t>(std::max<std::int64_t>(0, highest)));
    Log::Warning("Analytics: the counters of " + file_.string() + " did not match its events (they said " +
                 std::to_string(storedCount) + " events and " + std::to_string(storedBytes) + " bytes; it holds " +
                 Events(count) + " and " + std::to_string(bytes) + " bytes); they were rebuilt from the events.");
    count_ = count;
    bytes_ = bytes;
    Transaction("rebuild the counters", [] {});
}

void SqliteAnalyticsQueue::CloseDatabase() {
    insert_ = {};
    oldest_ = {};
    remove_ = {};
    getMeta_ = {};
    setMeta_ = {};
    db_.Close();
}

std::int64_t SqliteAnalyticsQueue::Meta(const char* key, std::int64_t otherwise) {
    getMeta_.BindText(1, key);
    const std::int64_t value = getMeta_.Step() ? getMeta_.ColumnInt64(0) : otherwise;
    getMeta_.Reset();
    return value;
}

void SqliteAnalyticsQueue::SetMeta(const char* key, std::int64_t value) {
    setMeta_.BindText(1, key).BindInt64(2, value).Run();
}

void SqliteAnalyticsQueue::SaveCounters() {
    SetMeta(kCountKey, static_cast<std::int64_t>(count_));
    SetMeta(kBytesKey, static_cast<std::int64_t>(bytes_));
    SetMeta(kDroppedKey, static_cast<std::int64_t>(dropped_));
    SetMeta(kLastSequenceKey, static_cast<std::int64_t>(lastSequence_));
}

template <typename Body>
bool SqliteAnalyticsQueue::Transaction(const char* what, Body&& body) {
    if (!db_.IsOpen()) return false;
    const std::size_t count = count_, bytes = bytes_;
    const std::uint64_t dropped = dropped_, lastSequence = lastSequence_;
    try {
        db_.Transaction([&] {
            body();
            SaveCounters();
        });
    } catch (const SqliteFailure& failure) {
        count_ = count, bytes_ = bytes, dropped_ = dropped, lastSequence_ = lastSequence;
        if (!writeFailing_) {
            Log::Warning(std::string("Analytics: could not ") + what + " in " + file_.string() + " (" +
                         failure.what() + "); the queue goes on in the state before.");
        }
        writeFailing_ = true;
        return false;
    }
    writeFailing_ = false;
    FoldIfDue();
    return true;
}

int SqliteAnalyticsQueue::NoteLogFrames(void* queue, sqlite3*, const char*, int frames) {
    static_cast<SqliteAnalyticsQueue*>(queue)->logFrames_ = frames;
    return SQLITE_OK;
}

void SqliteAnalyticsQueue::FoldIfDue() {
    if (writer_) {
        for (const std::string& failure : writer_->TakeFailures()) {
            Log::Warning("Analytics: the log of " + file_.string() + " could not be folded into it (" + failure +
                         "); it is tried again later, and nothing is lost.");
        }
    }
    if (logFrames_ < kFoldFrames || (writer_ && writer_->Busy())) return;
    if (!writer_) writer_ = std::make_unique<BackgroundWriter>();
    logFrames_ = 0;
    writer_->Post([this] {
        if (!fold_.IsOpen()) {
            fold_.Open(file_, {.busyTimeoutMilliseconds = kBusyTimeoutMilliseconds});
            fold_.SetCheckpointOnClose(false);  // the game's connection folds the rest when it closes
            fold_.SetCommitsWaitForDisk(false);  // the log synced before the fold, the file after
        }
        fold_.FoldLog();
    });
}

void SqliteAnalyticsQueue::InsertEvent(std::string_view json) {
    insert_.BindInt64(1, static_cast<std::int64_t>(json.size())).BindText(2, json).Run();
    ++count_;
    bytes_ += json.size();
}

void SqliteAnalyticsQueue::TrimToBounds() {
    while (count_ > limits_.maxEvents || bytes_ > limits_.maxBytes) {
        oldest_.BindInt64(1, 64);
        std::int64_t dropThrough = -1;
        while ((count_ > limits_.maxEvents || bytes_ > limits_.maxBytes) && oldest_.Step()) {
            dropThrough = oldest_.ColumnInt64(0);
            bytes_ -= std::min<std::size_t>(bytes_, static_cast<std::size_t>(oldest_.ColumnInt64(1)));
            --count_;
            ++dropped_;
        }
        oldest_.Reset();
        if (dropThrough < 0) {  // the counters said more than the table holds
            count_ = 0;
            bytes_ = 0;
            break;
        }
        remove_.BindInt64(1, 0).BindInt64(2, dropThrough).Run();
    }
}

void SqliteAnalyticsQueue::Append(std::uint64_t sequence, std::string_view eventJson) {
    bool saved = Transaction("save an event", [&] {
        InsertEvent(eventJson);
        lastSequence_ = std::max(lastSequence_, sequence);
        TrimToBounds();
    });
    if (!saved) {
        // Counted, so that the collector learns of it once the disk recovers.
        lastSequence_ = std::max(lastSequence_, sequence);
        ++dropped_;
    }
}

std::uint64_t SqliteAnalyticsQueue::AppendNext(std::uint64_t atLeast,
                                               const std::function<std::string(std::uint64_t sequence)>& eventJson) {
    std::uint64_t sequence = 0;
    bool saved = Transaction("save an event", [&] {
        // Inside BEGIN IMMEDIATE: no other connection writes until this commits.
        const auto stored = static_cast<std::uint64_t>(std::max<std::int64_t>(0, Meta(kLastSequenceKey, 0)));
        sequence = std::max({atLeast, stored + 1, lastSequence_ + 1});
        InsertEvent(eventJson(sequence));
        lastSequence_ = sequence;
        TrimToBounds();
    });
    if (!saved) {
        // Counted, so that the collector learns of it once the disk recovers.
        sequence = std::max(atLeast, lastSequence_ + 1);
        lastSequence_ = sequence;
        ++dropped_;
    }
    return sequence;
}

std::optional<AnalyticsQueue::Batch> SqliteAnalyticsQueue::OldestBatch(std::size_t maxEvents, std::size_t maxBytes) {
    if (!db_.IsOpen() || count_ == 0) return std::nullopt;
    std::vector<std::string> texts;
    std::size_t bytes = 0;
    Batch batch;
    oldest_.BindInt64(1, static_cast<std::int64_t>(maxEvents));
    try {
        while (oldest_.Step()) {
            std::string_view json = oldest_.ColumnText(2);
            if (!texts.empty() && bytes + json.size() > maxBytes) break;
            std::int64_t position = oldest_.ColumnInt64(0);
            if (texts.empty()) batch.first = position;
            batch.last = position;
            texts.emplace_back(json);
            bytes += json.size();
        }
    } catch (const SqliteFailure& failure) {
        if (texts.empty() && !writeFailing_) {
            Log::Warning("Analytics: could not read the queue in " + file_.string() + " (" + failure.what() + ").");
            writeFailing_ = true;
        }
    }
    oldest_.Reset();
    if (texts.empty()) return std::nullopt;
    batch.count = texts.size();
    batch.dropped = dropped_;
    batch.body = BatchBody(dropped_, std::vector<std::string_view>(texts.begin(), texts.end()));
    return batch;
}

void SqliteAnalyticsQueue::Remove(const Batch& batch, bool delivered) {
    Transaction("remove a delivered batch", [&] {
        // What is left of the batch (the bounds may have dropped some of it).
        SqliteStatement left = db_.Prepare("SELECT count(*), total(size) FROM events WHERE position BETWEEN ?1 AND ?2");
        left.BindInt64(1, batch.first).BindInt64(2, batch.last);
        if (!left.Step()) throw SqliteFailure::Of(db_.Handle(), SQLITE_ERROR);
        auto leftCount = static_cast<std::size_t>(left.ColumnInt64(0));
        auto leftBytes = static_cast<std::size_t>(left.ColumnDouble(1));
        left = {};
        remove_.BindInt64(1, batch.first).BindInt64(2, batch.last).Run();
        count_ -= std::min(count_, leftCount);
        bytes_ -= std::min(bytes_, leftBytes);
        if (delivered) dropped_ -= std::min(dropped_, batch.dropped);
        else dropped_ += leftCount;
    });
}

void SqliteAnalyticsQueue::Clear() {
    Transaction("empty the queue", [&] {
        db_.Exec("DELETE FROM events");
        count_ = 0;
        bytes_ = 0;
        dropped_ = 0;
    });
}

}  // namespace engine

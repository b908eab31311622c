#pragma once
// The desktop game's analytics queue: one SQLite file, "analytics.db" in the
// data folder. Native builds only.
//
// Each Append is one transaction, committed before it returns, so an event
// that was reported survives the process being killed at any moment. The
// commit waits for the log's write, not for the disk: the write-ahead log is
// folded into the file, and synced (the log's sync and the file's), on a
// BackgroundWriter of the queue's own once it holds kFoldFrames pages, and
// when the queue closes; a power cut may cost the events since the last
// fold, never the file's soundness. Delivered events are deleted; nothing is ever rewritten whole. The
// file keeps the bounds of AnalyticsQueue, so it stays small (a few MB).
//
// Counters beside the events (how many, their bytes, the dropped count, the
// highest number) spare every append and batch a count of the table, and
// opening never reads the events: it checks the counters against what a few
// lookups tell (the run of positions, the newest event's number). Counters
// that fail the check are rebuilt from the events, in one pass over them, with
// one warning; no event is ever deleted for it.
//
// Damage: a file that is not a sound queue (garbage, a truncated file, the
// tables of something else) is moved aside to "analytics.db.bad" (or the
// first free "analytics.db.bad.N") with one warning, and a fresh queue takes
// its place. A write that fails at run time (the disk is full) logs one
// warning until a write succeeds again, and the event is counted as dropped.
//
// Carrying over the old queue. Older versions queued events in
// "analytics_events.jsonl" beside a marker "analytics_sent.json"
// ({"sentThrough":N}: events numbered up to N were delivered). When that
// file is present, Step() carries its pending events over into the queue, a
// bounded piece per call, so start-up never waits for it. Only the newest
// bytes of the file the queue could hold are
// read (the queue could hold no more); the lines
// before them are counted as dropped. Each piece is committed together with
// how far the file was read, so a crash never carries an event over twice.
// Carried-over events get a fresh event id and this install's id, and keep
// their number and time. When done, both old files are deleted, one
// information line says how many events came over (and how many lines were
// not read), and one warning (at most) says how many lines of the file were
// not readable events. The pieces are committed without waiting for the
// disk (a power cut loses a piece together with its progress mark, and the
// old file is still there); the last commit before the old files go waits.
//
// Main thread only (the fold's thread touches nothing but its own
// connection); one queue per file.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/analytics/analytics_queue.h"
#include "engine/analytics/legacy_queue_reader.h"
#include "engine/storage/background_writer.h"
#include "engine/storage/sqlite_connection.h"

namespace engine {

class SqliteAnalyticsQueue : public AnalyticsQueue {
public:
    static constexpr const char* kFileName = "analytics.db";
    static constexpr const char* kLegacyEventsFileName = "analytics_events.jsonl";
    static constexpr const char* kLegacySentFileName = "analytics_sent.json";
    // Pages of write-ahead log (4 KB each) that bring a fold off the game's
    // thread: some hundred levels' events.
    static constexpr int kFoldFrames = 1000;
    // How much of the old queue file one Step reads.
    // (About a millisecond of a frame: some 100 events to read and store.)
    static constexpr std::size_t kLegacyPieceBytes = 16 * 1024;
    // How much of the part before the newest bytes one Step counts lines in.
    static constexpr std::size_t kLegacySkipPieceBytes = 1024 * 1024;

    // Opens (or creates) kFileName in `folder`, which must exist, and looks
    // for the old queue file there. `installId` stamps carried-over events.
    // Returns null, after a warning saying why, when no queue file can be
    // used at all (no permission, an I/O error): the caller then keeps
    // events in memory.
    static std::unique_ptr<SqliteAnalyticsQueue> Open(const std::filesystem::path& folder, std::string installId,
                                                      AnalyticsQueueLimits limits = {});

    ~SqliteAnalyticsQueue() override;
    SqliteAnalyticsQueue(const SqliteAnalyticsQueue&) = delete;
    SqliteAnalyticsQueue& operator=(const SqliteAnalyticsQueue&) = delete;

    void Append(std::uint64_t sequence, std::string_view eventJson) override;
    // Reads the highest number inside the write itself, so that two writers
    // of one file never give out the same number.
    std::uint64_t AppendNext(std::uint64_t atLeast,
                             const std::function<std::string(std::uint64_t sequence)>& eventJson) override;
    std::optional<Batch> OldestBatch(std::size_t maxEvents, std::size_t maxBytes) override;
    void Remove(const Batch& batch, bool delivered) override;
    // Also stops carrying over the old queue and deletes its files.
    void Clear() override;
    std::size_t Count() const override { return count_; }
    std::size_t Bytes() const override { return bytes_; }
    std::uint64_t Dropped() const override { return dropped_; }
    std::uint64_t LastSequence() const override { return lastSequence_; }
    bool KeepsLastSequenceOnDisk() const override { return db_.IsOpen(); }
    bool Step() override;

    const std::filesystem::path& File() const { return file_; }
    // True while the old queue file is being carried over.
    bool CarryingOver() const { return legacy_ != nullptr; }

private:
    struct Legacy;

    SqliteAnalyticsQueue(std::filesystem::path folder, std::string installId, AnalyticsQueueLimits limits);
    // Throws SqliteFailure, which tells a damaged file from other reasons.
    void OpenDatabase();
    void CloseDatabase();
    std::int64_t Meta(const char* key, std::int64_t otherwise);
    void SetMeta(const char* key, std::int64_t value);
    void DeleteMeta(const char* key);
    void SaveCounters();
    // Rebuilds damaged counters from the events, with one warning.
    void CheckCounters();
    std::int64_t HighestSequence(const char* sql);
    void InsertEvent(std::string_view json);
    void TrimToBounds();
    // Runs `body` in one transaction; on failure rolls back, warns once
    // (`what` names the write) and returns false.
    template <typename Body>
    bool Transaction(const char* what, Body&& body);
    // SQLite's hook after each commit: the log's length in pages.
    static int NoteLogFrames(void* queue, sqlite3* db, const char* name, int frames);
    // Hands a fold of the log to the queue's thread once the log is long enough.
    void FoldIfDue();

    void StartLegacy();
    bool StepLegacy();
    void FinishLegacy();
    void CarryOver(const LegacyQueueRead& read);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::string installId_;
    AnalyticsQueueLimits limits_;
    SqliteConnection db_;
    SqliteStatement insert_, oldest_, remove_, getMeta_, setMeta_, deleteMeta_;
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
    std::uint64_t dropped_ = 0;
    std::uint64_t lastSequence_ = 0;
    bool writeFailing_ = false;  // warned already; quiet until a write succeeds
    std::unique_ptr<Legacy> legacy_;
    int logFrames_ = 0;       // the log's length after the last commit
    SqliteConnection fold_;   // the queue thread's own connection
    // Made at the first fold; destroyed first, so its job ends while fold_ is there.
    std::unique_ptr<BackgroundWriter> writer_;
};

}  // namespace engine

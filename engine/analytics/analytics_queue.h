#pragma once
// The analytics events that were reported and not yet delivered, kept in
// report order. A queue over a folder keeps them on the disk, in two files:
//
//   analytics_events.jsonl  one event a line (see AnalyticsEvent), appended
//                           and synced before Push returns, so that a crash
//                           at any moment never loses a reported event;
//   analytics_sent.json     {"sentThrough":N}: every event numbered N or
//                           lower was delivered. Replaced as one step.
//
// Delivery is at least once: an event leaves the queue only after the marker
// recording its delivery is on the disk. When everything in the events file
// is recorded as delivered, the file is rewritten with the events still
// pending, so it holds the backlog, not the history.
//
// Damage never loses good events and never throws: a line that is not a
// readable event (a half-written last line after a crash, garbage) is skipped
// with a warning naming the file and the line, and the file is rewritten
// without it; an unreadable marker is taken as "nothing delivered" (events
// may then be delivered again), with a warning. A write that fails (the disk
// is full) logs a warning; the event stays queued in memory and is written
// again with the next Push, ahead of the new event.
//
// A queue without a folder holds its events in memory only.
// Main thread only; one queue per folder.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/analytics_parameters.h"

namespace engine {

class AnalyticsQueue {
public:
    static constexpr const char* kEventsFileName = "analytics_events.jsonl";
    static constexpr const char* kSentFileName = "analytics_sent.json";

    // One pending event: its sequence number and its stored line (no line break).
    struct Entry {
        std::uint64_t sequence;
        std::string line;
    };

    // A queue in memory only.
    AnalyticsQueue() = default;
    // A queue over the files in `folder`, which must exist; loads the events
    // still pending from them.
    explicit AnalyticsQueue(std::filesystem::path folder);

    AnalyticsQueue(AnalyticsQueue&&) = default;
    AnalyticsQueue& operator=(AnalyticsQueue&&) = default;

    // Numbers the event (one more than any event seen before) and queues it
    // at the end; with a folder, the event is on the disk when this returns,
    // unless a warning said otherwise. Returns the event's sequence number.
    std::uint64_t Push(std::string_view name, const AnalyticsParameters& parameters, std::string_view utcTime);

    // The pending events, oldest first.
    const std::deque<Entry>& Pending() const noexcept { return pending_; }

    // Records that the `count` oldest pending events were delivered and drops
    // them. `count` larger than the number pending counts them all.
    void MarkDelivered(std::size_t count);

    // True for a queue over a folder.
    bool IsDurable() const noexcept { return !folder_.empty(); }
    // The events file and the marker file; empty for a queue in memory only.
    std::filesystem::path EventsFile() const;
    std::filesystem::path SentFile() const;
    // How many pending events are not yet on the disk because a write failed.
    std::size_t UnsavedCount() const noexcept { return unsaved_.size(); }

private:
    void Load();
    std::uint64_t ReadSentMarker();
    // Returns false, after a warning, when the marker could not be written.
    bool WriteSentMarker(std::uint64_t sentThrough);
    void ReadEventsFile(bool& needsRewrite);
    void RewriteEventsFile();
    std::string PendingText() const;

    std::filesystem::path folder_;
    std::deque<Entry> pending_;
    std::uint64_t sentThrough_ = 0;
    std::uint64_t nextSequence_ = 1;
    // Lines (with their line breaks) that failed to reach the events file, in order.
    std::vector<std::string> unsaved_;
    // The events file may end in part of a line: start the next write on a new line.
    bool startOnNewLine_ = false;
    // The events file could not be read at load: it is only ever appended to.
    bool unreadableFile_ = false;
};

}  // namespace engine

#pragma once
// The browser game's analytics queue: every queued event is one entry of the
// page's local storage ("deflect-analytics.<position>" holding the event's
// JSON), with one entry for the queue's counters ("deflect-analytics.state":
// "<last sequence> <dropped>"), so events reported before a reload, a crash
// or going offline are delivered later.
//
// Bounds: those of AnalyticsQueue, with a smaller default byte bound, since a
// page's local storage holds a few megabytes in all.
//
// Storage failures never throw and never lose an event for the run: an event
// the browser refused to store stays queued in memory (one warning per run
// of failures) and is delivered like the others. Entries under the prefix
// that are not events (damage, a foreign key) are skipped and left alone.
//
// Main thread only; one queue per page.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/analytics/analytics_queue.h"
#include "engine/analytics/queued_events.h"
#include "engine/storage/browser_storage.h"

namespace engine {

class BrowserAnalyticsQueue : public AnalyticsQueue {
public:
    static constexpr const char* kEventPrefix = "deflect-analytics.";
    static constexpr const char* kStateKey = "deflect-analytics.state";
    static constexpr AnalyticsQueueLimits kDefaultLimits{10000, 1024 * 1024};

    // Loads the events and counters held in `storage`.
    explicit BrowserAnalyticsQueue(std::unique_ptr<BrowserStorage> storage, AnalyticsQueueLimits limits = kDefaultLimits);

    void Append(std::uint64_t sequence, std::string_view eventJson) override;
    std::optional<Batch> OldestBatch(std::size_t maxEvents, std::size_t maxBytes) override;
    void Remove(const Batch& batch, bool delivered) override;
    void Clear() override;
    std::size_t Count() const override { return events_.Count(); }
    std::size_t Bytes() const override { return events_.Bytes(); }
    std::uint64_t Dropped() const override { return events_.Dropped(); }
    std::uint64_t LastSequence() const override { return events_.LastSequence(); }

private:
    void Load();
    void Erase(const QueuedEvents::Entry& entry);
    void SaveState();
    void Failed(const std::string& what, const std::string& reason);

    std::unique_ptr<BrowserStorage> storage_;
    QueuedEvents events_;  // what the storage holds (and, after refused writes, more)
    bool failing_ = false;  // the last write was refused (warned once)
};

}  // namespace engine

#pragma once
// The browser game's analytics queue: every queued event is one entry of the
// page's local storage holding the event's JSON, with one entry for the
// queue's counters ("deflect-analytics.state": "<last sequence> <dropped>"),
// so events reported before a reload, a crash or going offline are delivered
// later.
//
// Keys: each run of the page writes its events under a tab mark of its own,
// "deflect-analytics.<tab>.<position>" (<tab> 12 random hex digits), so two
// tabs of the game never write over each other's events. Earlier versions
// wrote "deflect-analytics.<position>"; those are read too.
//
// Loading takes every event under the prefix, of any tab, oldest sequence
// first. Each one is checked as an event (AnalyticsEvent::FromJsonLine)
// before it can be sent: a damaged one is dropped alone, with a warning,
// taken out of the storage and counted as dropped, so it never spoils the
// batch of good events it would have gone with. Entries under the prefix
// whose key has neither form are not the queue's: skipped and left alone.
//
// Bounds: those of AnalyticsQueue, with a smaller default byte bound, since a
// page's local storage holds a few megabytes in all.
//
// Storage failures never throw and never lose an event for the run: an event
// the browser refused to store stays queued in memory (one warning per run
// of failures) and is delivered like the others.
//
// Main thread only.

#include <cstdint>
#include <map>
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

    // Loads the events and counters held in `storage`. `tab` marks the keys
    // of the events this queue appends (a fresh random one when empty).
    explicit BrowserAnalyticsQueue(std::unique_ptr<BrowserStorage> storage, AnalyticsQueueLimits limits = kDefaultLimits,
                                   std::string tab = {});

    void Append(std::uint64_t sequence, std::string_view eventJson) override;
    std::optional<Batch> OldestBatch(std::size_t maxEvents, std::size_t maxBytes) override;
    void Remove(const Batch& batch, bool delivered) override;
    void Clear() override;
    std::size_t Count() const override { return events_.Count(); }
    std::size_t Bytes() const override { return events_.Bytes(); }
    std::uint64_t Dropped() const override { return events_.Dropped(); }
    std::uint64_t LastSequence() const override { return events_.LastSequence(); }

    const std::string& Tab() const noexcept { return tab_; }

private:
    void Load();
    std::string KeyOf(std::int64_t position) const;
    void Erase(const QueuedEvents::Entry& entry);
    void SaveState();
    void Failed(const std::string& what, const std::string& reason);

    std::unique_ptr<BrowserStorage> storage_;
    std::string tab_;
    QueuedEvents events_;  // what the storage holds (and, after refused writes, more)
    // The storage keys of events loaded from earlier runs, by their position here.
    std::map<std::int64_t, std::string> loadedKeys_;
    bool failing_ = false;  // the last write was refused (warned once)
};

}  // namespace engine

#pragma once
// The analytics events reported and not yet delivered, oldest first, as the
// client sees them. Implementations: MemoryAnalyticsQueue (nothing kept past
// the run) and, natively, SqliteAnalyticsQueue (a SQLite file in the data
// folder); the browser build brings its own.
//
// Bounds: at most kMaxEvents events and kMaxBytes of event text (or the
// limits the queue was made with). An append
// beyond either drops the oldest events until both hold again; the dropped
// events are counted (Dropped()), and the next batch reports the count to
// the collector. A batch the collector refused adds its events to the count.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How much a queue holds at most (tests choose smaller bounds).
struct AnalyticsQueueLimits {
    std::size_t maxEvents = 10000;
    std::size_t maxBytes = 5 * 1024 * 1024;
};

class AnalyticsQueue {
public:
    static constexpr std::size_t kMaxEvents = AnalyticsQueueLimits{}.maxEvents;
    static constexpr std::size_t kMaxBytes = AnalyticsQueueLimits{}.maxBytes;

    // The oldest queued events, taken together for one delivery. The events
    // keep their place in the queue until Remove settles the batch.
    struct Batch {
        // The queue positions of its first and last event; every event
        // between them belongs to the batch (positions only grow).
        std::int64_t first = 0;
        std::int64_t last = 0;
        std::size_t count = 0;
        // The events dropped before this batch was made, reported with it.
        std::uint64_t dropped = 0;
        // {"dropped":N,"events":[<event>,...]}
        std::string body;
    };

    virtual ~AnalyticsQueue() = default;

    // Queues one event: `sequence` is its number, `eventJson` its JSON text
    // (see AnalyticsEvent). A durable queue has it on the disk on return,
    // unless a warning said otherwise.
    virtual void Append(std::uint64_t sequence, std::string_view eventJson) = 0;

    // Numbers one event and queues it in one step. Its number is at least
    // `atLeast` and above every number the queue has seen, including those of
    // another writer of the same queue file, since a durable queue takes it
    // inside its own write; `eventJson` writes the event for that number.
    // Returns the number. The default numbers from LastSequence() and Appends.
    virtual std::uint64_t AppendNext(std::uint64_t atLeast,
                                     const std::function<std::string(std::uint64_t sequence)>& eventJson);

    // The oldest events, at most `maxEvents` of them and `maxBytes` of event
    // text, but at least one when any is queued; nothing when the queue is
    // empty.
    virtual std::optional<Batch> OldestBatch(std::size_t maxEvents, std::size_t maxBytes) = 0;

    // Takes the batch's events that are still queued out of the queue. After
    // a delivery (`delivered`) the dropped count the batch reported is
    // settled; after a refusal its events are counted as dropped.
    virtual void Remove(const Batch& batch, bool delivered) = 0;

    // Empties the queue and forgets the dropped count.
    virtual void Clear() = 0;

    virtual std::size_t Count() const = 0;
    // The bytes of event text queued.
    virtual std::size_t Bytes() const = 0;
    virtual std::uint64_t Dropped() const = 0;
    // The highest sequence number ever appended (0 for none), kept with the
    // queue so that numbers never repeat even if the stored settings are lost.
    virtual std::uint64_t LastSequence() const = 0;
    // True when LastSequence is on the disk by the time Append returns (the
    // client's own copy of the counter then need not wait for the disk).
    virtual bool KeepsLastSequenceOnDisk() const { return false; }

    // Does one bounded piece of background work, a little per frame, for a
    // queue that has any (none of the queues here has). Returns true while
    // work remains.
    virtual bool Step() { return false; }
};

// The body of a batch: {"dropped":<dropped>,"events":[<events joined by ",">]}.
std::string BatchBody(std::uint64_t dropped, const std::vector<std::string_view>& events);

// The batch of the oldest of `events` (oldest first; each has a `position`
// and its `json`) for AnalyticsQueue::OldestBatch, with `dropped` reported.
template <class Events>
std::optional<AnalyticsQueue::Batch> OldestBatchOf(const Events& events, std::uint64_t dropped, std::size_t maxEvents,
                                                   std::size_t maxBytes) {
    if (events.empty()) return std::nullopt;
    std::vector<std::string_view> texts;
    std::size_t bytes = 0;
    for (const auto& entry : events) {
        if (texts.size() == maxEvents || (!texts.empty() && bytes + entry.json.size() > maxBytes)) break;
        texts.push_back(entry.json);
        bytes += entry.json.size();
    }
    AnalyticsQueue::Batch batch;
    batch.first = events.front().position;
    batch.last = events[texts.size() - 1].position;
    batch.count = texts.size();
    batch.dropped = dropped;
    batch.body = BatchBody(dropped, texts);
    return batch;
}

}  // namespace engine

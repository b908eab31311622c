#pragma once
// QueuedEvents: the bookkeeping of an analytics queue that holds its events
// in memory: the events oldest first, each at its own position, the bytes of
// their text, how many were dropped, and the highest sequence number seen,
// kept within the queue's limits. The in-memory queue is this alone; the
// browser queue mirrors it into the page's storage. Every change that takes
// events away names each one to `gone` before it goes, so that a queue with
// storage can erase it there too.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/analytics/analytics_queue.h"

namespace engine {

class QueuedEvents {
public:
    struct Entry {
        std::int64_t position;
        std::string json;
    };

    explicit QueuedEvents(AnalyticsQueueLimits limits) : limits_(limits) {}

    // Queues an event at the next position and returns it; the limits are
    // kept by Trim, which the caller runs next.
    const Entry& Append(std::uint64_t sequence, std::string json) {
        events_.push_back({nextPosition_++, std::move(json)});
        bytes_ += events_.back().json.size();
        lastSequence_ = std::max(lastSequence_, sequence);
        return events_.back();
    }
    // Takes back an event kept from an earlier run, newer than every one so far.
    void Restore(Entry entry) {
        bytes_ += entry.json.size();
        nextPosition_ = entry.position + 1;
        events_.push_back(std::move(entry));
    }
    void RestoreCounters(std::uint64_t lastSequence, std::uint64_t dropped) {
        lastSequence_ = lastSequence;
        dropped_ = dropped;
    }

    // Drops the oldest events, counting them as dropped, while over the limits.
    template <class Gone>
    void Trim(Gone&& gone) {
        while (events_.size() > limits_.maxEvents || bytes_ > limits_.maxBytes) {
            gone(events_.front());
            PopFront();
            ++dropped_;
        }
    }
    // Takes away the batch's events that are still queued: delivered, its
    // dropped count is settled; refused, its events count as dropped.
    template <class Gone>
    void Remove(const AnalyticsQueue::Batch& batch, bool delivered, Gone&& gone) {
        while (!events_.empty() && events_.front().position >= batch.first && events_.front().position <= batch.last) {
            gone(events_.front());
            PopFront();
        }
        if (delivered) dropped_ -= std::min(dropped_, batch.dropped);
        else dropped_ += batch.count;
    }
    template <class Gone>
    void Clear(Gone&& gone) {
        for (const Entry& entry : events_) gone(entry);
        events_.clear();
        bytes_ = 0;
        dropped_ = 0;
    }

    std::optional<AnalyticsQueue::Batch> OldestBatch(std::size_t maxEvents, std::size_t maxBytes) const {
        return OldestBatchOf(events_, dropped_, maxEvents, maxBytes);
    }
    std::size_t Count() const { return events_.size(); }
    std::size_t Bytes() const { return bytes_; }
    std::uint64_t Dropped() const { return dropped_; }
    std::uint64_t LastSequence() const { return lastSequence_; }

private:
    void PopFront() {
        bytes_ -= events_.front().json.size();
        events_.pop_front();
    }

    AnalyticsQueueLimits limits_;
    std::deque<Entry> events_;
    std::int64_t nextPosition_ = 1;
    std::size_t bytes_ = 0;
    std::uint64_t dropped_ = 0;
    std::uint64_t lastSequence_ = 0;
};

}  // namespace engine

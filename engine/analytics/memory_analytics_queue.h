#pragma once
// An analytics queue in memory only: nothing survives the run. The queue of
// headless runs and tests, and of a game without a data folder.

#include <deque>

#include "engine/analytics/analytics_queue.h"

namespace engine {

class MemoryAnalyticsQueue : public AnalyticsQueue {
public:
    explicit MemoryAnalyticsQueue(AnalyticsQueueLimits limits = {}) : limits_(limits) {}

    void Append(std::uint64_t sequence, std::string_view eventJson) override;
    std::optional<Batch> OldestBatch(std::size_t maxEvents, std::size_t maxBytes) override;
    void Remove(const Batch& batch, bool delivered) override;
    void Clear() override;
    std::size_t Count() const override { return events_.size(); }
    std::size_t Bytes() const override { return bytes_; }
    std::uint64_t Dropped() const override { return dropped_; }
    std::uint64_t LastSequence() const override { return lastSequence_; }

private:
    struct Entry {
        std::int64_t position;
        std::string json;
    };
    void DropOldest();

    AnalyticsQueueLimits limits_;
    std::deque<Entry> events_;
    std::int64_t nextPosition_ = 1;
    std::size_t bytes_ = 0;
    std::uint64_t dropped_ = 0;
    std::uint64_t lastSequence_ = 0;
};

}  // namespace engine

#pragma once
// An analytics queue in memory only: nothing survives the run. The queue of
// headless runs and tests, and of a game without a data folder.

#include "engine/analytics/analytics_queue.h"
#include "engine/analytics/queued_events.h"

namespace engine {

class MemoryAnalyticsQueue : public AnalyticsQueue {
public:
    explicit MemoryAnalyticsQueue(AnalyticsQueueLimits limits = {}) : events_(limits) {}

    void Append(std::uint64_t sequence, std::string_view eventJson) override;
    std::optional<Batch> OldestBatch(std::size_t maxEvents, std::size_t maxBytes) override;
    void Remove(const Batch& batch, bool delivered) override;
    void Clear() override;
    std::size_t Count() const override { return events_.Count(); }
    std::size_t Bytes() const override { return events_.Bytes(); }
    std::uint64_t Dropped() const override { return events_.Dropped(); }
    std::uint64_t LastSequence() const override { return events_.LastSequence(); }

private:
    QueuedEvents events_;
};

}  // namespace engine

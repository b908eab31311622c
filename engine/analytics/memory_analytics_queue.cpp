#include "engine/analytics/memory_analytics_queue.h"

#include <algorithm>

namespace engine {

void MemoryAnalyticsQueue::Append(std::uint64_t sequence, std::string_view eventJson) {
    events_.push_back({nextPosition_++, std::string(eventJson)});
    bytes_ += eventJson.size();
    lastSequence_ = std::max(lastSequence_, sequence);
    while (events_.size() > limits_.maxEvents || bytes_ > limits_.maxBytes) DropOldest();
}

void MemoryAnalyticsQueue::DropOldest() {
    bytes_ -= events_.front().json.size();
    events_.pop_front();
    ++dropped_;
}

std::optional<AnalyticsQueue::Batch> MemoryAnalyticsQueue::OldestBatch(std::size_t maxEvents, std::size_t maxBytes) {
    return OldestBatchOf(events_, dropped_, maxEvents, maxBytes);
}

void MemoryAnalyticsQueue::Remove(const Batch& batch, bool delivered) {
    while (!events_.empty() && events_.front().position <= batch.last) {
        if (events_.front().position >= batch.first) {
            bytes_ -= events_.front().json.size();
            events_.pop_front();
        } else {
            break;  // older than the batch: not ours to remove
        }
    }
    if (delivered) dropped_ -= std::min(dropped_, batch.dropped);
    else dropped_ += batch.count;
}

void MemoryAnalyticsQueue::Clear() {
    events_.clear();
    bytes_ = 0;
    dropped_ = 0;
}

}  // namespace engine

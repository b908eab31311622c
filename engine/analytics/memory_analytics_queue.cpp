#include "engine/analytics/memory_analytics_queue.h"

namespace engine {
namespace {

void Forget(const QueuedEvents::Entry&) {}

}  // namespace

void MemoryAnalyticsQueue::Append(std::uint64_t sequence, std::string_view eventJson) {
    events_.Append(sequence, std::string(eventJson));
    events_.Trim(Forget);
}

std::optional<AnalyticsQueue::Batch> MemoryAnalyticsQueue::OldestBatch(std::size_t maxEvents, std::size_t maxBytes) {
    return events_.OldestBatch(maxEvents, maxBytes);
}

void MemoryAnalyticsQueue::Remove(const Batch& batch, bool delivered) { events_.Remove(batch, delivered, Forget); }

void MemoryAnalyticsQueue::Clear() { events_.Clear(Forget); }

}  // namespace engine

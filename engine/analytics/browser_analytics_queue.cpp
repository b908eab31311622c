#include "engine/analytics/browser_analytics_queue.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

BrowserAnalyticsQueue::BrowserAnalyticsQueue(std::unique_ptr<BrowserStorage> storage, AnalyticsQueueLimits limits)
    : storage_(std::move(storage)), events_(limits) {
    Load();
}

void BrowserAnalyticsQueue::Load() {
    const std::string_view prefix = kEventPrefix;
    std::vector<QueuedEvents::Entry> found;
    for (const std::string& key : storage_->Keys()) {
        if (key.compare(0, prefix.size(), prefix) != 0 || key == kStateKey) continue;
        std::int64_t position = 0;
        std::optional<std::string> json = storage_->Get(key);
        if (!ParseNumber(std::string_view(key).substr(prefix.size()), position) || position <= 0 || !json ||
            json->empty() || json->front() != '{') {
            Log::Warning("Analytics: the browser storage entry \"" + key + "\" is not a queued event; it is skipped.");
            continue;
        }
        found.push_back({position, std::move(*json)});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    for (QueuedEvents::Entry& entry : found) events_.Restore(std::move(entry));
    if (std::optional<std::string> state = storage_->Get(kStateKey)) {
        std::string_view text = *state;
        std::size_t space = text.find(' ');
        std::uint64_t lastSequence = 0, dropped = 0;
        if (space != std::string_view::npos && ParseNumber(text.substr(0, space), lastSequence) &&
            ParseNumber(text.substr(space + 1), dropped)) {
            events_.RestoreCounters(lastSequence, dropped);
        } else {
            Log::Warning(std::string("Analytics: the queue's counters in the browser storage (\"") + kStateKey +
                         "\") are damaged; they start again from the queued events.");
        }
    }
    events_.Trim([this](const QueuedEvents::Entry& entry) { Erase(entry); });
}

void BrowserAnalyticsQueue::Append(std::uint64_t sequence, std::string_view eventJson) {
    const QueuedEvents::Entry& entry = events_.Append(sequence, std::string(eventJson));
    if (auto failure = storage_->Set(kEventPrefix + std::to_string(entry.position), entry.json))
        Failed("an event", *failure);
    else
        failing_ = false;
    events_.Trim([this](const QueuedEvents::Entry& gone) { Erase(gone); });
    SaveState();
}

void BrowserAnalyticsQueue::Erase(const QueuedEvents::Entry& entry) {
    if (auto failure = storage_->Remove(kEventPrefix + std::to_string(entry.position))) Failed("a delivered event", *failure);
}

std::optional<AnalyticsQueue::Batch> BrowserAnalyticsQueue::OldestBatch(std::size_t maxEvents, std::size_t maxBytes) {
    return events_.OldestBatch(maxEvents, maxBytes);
}

void BrowserAnalyticsQueue::Remove(const Batch& batch, bool delivered) {
    events_.Remove(batch, delivered, [this](const QueuedEvents::Entry& entry) { Erase(entry); });
    SaveState();
}

void BrowserAnalyticsQueue::Clear() {
    events_.Clear([this](const QueuedEvents::Entry& entry) { Erase(entry); });
    SaveState();
}

void BrowserAnalyticsQueue::SaveState() {
    if (auto failure = storage_->Set(kStateKey, std::to_string(events_.LastSequence()) + " " +
                                                    std::to_string(events_.Dropped())))
        Failed("the queue's counters", *failure);
}

void BrowserAnalyticsQueue::Failed(const std::string& what, const std::string& reason) {
    if (failing_) return;
    failing_ = true;
    Log::Warning("Analytics: the browser did not store " + what + " (" + reason +
                 "); queued events are kept in memory and still delivered in this run.");
}

}  // namespace engine

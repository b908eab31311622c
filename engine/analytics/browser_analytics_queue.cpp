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
    : storage_(std::move(storage)), limits_(limits) {
    Load();
}

void BrowserAnalyticsQueue::Load() {
    const std::string_view prefix = kEventPrefix;
    std::vector<Entry> found;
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
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.position < b.position; });
    for (Entry& entry : found) {
        bytes_ += entry.json.size();
        nextPosition_ = entry.position + 1;
        events_.push_back(std::move(entry));
    }
    if (std::optional<std::string> state = storage_->Get(kStateKey)) {
        std::string_view text = *state;
        std::size_t space = text.find(' ');
        if (space == std::string_view::npos || !ParseNumber(text.substr(0, space), lastSequence_) ||
            !ParseNumber(text.substr(space + 1), dropped_)) {
            lastSequence_ = 0;
            dropped_ = 0;
            Log::Warning(std::string("Analytics: the queue's counters in the browser storage (\"") + kStateKey +
                         "\") are damaged; they start again from the queued events.");
        }
    }
    while (events_.size() > limits_.maxEvents || bytes_ > limits_.maxBytes) DropOldest();
}

void BrowserAnalyticsQueue::Append(std::uint64_t sequence, std::string_view eventJson) {
    Entry entry{nextPosition_++, std::string(eventJson)};
    if (auto failure = storage_->Set(kEventPrefix + std::to_string(entry.position), entry.json))
        Failed("an event", *failure);
    else
        failing_ = false;
    bytes_ += entry.json.size();
    events_.push_back(std::move(entry));
    lastSequence_ = std::max(lastSequence_, sequence);
    while (events_.size() > limits_.maxEvents || bytes_ > limits_.maxBytes) DropOldest();
    SaveState();
}

void BrowserAnalyticsQueue::DropOldest() {
    Erase(events_.front());
    bytes_ -= events_.front().json.size();
    events_.pop_front();
    ++dropped_;
}

void BrowserAnalyticsQueue::Erase(const Entry& entry) {
    if (auto failure = storage_->Remove(kEventPrefix + std::to_string(entry.position))) Failed("a delivered event", *failure);
}

std::optional<AnalyticsQueue::Batch> BrowserAnalyticsQueue::OldestBatch(std::size_t maxEvents, std::size_t maxBytes) {
    return OldestBatchOf(events_, dropped_, maxEvents, maxBytes);
}

void BrowserAnalyticsQueue::Remove(const Batch& batch, bool delivered) {
    while (!events_.empty() && events_.front().position >= batch.first && events_.front().position <= batch.last) {
        Erase(events_.front());
        bytes_ -= events_.front().json.size();
        events_.pop_front();
    }
    if (delivered) dropped_ -= std::min(dropped_, batch.dropped);
    else dropped_ += batch.count;
    SaveState();
}

void BrowserAnalyticsQueue::Clear() {
    for (const Entry& entry : events_) Erase(entry);
    events_.clear();
    bytes_ = 0;
    dropped_ = 0;
    SaveState();
}

void BrowserAnalyticsQueue::SaveState() {
    if (auto failure = storage_->Set(kStateKey, std::to_string(lastSequence_) + " " + std::to_string(dropped_)))
        Failed("the queue's counters", *failure);
}

void BrowserAnalyticsQueue::Failed(const std::string& what, const std::string& reason) {
    if (failing_) return;
    failing_ = true;
    Log::Warning("Analytics: the browser did not store " + what + " (" + reason +
                 "); queued events are kept in memory and still delivered in this run.");
}

}  // namespace engine

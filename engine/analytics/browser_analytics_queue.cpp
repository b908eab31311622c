#include "engine/analytics/browser_analytics_queue.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/analytics/analytics_event.h"
#include "engine/analytics/uuid.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace engine {
namespace {

constexpr std::size_t kTabDigits = 12;

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool IsTab(std::string_view text) {
    return text.size() == kTabDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// True for "<position>" and "<tab>.<position>", the rest of a queue key after the prefix.
bool IsEventKey(std::string_view rest) {
    std::size_t dot = rest.find('.');
    if (dot != std::string_view::npos) {
        if (!IsTab(rest.substr(0, dot))) return false;
        rest = rest.substr(dot + 1);
    }
    std::int64_t position = 0;
    return ParseNumber(rest, position) && position > 0;
}

std::string NewTab() {
    std::string tab;
    for (char c : NewUuidV4())
        if (c != '-' && tab.size() < kTabDigits) tab += c;
    return tab;
}

}  // namespace

BrowserAnalyticsQueue::BrowserAnalyticsQueue(std::unique_ptr<BrowserStorage> storage, AnalyticsQueueLimits limits,
                                             std::string tab)
    : storage_(std::move(storage)), tab_(tab.empty() ? NewTab() : std::move(tab)), events_(limits) {
    Load();
}

void BrowserAnalyticsQueue::Load() {
    const std::string_view prefix = kEventPrefix;
    struct Found {
        std::uint64_t sequence;
        std::string key;
        std::string json;
    };
    std::vector<Found> found;
    std::uint64_t damaged = 0;
    for (const std::string& key : storage_->Keys()) {
        if (key.compare(0, prefix.size(), prefix) != 0 || key == kStateKey) continue;
        if (!IsEventKey(std::string_view(key).substr(prefix.size()))) {
            Log::Warning("Analytics: the browser storage entry \"" + key + "\" is not a queued event; it is skipped.");
            continue;
        }
        std::optional<std::string> json = storage_->Get(key);
        if (!json) continue;  // gone since the keys were listed (another tab delivered it)
        try {
            AnalyticsEvent event = AnalyticsEvent::FromJsonLine(*json);
            found.push_back({event.sequence, key, std::move(*json)});
        } catch (const Error& error) {
            Log::Warning("Analytics: the queued event \"" + key + "\" is damaged (" + error.what() +
                         "); it is dropped and counted, the others are sent.");
            if (auto failure = storage_->Remove(key)) Failed("a damaged event's removal", *failure);
            ++damaged;
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.sequence != b.sequence ? a.sequence < b.sequence : a.key < b.key; });
    std::int64_t position = 0;
    for (Found& event : found) {
        loadedKeys_.emplace(++position, std::move(event.key));
        events_.Restore({position, std::move(event.json)});
    }
    std::uint64_t lastSequence = found.empty() ? 0 : found.back().sequence, dropped = 0;
    if (std::optional<std::string> state = storage_->Get(kStateKey)) {
        std::string_view text = *state;
        std::size_t space = text.find(' ');
        std::uint64_t storedSequence = 0, storedDropped = 0;
        if (space != std::string_view::npos && ParseNumber(text.substr(0, space), storedSequence) &&
            ParseNumber(text.substr(space + 1), storedDropped)) {
            lastSequence = std::max(lastSequence, storedSequence);
            dropped = storedDropped;
        } else {
            Log::Warning(std::string("Analytics: the queue's counters in the browser storage (\"") + kStateKey +
                         "\") are damaged; they start again from the queued events.");
        }
    }
    events_.RestoreCounters(lastSequence, dropped + damaged);
    events_.Trim([this](const QueuedEvents::Entry& entry) { Erase(entry); });
    if (damaged > 0) SaveState();
}

std::string BrowserAnalyticsQueue::KeyOf(std::int64_t position) const {
    auto loaded = loadedKeys_.find(position);
    if (loaded != loadedKeys_.end()) return loaded->second;
    return kEventPrefix + tab_ + "." + std::to_string(position);
}

void BrowserAnalyticsQueue::Append(std::uint64_t sequence, std::string_view eventJson) {
    const QueuedEvents::Entry& entry = events_.Append(sequence, std::string(eventJson));
    if (auto failure = storage_->Set(KeyOf(entry.position), entry.json))
        Failed("an event", *failure);
    else
        failing_ = false;
    events_.Trim([this](const QueuedEvents::Entry& gone) { Erase(gone); });
    SaveState();
}

void BrowserAnalyticsQueue::Erase(const QueuedEvents::Entry& entry) {
    if (auto failure = storage_->Remove(KeyOf(entry.position))) Failed("a delivered event", *failure);
    loadedKeys_.erase(entry.position);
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

#include "engine/analytics/analytics_queue.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/analytics/analytics_event.h"
#include "engine/analytics/durable_file.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace engine {

namespace {

constexpr const char* kSentThroughKey = "sentThrough";

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;  // libstdc++ throws from a read error (a folder in the file's place)
    }
}

// True when `file` exists and its last byte is not a line break.
bool EndsMidLine(const std::filesystem::path& file) {
    try {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in || in.tellg() <= 0) return false;
        in.seekg(-1, std::ios::end);
        char last = '\n';
        return in.get(last) && last != '\n';
    } catch (const std::exception&) {
        return false;
    }
}

void WarnSkippedLine(const std::filesystem::path& file, std::size_t lineNumber, const std::string& reason) {
    Log::Warning("Analytics: skipped line " + std::to_string(lineNumber) + " of " + file.string() +
                 ", which is not a readable event (" + reason + "); the other events are kept.");
}

}  // namespace

AnalyticsQueue::AnalyticsQueue(std::filesystem::path folder) : folder_(std::move(folder)) {
    Load();
}

std::filesystem::path AnalyticsQueue::EventsFile() const {
    return IsDurable() ? folder_ / kEventsFileName : std::filesystem::path();
}

std::filesystem::path AnalyticsQueue::SentFile() const {
    return IsDurable() ? folder_ / kSentFileName : std::filesystem::path();
}

void AnalyticsQueue::Load() {
    sentThrough_ = ReadSentMarker();
    nextSequence_ = sentThrough_ + 1;
    bool needsRewrite = false;
    ReadEventsFile(needsRewrite);
    if (needsRewrite) RewriteEventsFile();
}

std::uint64_t AnalyticsQueue::ReadSentMarker() {
    std::error_code error;
    if (!std::filesystem::exists(SentFile(), error)) return 0;
    std::optional<std::string> text = ReadWholeFile(SentFile());
    std::string reason = "it cannot be opened";
    if (text) {
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object() && json.contains(kSentThroughKey) && json[kSentThroughKey].is_number_unsigned()) {
            return json[kSentThroughKey].get<std::uint64_t>();
        }
        reason = std::string("it does not hold {\"") + kSentThroughKey + "\": a number}";
    }
    Log::Warning("Analytics: " + SentFile().string() + " could not be read (" + reason +
                 "); events delivered before may be sent again.");
    WriteSentMarker(0);  // warn once, not at every start
    return 0;
}

// Keeps every readable event that is not recorded as delivered. Asks for a
// rewrite when the file holds anything else: damage, or delivered events.
void AnalyticsQueue::ReadEventsFile(bool& needsRewrite) {
    std::error_code error;
    if (!std::filesystem::exists(EventsFile(), error)) return;
    std::optional<std::string> text = ReadWholeFile(EventsFile());
    if (!text) {
        Log::Warning("Analytics: could not read " + EventsFile().string() +
                     "; the events in it are left alone and not sent in this run.");
        unreadableFile_ = true;
        startOnNewLine_ = true;
        return;
    }
    std::uint64_t lastSequence = sentThrough_;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text->size();) {
        std::size_t end = std::min(text->find('\n', start), text->size());
        std::string_view line(text->data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        AnalyticsEvent event;
        try {
            event = AnalyticsEvent::FromJsonLine(line);
        } catch (const Error& bad) {
            WarnSkippedLine(EventsFile(), lineNumber, bad.what());
            needsRewrite = true;
            continue;
        }
        if (event.sequence <= sentThrough_) {
            needsRewrite = true;  // delivered already
            continue;
        }
        if (event.sequence <= lastSequence) {
            WarnSkippedLine(EventsFile(), lineNumber,
                            "its number " + std::to_string(event.sequence) + " is not above the number " +
                                std::to_string(lastSequence) + " before it");
            needsRewrite = true;
            continue;
        }
        lastSequence = event.sequence;
        pending_.push_back({event.sequence, std::string(line)});
    }
    nextSequence_ = lastSequence + 1;
    if (!text->empty() && text->back() != '\n') {
        needsRewrite = true;
        startOnNewLine_ = true;
    }
}

void AnalyticsQueue::RewriteEventsFile() {
    if (unreadableFile_) return;  // it may hold events this run never saw
    if (auto failure = ReplaceDurably(EventsFile(), PendingText())) {
        Log::Warning("Analytics: could not rewrite " + EventsFile().string() + " (" + *failure +
                     "); the events in it are kept as they are.");
        return;
    }
    unsaved_.clear();
    startOnNewLine_ = false;
}

std::string AnalyticsQueue::PendingText() const {
    std::string text;
    for (const Entry& entry : pending_) text.append(entry.line).append(1, '\n');
    return text;
}

std::uint64_t AnalyticsQueue::Push(std::string_view name, const AnalyticsParameters& parameters,
                                   std::string_view utcTime) {
    AnalyticsEvent event{nextSequence_++, std::string(utcTime), std::string(name), parameters};
    std::string line = event.ToJsonLine();
    if (IsDurable()) {
        unsaved_.push_back(line + '\n');
        std::string bytes = startOnNewLine_ && EndsMidLine(EventsFile()) ? "\n" : "";
        for (const std::string& unsaved : unsaved_) bytes += unsaved;
        if (auto failure = AppendDurably(EventsFile(), bytes)) {
            Log::Warning("Analytics: could not save the event \"" + event.name + "\" to " + EventsFile().string() +
                         " (" + *failure + "); it is kept for this run and saved with the next event.");
            startOnNewLine_ = true;  // part of the bytes may have been written
        } else {
            unsaved_.clear();
            startOnNewLine_ = false;
        }
    }
    pending_.push_back({event.sequence, std::move(line)});
    return event.sequence;
}

void AnalyticsQueue::MarkDelivered(std::size_t count) {
    count = std::min(count, pending_.size());
    if (count == 0) return;
    std::uint64_t deliveredThrough = pending_[count - 1].sequence;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    // Lines still unsaved that were just delivered need no saving any more.
    // They are always the newest pending events.
    std::size_t dropUnsaved = unsaved_.size() > pending_.size() ? unsaved_.size() - pending_.size() : 0;
    unsaved_.erase(unsaved_.begin(), unsaved_.begin() + static_cast<std::ptrdiff_t>(dropUnsaved));
    sentThrough_ = deliveredThrough;
    if (IsDurable() && WriteSentMarker(sentThrough_)) RewriteEventsFile();
}

bool AnalyticsQueue::WriteSentMarker(std::uint64_t sentThrough) {
    nlohmann::json marker{{kSentThroughKey, sentThrough}};
    if (auto failure = ReplaceDurably(SentFile(), marker.dump() + "\n")) {
        Log::Warning("Analytics: could not record in " + SentFile().string() + " that the events up to number " +
                     std::to_string(sentThrough) + " were delivered (" + *failure +
                     "); they may be sent again after a restart.");
        return false;
    }
    return true;
}

}  // namespace engine

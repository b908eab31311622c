#include "engine/analytics/legacy_queue_reader.h"

#include <exception>

#include "engine/base/errors.h"

namespace engine {

namespace {

void CountDamage(LegacyQueueRead& read, std::string reason) {
    if (read.damagedLines == 0) read.firstDamage = std::move(reason);
    ++read.damagedLines;
}

std::string TooLong() {
    return "a line longer than " + std::to_string(LegacyQueueReader::kMaxLineBytes) + " bytes";
}

}  // namespace

void LegacyQueueReader::ReadLine(std::string_view line, LegacyQueueRead& read) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return;
    if (line.size() > kMaxLineBytes) return CountDamage(read, TooLong());
    try {
        read.events.push_back(AnalyticsEvent::FromJsonLine(line));
    } catch (const Error& error) {
        CountDamage(read, error.what());
    } catch (const std::exception& error) {  // nlohmann's own, should one slip through
        CountDamage(read, error.what());
    }
}

LegacyQueueRead LegacyQueueReader::Feed(std::string_view bytes) {
    LegacyQueueRead read;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view piece = bytes.substr(0, end);
        if (end == std::string_view::npos) {
            // An incomplete line: keep it unless it is already too long.
            if (!overlong_ && partial_.size() + piece.size() > kMaxLineBytes) {
                overlong_ = true;
                partial_.clear();
                partial_.shrink_to_fit();
            }
            if (!overlong_) partial_.append(piece);
            held_ += piece.size();
            break;
        }
        bytes.remove_prefix(end + 1);
        held_ = 0;
        if (overlong_) {
            overlong_ = false;
            CountDamage(read, TooLong());
        } else if (partial_.empty()) {
            ReadLine(piece, read);
        } else {
            partial_.append(piece);
            ReadLine(partial_, read);
            partial_.clear();
        }
    }
    return read;
}

LegacyQueueRead LegacyQueueReader::Finish() {
    LegacyQueueRead read;
    if (overlong_) CountDamage(read, TooLong());
    else ReadLine(partial_, read);
    overlong_ = false;
    partial_.clear();
    held_ = 0;
    return read;
}

LegacyQueueRead ReadLegacyQueue(std::string_view bytes) {
    LegacyQueueReader reader;
    LegacyQueueRead read = reader.Feed(bytes);
    LegacyQueueRead last = reader.Finish();
    if (read.damagedLines == 0) read.firstDamage = last.firstDamage;
    read.damagedLines += last.damagedLines;
    for (auto& event : last.events) read.events.push_back(std::move(event));
    return read;
}

}  // namespace engine

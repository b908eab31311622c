#pragma once
// Reading the queue file of older versions: "analytics_events.jsonl", one
// event a line in the form AnalyticsEvent::FromJsonLine reads.
//
// LegacyQueueReader is a pure function over bytes fed in pieces: no files,
// no log, no exceptions, bounded memory. Any byte sequence is accepted;
// whatever is not a readable event is counted as a damaged line, never
// thrown. A line longer than kMaxLineBytes is damaged (no event is that
// long), and is skipped without being held in memory. An empty line is not
// an event and not damage. Portable (the browser build uses it too).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/analytics_event.h"

namespace engine {

struct LegacyQueueRead {
    // The readable events of the complete lines read, in file order.
    std::vector<AnalyticsEvent> events;
    // Lines that are not readable events.
    std::size_t damagedLines = 0;
    // Why the first damaged line of this read is damaged; empty when none was.
    std::string firstDamage;
};

class LegacyQueueReader {
public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    // Reads the complete lines of `bytes`, which follow the bytes fed
    // before. A line left incomplete at the end is kept (up to
    // kMaxLineBytes) and completed by the next Feed.
    LegacyQueueRead Feed(std::string_view bytes);
    // Ends the input: a last line without a line break is read as a line.
    LegacyQueueRead Finish();

    // The bytes fed of the line not yet complete (0 at a line boundary).
    std::size_t HeldBytes() const { return held_; }

private:
    void ReadLine(std::string_view line, LegacyQueueRead& read);

    std::string partial_;
    bool overlong_ = false;  // inside a line already known to be too long
    std::size_t held_ = 0;
};

// The whole of `bytes` as one file.
LegacyQueueRead ReadLegacyQueue(std::string_view bytes);

}  // namespace engine

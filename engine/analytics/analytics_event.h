#pragma once
// One reported analytics event and its sent and stored form: one JSON object.
//
//   {"id":"9b2f...","install":"51c0...","session":"e7a4...","seq":7,
//    "time":"2024-05-01T09:30:00.250Z","name":"level_start",
//    "params":[{"key":"level_number","kind":"int","value":3},
//              {"key":"level_random","kind":"bool","value":false},
//              {"key":"level_type","kind":"text","value":"normal"}]}
//
// (shown wrapped; the stored text holds no line break).
//   "id"       a random UUID of this event alone: the collector drops
//              duplicates by it (an event may arrive more than once);
//   "install"  a random UUID made once per installation;
//   "session"  a random UUID made once per run of the game (empty for events
//              carried over from the queue file of older versions);
//   "seq"      numbers the events of one installation from 1 upwards in
//              the order they were reported; it never starts again;
//   "time"     the wall-clock time of the report in UTC;
//   "params"   the parameters in their order, each with its kind's name.
//
// Older versions stored events one a line in the same form without "id",
// "install" and "session"; FromJsonLine reads both.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/analytics/analytics_parameters.h"

namespace engine {

struct AnalyticsEvent {
    std::string id;
    std::string installId;
    std::string sessionId;
    std::uint64_t sequence = 0;
    // UTC, ISO 8601 with milliseconds: "2024-05-01T09:30:00.250Z".
    std::string time;
    std::string name;
    AnalyticsParameters parameters;

    // The event as one line of JSON, without a line break. Texts that are
    // not valid UTF-8 have their bad bytes replaced by U+FFFD.
    std::string ToJsonLine() const;

    // Reads a line written by ToJsonLine, or by older versions (no "id",
    // "install" or "session": those stay empty). Throws engine::Error, with a
    // message saying what is wrong, for anything else: bad JSON, a missing or
    // mistyped field, a value that does not match its kind, an integer out of
    // range, a key given twice.
    static AnalyticsEvent FromJsonLine(std::string_view line);

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

// `unixMillis` (milliseconds since 1970-01-01 UTC) in the form of AnalyticsEvent::time.
std::string FormatUtcTime(std::int64_t unixMillis);

}  // namespace engine

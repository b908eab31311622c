#pragma once
// One reported analytics event and its stored form: one line of JSON.
//
//   {"seq":7,"time":"2024-05-01T09:30:00.250Z","name":"level_start",
//    "params":[{"key":"level_number","kind":"int","value":3},
//              {"key":"level_random","kind":"bool","value":false},
//              {"key":"level_type","kind":"text","value":"normal"}]}
//
// (shown wrapped; a stored line holds no line break). "seq" numbers the
// events of one installation from 1 upwards in the order they were reported;
// "time" is the wall-clock time of the report in UTC; "params" lists the
// parameters in their order, each with the name of its kind.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/analytics/analytics_parameters.h"

namespace engine {

struct AnalyticsEvent {
    std::uint64_t sequence = 0;
    // UTC, ISO 8601 with milliseconds: "2024-05-01T09:30:00.250Z".
    std::string time;
    std::string name;
    AnalyticsParameters parameters;

    // The event as one line of JSON, without the line break. Texts that are
    // not valid UTF-8 have their bad bytes replaced by U+FFFD.
    std::string ToJsonLine() const;

    // Reads a line written by ToJsonLine. Throws engine::Error, with a message
    // saying what is wrong, for anything else: bad JSON, a missing or mistyped
    // field, a value that does not match its kind, an integer out of range.
    static AnalyticsEvent FromJsonLine(std::string_view line);

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

// `unixMillis` (milliseconds since 1970-01-01 UTC) in the form of AnalyticsEvent::time.
std::string FormatUtcTime(std::int64_t unixMillis);

}  // namespace engine

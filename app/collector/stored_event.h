#pragma once
// An analytics event as the collector keeps it: the game's event (see
// engine/analytics/analytics_event.h) flattened into the columns of the
// stores, with the time the collector received it. Plain data.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StoredEvent {
    std::string id;          // the event's own UUID: a second copy of it is kept once
    std::string install;     // the client's install UUID
    std::string session;     // the client's session UUID; empty for events of old queue files
    std::uint64_t seq = 0;   // the install's running number of the event
    std::string clientTime;  // the device's clock at the report, "2024-05-01T09:30:00.250Z"
    std::string received;    // the collector's clock on receipt, same form
    std::string day;         // the day it counts for, "2024-05-01": the day of clientTime,
                             // or of `received` when the device's clock is far off
    std::string name;        // "level_start", "level_finish" or "skin_unlock"

    // The parameters both level events carry (zero and empty for a skin_unlock).
    std::int32_t levelNumber = 0;
    std::string levelName;
    std::int32_t levelCount = 0;
    std::string levelDiff;
    std::int32_t levelLoop = 0;
    bool levelRandom = false;
    std::string levelType;
    std::string gameMode;

    // level_finish only.
    std::optional<std::string> result;  // "win" or "lose"
    std::optional<std::int32_t> time;   // whole seconds of the play
    std::optional<std::int32_t> progress;
    std::optional<std::int32_t> continueCount;

    // skin_unlock only: the look bought, its price and the coins left.
    std::optional<std::string> skinName;
    std::optional<std::int32_t> price;
    std::optional<std::int32_t> balanceAfter;
};

// One accepted POST: its events and the count of events the device dropped
// before it. A retried batch reports the same count, so the count is kept
// under the batch's first event id (`firstId`) and a retry replaces it.
struct StoredBatch {
    std::string firstId;  // empty for a batch without events (its count is not kept)
    std::string install;
    std::uint64_t dropped = 0;
    std::string received;
    std::string day;
    std::vector<StoredEvent> events;
};

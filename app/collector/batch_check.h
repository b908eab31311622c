#pragma once
// Checks one POSTed batch as the game's client sends it
// ({"dropped":N,"events":[<event>,...]}, see engine/analytics) and turns it
// into the rows the stores keep. The whole batch is taken or refused: a
// batch with one bad event is refused with the reason, naming the event.
//
// Checks:
//   - the body is at most kMaxBodyBytes (413) and a JSON object with a
//     whole number "dropped" and a list "events" (400);
//   - at most kMaxEvents events (413);
//   - each event reads as the game's event form, its "id" and "install" are
//     UUIDs, "session" a UUID or empty, "time" a UTC time of the game's form,
//     its name "level_start", "level_finish" or "skin_unlock", its parameters
//     exactly those of its name with their kinds, "result" "win" or "lose",
//     a skin's "price" and "balance_after" not negative, and every text at
//     most kMaxValueChars characters (422).
// A second copy of an event id within the batch is left out.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "app/collector/stored_event.h"

struct BatchRejection {
    int status = 400;    // 400, 413 or 422
    std::string reason;  // one line for the answer's body
};

constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
constexpr std::size_t kMaxEvents = 500;
constexpr std::size_t kMaxValueChars = 256;

// `receivedMillis`: the collector's clock on receipt (ms since 1970 UTC).
std::variant<StoredBatch, BatchRejection> CheckBatch(std::string_view body, std::int64_t receivedMillis);

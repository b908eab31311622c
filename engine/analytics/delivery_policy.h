#pragma once
// What the analytics client does with a collector's answer, and how long it
// waits before trying again. Pure functions; portable.
//
//   2xx                       accepted: the batch's events leave the queue;
//   no answer, 5xx, 408, 429  try the same batch again after a backoff;
//   1xx, 3xx                  (redirects are not followed) likewise;
//   413                       too large: split it (one event: try it again later);
//   400, 422                  rejected: split it until the event rejected is
//                             alone, and drop that one;
//   any other 4xx             refused: the batch is dropped and counted.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class DeliveryOutcome { Accepted, Retry, Refused, TooLarge, Rejected };

DeliveryOutcome ClassifyStatus(int status);

// The wait a Retry-After header asks for: delay-seconds ("120") or an HTTP
// date ("Wed, 21 Oct 2015 07:28:00 GMT", taken relative to `nowUnixMillis`;
// a date in the past asks for no wait). Nothing for an empty or malformed
// value.
std::optional<std::chrono::milliseconds> ParseRetryAfter(std::string_view value, std::int64_t nowUnixMillis);

struct RetryPolicy {
    // The wait after the first failure in a row; each further failure doubles it ...
    std::chrono::milliseconds firstDelay{1000};
    // ... up to this.
    std::chrono::milliseconds maxDelay{5 * 60 * 1000};
    // A Retry-After longer than this is taken as this (a collector cannot
    // stop delivery for the rest of the run).
    std::chrono::milliseconds maxRetryAfter{60 * 60 * 1000};

    // The wait after `failures` failures in a row (1 or more): the doubled
    // delay, spread by `jitter` (in [0, 1)) over its upper half so that many
    // installs do not retry in step, and never shorter than `retryAfter`.
    std::chrono::milliseconds Delay(int failures, double jitter,
                                    std::optional<std::chrono::milliseconds> retryAfter = std::nullopt) const;
};

}  // namespace engine

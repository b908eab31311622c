#pragma once
// How batches of analytics events leave the machine, without the game ever
// waiting: a transport takes one batch, delivers it in the background, and
// reports the collector's answer later, when polled.
//
// A batch is one JSON document (see AnalyticsQueue::Batch):
//
//   {"dropped":N,"events":[<event>,<event>,...]}
//
// The native game posts it over HTTP from a worker thread
// (CurlAnalyticsTransport); the browser build uses fetch; tests may supply
// their own. AnalyticsClient is the only user. Start and Poll are called on
// the main thread only, and neither may block it.

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// What became of one delivery.
struct AnalyticsResponse {
    // The HTTP status of the collector's answer; 0 when there was none (no
    // connection, a timeout, the transport shut down).
    int status = 0;
    // The answer's Retry-After header as sent; empty when absent.
    std::string retryAfter;
    // Why there was no answer (status 0), for the log; may be empty otherwise.
    std::string error;

    friend bool operator==(const AnalyticsResponse&, const AnalyticsResponse&) = default;
};

class AnalyticsTransport {
public:
    virtual ~AnalyticsTransport() = default;

    // Starts delivering `body` and returns at once. One delivery at a time:
    // the caller starts the next only after Poll returned this one's answer.
    // Never throws for a delivery failure; that is reported through Poll.
    virtual void Start(std::string body) = 0;

    // The answer to the delivery started last, once it is known, exactly
    // once; nothing while it is under way or when none was started.
    virtual std::optional<AnalyticsResponse> Poll() = 0;

    // As Poll, but waits at most `timeout` for the answer. Made for a clean
    // exit, never for a frame. A transport that cannot wait (the browser's)
    // keeps this default, which does not wait.
    virtual std::optional<AnalyticsResponse> WaitForAnswer(std::chrono::milliseconds timeout) {
        (void)timeout;
        return Poll();
    }
};

}  // namespace engine

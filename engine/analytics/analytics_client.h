#pragma once
// The engine's analytics client: the game reports events to it and asks it
// to send what it holds; the client never makes the game wait.
//
// Reporting stamps the event (a fresh event id, the install id, the session
// id, the next sequence number, the wall-clock time; see AnalyticsEvent)
// and appends it to the client's queue (a durable queue has it on the disk
// before ReportEvent returns). Delivery runs off the frame: the client hands
// one batch at a time to its transport, which delivers it in the background,
// and picks up the answer in a later Update.
//
// Delivery rules:
//   - a batch is the oldest queued events, at most kMaxBatchEvents of them
//     and kMaxBatchBytes in all, with the count of events dropped before it;
//   - a 2xx answer removes exactly that batch's events, and the next batch
//     follows at once while events remain;
//   - no answer, 5xx, 408 or 429: the same events are tried again after an
//     exponential backoff with jitter (RetryPolicy), never sooner than the
//     answer's Retry-After; one warning when deliveries start failing, one
//     information line when they work again;
//   - 413 (too large), 400 or 422 (the collector rejects what it got) for a
//     batch of more than one event: the batch is halved at once, and batches
//     stay that small until accepted ones let them grow again (doubling);
//   - 413 for a single event: it stays queued and is tried again like a 5xx
//     (only the queue's bound ever drops it);
//   - 400 or 422 for a single event: that event alone is dropped, with one
//     error line giving the dropped count, and counted as dropped;
//   - any other 4xx drops that batch with one error line, and counts its
//     events as dropped.
// On a clean exit the game calls FinishDelivery, which waits a moment for
// the answer to a batch in flight, so that it is not sent again next run.
// Queued events are sent when SendEventsBuffer asks, and otherwise every
// kSendInterval; SendEventsBuffer does not cut a backoff short.
//
// Identity lives in the stored settings: the install id (kInstallIdKey,
// made once), the sequence counter (kSequenceKey; it never starts again,
// and never falls below the highest number the queue has seen).
//
// Opting out: the stored switch kEnabledKey (on by default). While off,
// nothing is queued, numbered or sent, and the queue is emptied.
//
// Neither operation throws for a storage or delivery failure: analytics
// never stops the game.
//
// The game reaches the client through the static Current(): a service of the
// running engine (Engine::Current(); without one it raises NotSupportedError),
// closed with the engine after its scenes and before its store. Until a client
// is installed, Current() is one in memory only, with no transport, so headless
// runs and tests work without set-up and write nothing. The desktop game
// installs the durable one at start-up (after the stored settings):
//   engine::AnalyticsClient::Install(engine::AnalyticsClient::OpenInDataFolder());
// and calls Current().Update() once a frame.
//
// Main thread only. Portable (the browser build uses it with its own queue
// and transport); OpenInDataFolder picks the platform's.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/analytics/analytics_config.h"
#include "engine/analytics/analytics_parameters.h"
#include "engine/analytics/analytics_queue.h"
#include "engine/analytics/analytics_transport.h"
#include "engine/analytics/delivery_policy.h"

namespace engine {

// The clocks, randomness and pacing of an AnalyticsClient; the defaults are the game's.
struct AnalyticsClientOptions {
    // Milliseconds since 1970-01-01 UTC: stamps events, reads HTTP dates.
    std::function<std::int64_t()> wallClock;
    // Milliseconds of a clock that never goes back: paces sends and retries.
    std::function<std::int64_t()> steadyClock;
    // Numbers in [0, 1) spreading the backoff; default: seeded from the OS.
    std::function<double()> jitter;
    RetryPolicy retry;
    // How often queued events are sent when nobody asks.
    std::chrono::milliseconds sendInterval{30000};
};

class AnalyticsClient {
public:
    static constexpr std::size_t kMaxBatchEvents = 100;
    static constexpr std::size_t kMaxBatchBytes = 64 * 1024;
    static constexpr const char* kEnabledKey = "analytics_enabled";
    static constexpr const char* kInstallIdKey = "analytics_install_id";
    static constexpr const char* kSequenceKey = "analytics_sequence";

    using Options = AnalyticsClientOptions;

    // The install id kept in the stored settings (kInstallIdKey), made and
    // stored on first use.
    static std::string StoredInstallId();

    static std::int64_t SystemWallClock();
    static std::int64_t SystemSteadyClock();

    // In memory only, with no transport.
    AnalyticsClient();
    // Keeps events in `queue` and delivers them through `transport` (null:
    // no delivery). Reads (and on first use makes) its identity in the stored
    // settings; empties the queue when the stored switch is off.
    AnalyticsClient(std::unique_ptr<AnalyticsQueue> queue, std::unique_ptr<AnalyticsTransport> transport,
                    Options options = {});
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // The game's client: a SqliteAnalyticsQueue in DataFolder::Path(), a curl
    // transport for `config` when it names a collector. Without a collector,
    // an information line says where the events stay; without a usable data
    // folder, a warning says why and the client keeps events in memory only.
    // The browser build, until it brings its own queue and transport, keeps
    // events in memory and sends nothing.
    static std::unique_ptr<AnalyticsClient> OpenInDataFolder(
        const AnalyticsConfig& config = AnalyticsConfig::FromEnvironment());

    // Records one event named `name` with `parameters` in their order.
    // Returns the event's id, or nothing when analytics is switched off.
    std::optional<std::string> ReportEvent(std::string_view name, const AnalyticsParameters& parameters);

    // For a clean exit: waits at most `wait` for the answer to the batch in
    // flight and settles it, so that a delivered batch is not sent again in
    // the next run. Starts nothing new; returns at once when nothing is out.
    void FinishDelivery(std::chrono::milliseconds wait);

    // Sends the queued events now rather than at the next scheduled time
    // (unless a backoff is running). Never waits for the network.
    void SendEventsBuffer();

    // Called once a frame: picks up the transport's answer, starts the next
    // batch when one is due, and does a bounded piece of the queue's
    // background work. Never waits for the network.
    void Update();

    // The stored opt-out switch. SetEnabled(false) empties the queue and
    // drops the batch in flight; SetEnabled(true) takes effect for the next
    // report.
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);

    const std::string& InstallId() const noexcept { return installId_; }
    const std::string& SessionId() const noexcept { return sessionId_; }
    const AnalyticsQueue& Queue() const noexcept { return *queue_; }
    bool HasTransport() const noexcept { return transport_ != nullptr; }
    // True while a batch is with the transport.
    bool Delivering() const noexcept { return inFlight_.has_value(); }
    // Failed deliveries in a row (0 after a success).
    int Failures() const noexcept { return failures_; }
    // The most events the next batch takes (smaller after a 413, 400 or 422).
    std::size_t BatchEvents() const noexcept { return batchEvents_; }
    // The steady-clock time before which no batch is started (a backoff).
    std::int64_t NotBefore() const noexcept { return notBefore_; }

    // The running engine's installed client, or its in-memory one when none was installed.
    static AnalyticsClient& Current();
    // Installs `client` as the running engine's Current() and drops the
    // previous one. Null installs a fresh in-memory client.
    static void Install(std::unique_ptr<AnalyticsClient> client);

private:
    std::uint64_t NextSequence();
    void StartBatch(std::int64_t now);
    void Settle(const AnalyticsResponse& response, std::int64_t now);

    std::unique_ptr<AnalyticsQueue> queue_;
    std::unique_ptr<AnalyticsTransport> transport_;
    Options options_;
    std::mt19937_64 jitterSource_;
    bool enabled_ = true;
    std::string installId_;
    std::string sessionId_;
    std::optional<AnalyticsQueue::Batch> inFlight_;
    bool discardInFlight_ = false;  // the queue was emptied while the batch was out
    bool sendRequested_ = false;
    std::int64_t nextScheduled_ = 0;
    std::int64_t notBefore_ = 0;
    int failures_ = 0;
    std::size_t batchEvents_ = kMaxBatchEvents;
};

}  // namespace engine

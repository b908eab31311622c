#pragma once
// The engine's analytics client: the game reports events to it, and asks it
// to send what it holds.
//
// Reporting stores the event in the client's queue (see AnalyticsQueue: on
// the disk, one line per event, before ReportEvent returns). Sending hands
// the oldest pending events, at most kMaxEventsPerSend of them, to the
// transport as one batch (see AnalyticsTransport); once the batch is
// accepted they are recorded as delivered and never sent again. A batch that
// is not accepted stays queued, with a warning, and is offered again by the
// next SendEventsBuffer. A client without a transport keeps everything queued.
//
// Neither operation throws for a storage or delivery failure: analytics never
// stops the game. Sending blocks the calling frame for at most one delivery,
// which the transport bounds (CurlAnalyticsTransport: its timeout).
//
// The game reaches the client through the static Current(). Until a client is
// installed, Current() is one in memory only, with no transport, so headless
// runs and tests work without set-up and write nothing. The desktop game
// installs the durable one at start-up:
//   engine::AnalyticsClient::Install(engine::AnalyticsClient::OpenInDataFolder());
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/analytics/analytics_config.h"
#include "engine/analytics/analytics_parameters.h"
#include "engine/analytics/analytics_queue.h"
#include "engine/analytics/analytics_transport.h"

namespace engine {

class AnalyticsClient {
public:
    static constexpr std::size_t kMaxEventsPerSend = 100;

    // Milliseconds since 1970-01-01 UTC; stamps each reported event.
    using WallClock = std::function<std::int64_t()>;
    static std::int64_t SystemWallClock();

    // In memory only, with no transport.
    AnalyticsClient();
    // Keeps events in `queue` and delivers them through `transport` (null:
    // no delivery). `clock` defaults to the system's wall clock.
    AnalyticsClient(AnalyticsQueue queue, std::unique_ptr<AnalyticsTransport> transport, WallClock clock = {});
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // The game's client: its queue in DataFolder::Path(), a curl transport for
    // `config` when it names a collector. Without a collector, an information
    // line says where the events stay; without a data folder, a warning says
    // why and the client keeps events in memory only.
    static std::unique_ptr<AnalyticsClient> OpenInDataFolder(
        const AnalyticsConfig& config = AnalyticsConfig::FromEnvironment());

    // Records one event named `name` with `parameters` in their order.
    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters);

    // Offers the pending events to the transport now (see above). Does nothing
    // when nothing is pending or there is no transport.
    void SendEventsBuffer();

    const AnalyticsQueue& Queue() const noexcept { return queue_; }
    bool HasTransport() const noexcept { return transport_ != nullptr; }

    // The installed client, or the in-memory one when none was installed.
    static AnalyticsClient& Current();
    // Installs `client` as Current() and drops the previous one. Null installs
    // a fresh in-memory client.
    static void Install(std::unique_ptr<AnalyticsClient> client);

private:
    AnalyticsQueue queue_;
    std::unique_ptr<AnalyticsTransport> transport_;
    WallClock clock_;
};

}  // namespace engine

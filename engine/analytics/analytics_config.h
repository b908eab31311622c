#pragma once
// Where analytics events are delivered. No collector address or key is built
// into the game: both come from the environment (or from whoever fills the
// record), so a build without them keeps its events queued and sends nothing.

#include <chrono>
#include <string>

namespace engine {

struct AnalyticsConfig {
    static constexpr const char* kUrlVariable = "DEFLECT_ANALYTICS_URL";
    static constexpr const char* kKeyVariable = "DEFLECT_ANALYTICS_KEY";

    // The collector's http:// or https:// address that batches are posted to;
    // empty: no delivery.
    std::string collectorUrl;
    // Sent as "Authorization: Bearer <key>" when not empty.
    std::string apiKey;
    // The longest one delivery may take, connecting included. Deliveries
    // run off the frame, so this bounds only how long a batch stays in flight
    // before it is tried again.
    std::chrono::milliseconds timeout{10000};

    // collectorUrl from DEFLECT_ANALYTICS_URL, apiKey from
    // DEFLECT_ANALYTICS_KEY; unset variables leave them empty.
    static AnalyticsConfig FromEnvironment();
};

}  // namespace engine

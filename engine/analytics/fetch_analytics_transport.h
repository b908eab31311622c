#pragma once
// Delivers analytics batches with the browser's fetch: a POST of the batch
// ("Content-Type: application/json", no cookies, redirects refused), which
// runs while the game goes on; Poll picks up the answer in a later frame.
// The answer's status and Retry-After header are reported as they came (a
// collector on another origin must expose Retry-After to the page), no
// answer as status 0 with the browser's reason (at once, with no request,
// while the browser knows it is offline). One request takes at most
// the configured timeout. Destroying the transport forgets a request under
// way. Browser build only.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/analytics/analytics_config.h"
#include "engine/analytics/analytics_transport.h"

namespace engine {

class FetchAnalyticsTransport : public AnalyticsTransport {
public:
    // Posts to `url`; `apiKey`, when not empty, goes in an "Authorization:
    // Bearer" header.
    FetchAnalyticsTransport(std::string url, std::string apiKey, std::chrono::milliseconds timeout);
    ~FetchAnalyticsTransport() override;
    FetchAnalyticsTransport(const FetchAnalyticsTransport&) = delete;
    FetchAnalyticsTransport& operator=(const FetchAnalyticsTransport&) = delete;

    // A transport for `config`, or null when it names no collector.
    static std::unique_ptr<FetchAnalyticsTransport> FromConfig(const AnalyticsConfig& config);

    // Throws engine::Error when a delivery is still under way (a caller's bug).
    void Start(std::string body) override;
    std::optional<AnalyticsResponse> Poll() override;

private:
    const std::string url_;
    const std::string apiKey_;
    const std::chrono::milliseconds timeout_;
    int request_ = 0;  // the request under way; 0 for none
};

}  // namespace engine

#pragma once
// Delivers analytics batches by HTTP POST with libcurl: the batch is the
// request body ("Content-Type: application/json"), any 2xx answer accepts it,
// anything else (another status, no connection, the timeout) does not.
// Redirects are not followed; only http and https are allowed. The request
// is made on the calling thread and waits at most the configured timeout.
// Native builds only; the browser build delivers through its own fetch.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/analytics/analytics_config.h"
#include "engine/analytics/analytics_transport.h"

namespace engine {

class CurlAnalyticsTransport : public AnalyticsTransport {
public:
    // Posts to `url`; `apiKey`, when not empty, goes in an
    // "Authorization: Bearer" header.
    CurlAnalyticsTransport(std::string url, std::string apiKey, std::chrono::milliseconds timeout);

    // A transport for `config`, or null when it names no collector.
    static std::unique_ptr<CurlAnalyticsTransport> FromConfig(const AnalyticsConfig& config);

    // Failures read "<url> answered HTTP 500" or "<url> could not be reached
    // (<libcurl's reason>)". The key is never part of a message.
    std::optional<std::string> Deliver(std::string_view body) override;

    const std::string& Url() const noexcept { return url_; }

private:
    std::string url_;
    std::string apiKey_;
    std::chrono::milliseconds timeout_;
};

}  // namespace engine

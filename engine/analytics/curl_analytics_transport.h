#pragma once
// Delivers analytics batches by HTTP POST with libcurl, on a worker thread
// of its own, so that the game never waits for the network: Start hands the
// batch to the worker and returns, Poll picks up the answer. The batch is
// the request body ("Content-Type: application/json"); the answer's status
// and Retry-After header are reported as they came, no answer as status 0
// with libcurl's reason.
//
// Redirects are not followed; only http and https are allowed; one request
// takes at most the configured timeout, connecting included. Destroying the
// transport stops a request under way at once (it is reported to nobody)
// and joins the worker.
//
// The worker is the engine's only thread: it runs libcurl and touches
// nothing else. libcurl is opened by the worker at the first request (not
// linked), so a game that has sent nothing yet has not loaded it; when it
// cannot be loaded, every delivery is answered as not reached, with the
// reason. Native builds only; the browser build delivers through fetch.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/analytics/analytics_config.h"
#include "engine/analytics/analytics_transport.h"

namespace engine {

class CurlAnalyticsTransport : public AnalyticsTransport {
public:
    // Posts to `url`; `apiKey`, when not empty, goes in an
    // "Authorization: Bearer" header. The key is never part of a message.
    CurlAnalyticsTransport(std::string url, std::string apiKey, std::chrono::milliseconds timeout);
    ~CurlAnalyticsTransport() override;
    CurlAnalyticsTransport(const CurlAnalyticsTransport&) = delete;
    CurlAnalyticsTransport& operator=(const CurlAnalyticsTransport&) = delete;

    // A transport for `config`, or null when it names no collector.
    static std::unique_ptr<CurlAnalyticsTransport> FromConfig(const AnalyticsConfig& config);

    // Throws engine::Error when a delivery is still under way (a caller's bug).
    void Start(std::string body) override;
    std::optional<AnalyticsResponse> Poll() override;
    std::optional<AnalyticsResponse> WaitForAnswer(std::chrono::milliseconds timeout) override;

    const std::string& Url() const noexcept { return url_; }

private:
    void Work();
    AnalyticsResponse Post(const std::string& body);

    const std::string url_;
    const std::string apiKey_;
    const std::chrono::milliseconds timeout_;
    void* multi_ = nullptr;  // CURLM*, made by the worker at its first request (under mutex_), woken on stop

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable answered_;
    std::optional<std::string> request_;
    std::optional<AnalyticsResponse> response_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine

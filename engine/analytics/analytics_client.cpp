#include "engine/analytics/analytics_client.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/analytics/analytics_event.h"
#ifndef __EMSCRIPTEN__
#include "engine/analytics/curl_analytics_transport.h"
#endif
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/storage/data_folder.h"

namespace engine {

namespace {

// An empty slot, made after the log so that the log outlives the client.
std::unique_ptr<AnalyticsClient> EmptySlotAfterTheLog() {
    Log::ConsoleEnabled();
    return nullptr;
}

std::unique_ptr<AnalyticsClient>& InstalledClient() {
    static std::unique_ptr<AnalyticsClient> client = EmptySlotAfterTheLog();
    return client;
}

std::string Batch(const std::deque<AnalyticsQueue::Entry>& pending, std::size_t count) {
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) body += ',';
        body += pending[i].line;
    }
    body += "]}";
    return body;
}

std::string EventCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " event" : " events");
}

}  // namespace

std::int64_t AnalyticsClient::SystemWallClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

AnalyticsClient::AnalyticsClient() : AnalyticsClient(AnalyticsQueue(), nullptr) {}

AnalyticsClient::AnalyticsClient(AnalyticsQueue queue, std::unique_ptr<AnalyticsTransport> transport,
                                 WallClock clock)
    : queue_(std::move(queue)), transport_(std::move(transport)), clock_(clock ? std::move(clock) : SystemWallClock) {}

std::unique_ptr<AnalyticsClient> AnalyticsClient::OpenInDataFolder(const AnalyticsConfig& config) {
    AnalyticsQueue queue;
    try {
        queue = AnalyticsQueue(DataFolder::Path());
    } catch (const Error& error) {
        Log::Warning(std::string(error.what()) + " Analytics events are kept in memory only in this run.");
    }
#ifdef __EMSCRIPTEN__
    // The browser build has no HTTP transport of its own yet: events stay queued.
    std::unique_ptr<AnalyticsTransport> transport;
    (void)config;
#else
    auto transport = CurlAnalyticsTransport::FromConfig(config);
#endif
    if (!transport) {
        Log::Info(std::string("Analytics: no collector is set (") + AnalyticsConfig::kUrlVariable +
                  "); events stay queued" + (queue.IsDurable() ? " in " + queue.EventsFile().string() : "") + ".");
    }
    return std::make_unique<AnalyticsClient>(std::move(queue), std::move(transport));
}

void AnalyticsClient::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    queue_.Push(name, parameters, FormatUtcTime(clock_()));
}

void AnalyticsClient::SendEventsBuffer() {
    if (!transport_ || queue_.Pending().empty()) return;
    std::size_t count = std::min(queue_.Pending().size(), kMaxEventsPerSend);
    if (auto failure = transport_->Deliver(Batch(queue_.Pending(), count))) {
        Log::Warning("Analytics: could not deliver " + EventCount(count) + ": " + *failure +
                     "; they stay queued and are offered again with the next send.");
        return;
    }
    queue_.MarkDelivered(count);
}

AnalyticsClient& AnalyticsClient::Current() {
    auto& client = InstalledClient();
    if (!client) client = std::make_unique<AnalyticsClient>();
    return *client;
}

void AnalyticsClient::Install(std::unique_ptr<AnalyticsClient> client) {
    InstalledClient() = client ? std::move(client) : std::make_unique<AnalyticsClient>();
}

}  // namespace engine

#pragma once
// Fixtures of the collector's tests: the game's own events as JSON, and a
// collector serving a store on a loopback port for one test.

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/collector/collector_server.h"
#include "engine/analytics/analytics_client.h"
#include "engine/analytics/analytics_event.h"
#include "engine/analytics/uuid.h"

namespace collector_test {

// A level event as the game's client makes it (AnalyticsEvent's own JSON).
inline nlohmann::json LevelEvent(const std::string& name, const std::string& install, std::uint64_t seq,
                                 const std::string& levelName = "Level_1", const std::string& result = "win",
                                 std::string time = engine::FormatUtcTime(engine::AnalyticsClient::SystemWallClock())) {
    engine::AnalyticsEvent event;
    event.id = engine::NewUuidV4();
    event.installId = install;
    event.sessionId = engine::NewUuidV4();
    event.sequence = seq;
    event.time = std::move(time);
    event.name = name;
    event.parameters.Add("level_number", 1)
        .Add("level_name", std::string_view(levelName))
        .Add("level_count", 1)
        .Add("level_diff", "default")
        .Add("level_loop", 1)
        .Add("level_random", false)
        .Add("level_type", "normal")
        .Add("game_mode", "classic");
    if (name == "level_finish") {
        event.parameters.Add("result", std::string_view(result)).Add("time", 12).Add("progress", 100).Add("continue", 1);
    }
    return nlohmann::json::parse(event.ToJsonLine());
}

inline std::string Body(const std::vector<nlohmann::json>& events, std::uint64_t dropped = 0) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& event : events) list.push_back(event);
    return nlohmann::json{{"dropped", dropped}, {"events", list}}.dump();
}

// A CollectorServer on 127.0.0.1 at a free port, serving from its own thread
// for the fixture's lifetime.
class RunningCollector {
public:
    RunningCollector(EventStore& store, CollectorOptions options = {}) : server_(store, std::move(options)) {
        server_.Bind();
        thread_ = std::thread([this] { server_.Run(); });
    }
    ~RunningCollector() {
        server_.Stop();
        thread_.join();
    }
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", server_.Port());
        client.set_read_timeout(10, 0);
        return client;
    }
    int Port() const { return server_.Port(); }

private:
    CollectorServer server_;
    std::thread thread_;
};

}  // namespace collector_test

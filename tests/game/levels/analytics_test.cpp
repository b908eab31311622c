#include "game/levels/analytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/analytics_client.h"
#include "engine/analytics/analytics_event.h"
#include "engine/base/log.h"
#include "engine/storage/data_folder.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using engine::AnalyticsClient;
using engine::AnalyticsEvent;
using engine::AnalyticsParameters;
using engine::AnalyticsQueue;

// Stands for the collector: keeps every batch, accepts or refuses them.
struct RecordingTransport : engine::AnalyticsTransport {
    std::vector<std::string> bodies;
    std::optional<std::string> failure;
    std::optional<std::string> Deliver(std::string_view body) override {
        bodies.emplace_back(body);
        return failure;
    }
};

std::vector<AnalyticsEvent> EventsOf(const std::string& body) {
    std::vector<AnalyticsEvent> events;
    nlohmann::json batch = nlohmann::json::parse(body);
    for (const auto& event : batch["events"]) {
        events.push_back(AnalyticsEvent::FromJsonLine(event.dump()));
    }
    return events;
}

AnalyticsParameters LevelParameters(int number, const char* name, int count, int loop, bool random) {
    AnalyticsParameters parameters;
    parameters.Add("level_number", number)
        .Add("level_name", name)
        .Add("level_count", count)
        .Add("level_diff", "default")
        .Add("level_loop", loop)
        .Add("level_random", random)
        .Add("level_type", "normal")
        .Add("game_mode", "classic");
    return parameters;
}

// The game's client over a temporary data folder, with a recording transport.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto transport = std::make_unique<RecordingTransport>();
        transport_ = transport.get();
        AnalyticsClient::Install(
            std::make_unique<AnalyticsClient>(AnalyticsQueue(engine::DataFolder::Path()), std::move(transport)));
    }
    void TearDown() override { AnalyticsClient::Install(nullptr); }

    storage_test::TempFolder folder_;
    storage_test::ScopedEnvironment dataDir_{"DEFLECT_DATA_DIR", folder_.Path().string()};
    RecordingTransport* transport_ = nullptr;
    engine::ScopedLogCapture log_;
};

TEST_F(AnalyticsTest, ALevelStartIsLoggedReportedAndSentAtOnce) {
    Analytics::SendLevelStart(1, "Level01", 1, "default", 1, false, "normal", "classic");

    EXPECT_EQ(log_->Lines(),
              std::vector<std::string>{"SendEvent: level_start level_number: 1;level_name: Level01;level_count: 1;"
                                       "level_diff: default;level_loop: 1;level_random: False;level_type: normal;"
                                       "game_mode: classic;"});
    ASSERT_EQ(transport_->bodies.size(), 1u);
    auto events = EventsOf(transport_->bodies[0]);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[0].parameters, LevelParameters(1, "Level01", 1, 1, false));
}

TEST_F(AnalyticsTest, ALostLevelStillReportsFullProgressAndOneContinue) {
    Analytics::SendLevelFinish(7, "Level07", 12, "default", 2, true, "normal", "classic", "lose", 13, 100, 1);

    EXPECT_EQ(log_->Lines(),
              std::vector<std::string>{"SendEvent: level_finish level_number: 7;level_name: Level07;level_count: 12;"
                                       "level_diff: default;level_loop: 2;level_random: True;level_type: normal;"
                                       "game_mode: classic;result: lose;time: 13;progress: 100;continue: 1;"});
    ASSERT_EQ(transport_->bodies.size(), 1u);
    auto events = EventsOf(transport_->bodies[0]);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "level_finish");
    AnalyticsParameters expected = LevelParameters(7, "Level07", 12, 2, true);
    expected.Add("result", "lose").Add("time", 13).Add("progress", 100).Add("continue", 1);
    EXPECT_EQ(events[0].parameters, expected);
}

TEST_F(AnalyticsTest, WhileTheCollectorIsDownEventsWaitInTheDataFolder) {
    transport_->failure = "collector offline";
    Analytics::SendLevelStart(3, "Level03", 5, "default", 1, false, "normal", "classic");

    // The game is not stopped: the failure is a warning after the event's line.
    std::vector<std::string> lines = log_->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("SendEvent: level_start level_number: 3;", 0), 0u);
    EXPECT_EQ(lines[1], "Analytics: could not deliver 1 event: collector offline; they stay queued and are offered "
                        "again with the next send.");
    AnalyticsQueue stored(folder_.Path());
    ASSERT_EQ(stored.Pending().size(), 1u);
    EXPECT_EQ(AnalyticsEvent::FromJsonLine(stored.Pending()[0].line).name, "level_start");

    transport_->failure.reset();
    Analytics::SendLevelFinish(3, "Level03", 5, "default", 1, false, "normal", "classic", "win", 12, 100, 1);
    ASSERT_EQ(transport_->bodies.size(), 2u);
    auto events = EventsOf(transport_->bodies[1]);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[1].name, "level_finish");
    EXPECT_TRUE(AnalyticsQueue(folder_.Path()).Pending().empty());
}

}  // namespace

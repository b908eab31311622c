#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "game/levels/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/analytics_client.h"
#include "engine/analytics/analytics_event.h"
#include "engine/analytics/sqlite_analytics_queue.h"
#include "engine/base/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/stored_settings.h"
#include "tests/engine/analytics/fake_transport.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using engine::AnalyticsClient;
using engine::AnalyticsEvent;
using engine::AnalyticsParameters;
using engine::SqliteAnalyticsQueue;

std::vector<AnalyticsEvent> EventsOf(const std::string& body) {
    std::vector<AnalyticsEvent> events;
    for (const auto& event : analytics_test::BatchEvents(body)) {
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
    engine::Engine engine_{std::make_unique<engine::NullPlatform>()};  // the store is its service
    void SetUp() override {
        engine::StoredSettings::SetBackend(nullptr);
        auto transport = std::make_unique<analytics_test::FakeTransport>();
        transport_ = transport.get();
        AnalyticsClient::Options options;
        options.steadyClock = [this] { return steadyNow_; };
        AnalyticsClient::Install(std::make_unique<AnalyticsClient>(
            SqliteAnalyticsQueue::Open(engine::DataFolder::Path()),
            std::move(transport), options));
    }
    void TearDown() override {
        AnalyticsClient::Install(nullptr);
        engine::StoredSettings::SetBackend(nullptr);
    }

    storage_test::TempFolder folder_;
    storage_test::ScopedEnvironment dataDir_{"DEFLECT_DATA_DIR", folder_.Path().string()};
    analytics_test::FakeTransport* transport_ = nullptr;
    std::int64_t steadyNow_ = 0;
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

TEST_F(AnalyticsTest, WhileTheCollectorIsDownEventsWaitInTheDataFolderAndTheGameGoesOn) {
    Analytics::SendLevelStart(3, "Level03", 5, "default", 1, false, "normal", "classic");
    ASSERT_EQ(transport_->bodies.size(), 1u);
    transport_->Answer(503);
    AnalyticsClient::Current().Update();

    // The failure is one warning after the event's line; the event stays on the disk.
    std::vector<std::string> lines = log_->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("SendEvent: level_start level_number: 3;", 0), 0u);
    EXPECT_EQ(lines[1], "Analytics: could not deliver 1 event (HTTP 503); they stay queued and are tried again "
                        "with a growing pause.");
    EXPECT_EQ(AnalyticsClient::Current().Queue().Count(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder_ / SqliteAnalyticsQueue::kFileName));

    // The finish is queued behind it; both leave together once the collector is back.
    Analytics::SendLevelFinish(3, "Level03", 5, "default", 1, false, "normal", "classic", "win", 12, 100, 1);
    EXPECT_EQ(AnalyticsClient::Current().Queue().Count(), 2u);
    EXPECT_EQ(transport_->bodies.size(), 1u);  // no new attempt during the backoff

    steadyNow_ += 2 * 60 * 1000;
    AnalyticsClient::Current().Update();  // a frame after the backoff
    ASSERT_EQ(transport_->bodies.size(), 2u);
    auto events = EventsOf(transport_->bodies[1]);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[1].name, "level_finish");
    transport_->Answer(200);
    AnalyticsClient::Current().Update();
    EXPECT_EQ(AnalyticsClient::Current().Queue().Count(), 0u);
}

}  // namespace

// Delivery over real HTTP to a loopback collector.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "analytics_fixtures.h"
#include "engine/analytics/analytics_client.h"
#include "engine/analytics/curl_analytics_transport.h"
#include "engine/analytics/sqlite_analytics_queue.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/storage/stored_settings.h"

namespace {

using analytics_test::LoopbackCollector;
using analytics_test::ScopedEnvironment;
using analytics_test::TempFolder;
using engine::AnalyticsClient;
using engine::AnalyticsParameters;
using engine::AnalyticsResponse;
using engine::CurlAnalyticsTransport;

constexpr std::chrono::milliseconds kTimeout{10000};

// Calls `poll` until it returns true, for at most ten seconds.
bool Eventually(const std::function<bool()>& poll) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!poll()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::optional<AnalyticsResponse> Answer(CurlAnalyticsTransport& transport) {
    std::optional<AnalyticsResponse> answer;
    Eventually([&] { return (answer = transport.Poll()).has_value(); });
    return answer;
}

// True when libcurl is mapped into this process.
bool LibcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libcurl") != std::string::npos) return true;
    return false;
}

// A proxy set in the environment must not carry loopback requests away.
class CurlDelivery : public ::testing::Test {
    ScopedEnvironment noProxy_{"no_proxy", "127.0.0.1"};
    engine::Engine engine_{std::make_unique<engine::NullPlatform>()};  // the store is its service
};

TEST_F(CurlDelivery, PostsInTheBackgroundAndReportsTheAnswerWhenPolled) {
    LoopbackCollector collector;
    ASSERT_TRUE(collector.Bound());
    CurlAnalyticsTransport transport(collector.Url(), "k-123", kTimeout);
    EXPECT_EQ(transport.Poll(), std::nullopt);  // nothing started
    // Its libraries cost a game that has sent nothing neither time nor memory.
    EXPECT_FALSE(LibcurlMapped());

    // Start returns while the collector sits on the request.
    collector.Hold();
    collector.SetStatus(429, "7");
    transport.Start(R"({"dropped":0,"events":[]})");
    ASSERT_TRUE(collector.WaitForRequests(1));
    EXPECT_TRUE(LibcurlMapped());
    EXPECT_EQ(transport.Poll(), std::nullopt);
    EXPECT_THROW(transport.Start("{}"), engine::Error);
    collector.Release();
    auto answer = Answer(transport);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 429);
    EXPECT_EQ(answer->retryAfter, "7");
    EXPECT_EQ(transport.Poll(), std::nullopt);  // reported once

    auto request = collector.Requests().at(0);
    EXPECT_EQ(request.body, R"({"dropped":0,"events":[]})");
    EXPECT_EQ(request.contentType, "application/json");
    EXPECT_EQ(request.authorization, "Bearer k-123");

    collector.SetStatus(204);
    transport.Start("{}");
    answer = Answer(transport);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204);
    EXPECT_EQ(answer->retryAfter, "");
}

TEST_F(CurlDelivery, NoCollectorIsNoAnswerAndShuttingDownNeverWaitsForOne) {
    std::string url;
    {
        LoopbackCollector gone;  // a port that was just free
        url = gone.Url();
    }
    CurlAnalyticsTransport refused(url, "", kTimeout);
    refused.Start("{}");
    auto answer = Answer(refused);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0);
    EXPECT_NE(answer->error.find(url + " could not be reached ("), std::string::npos) << answer->error;

    // A collector that never answers: the transport is destroyed mid-request.
    LoopbackCollector silent;
    silent.Hold();
    auto transport = std::make_unique<CurlAnalyticsTransport>(silent.Url(), "", kTimeout);
    transport->Start("{}");
    ASSERT_TRUE(silent.WaitForRequests(1));
    transport.reset();  // returns without the answer (the collector is released only after)
    silent.Release();
}

TEST_F(CurlDelivery, TheGamesClientTakesItsFolderAndCollectorFromTheEnvironment) {
    TempFolder folder;
    ScopedEnvironment dataDir("DEFLECT_DATA_DIR", folder.Path().string());
    engine::StoredSettings::SetBackend(nullptr);
    std::filesystem::path queueFile = folder / engine::SqliteAnalyticsQueue::kFileName;
    {
        ScopedEnvironment url("DEFLECT_ANALYTICS_URL", std::nullopt);
        engine::ScopedLogCapture log;
        auto client = AnalyticsClient::OpenInDataFolder();
        EXPECT_EQ(log->Lines(), std::vector<std::string>{"Analytics: no collector is set (DEFLECT_ANALYTICS_URL); "
                                                         "events stay queued in " + queueFile.string() + "."});
        EXPECT_FALSE(client->HasTransport());
        client->ReportEvent("kept", {});
        client->SendEventsBuffer();
        EXPECT_EQ(client->Queue().Count(), 1u);
    }

    LoopbackCollector collector;
    ASSERT_TRUE(collector.Bound());
    ScopedEnvironment url("DEFLECT_ANALYTICS_URL", collector.Url());
    ScopedEnvironment key("DEFLECT_ANALYTICS_KEY", "from-env");
    auto client = AnalyticsClient::OpenInDataFolder();
    client->ReportEvent("new", AnalyticsParameters().Add("level_number", 2));
    client->SendEventsBuffer();
    ASSERT_TRUE(Eventually([&] {
        client->Update();
        return client->Queue().Count() == 0 && !client->Delivering();
    }));
    auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 1u);
    auto events = nlohmann::json::parse(requests[0].body)["events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "kept");  // from the run before
    EXPECT_EQ(events[1]["name"], "new");
    EXPECT_EQ(events[0]["install"], events[1]["install"]);
    EXPECT_NE(events[0]["session"], events[1]["session"]);
    EXPECT_EQ(requests[0].authorization, "Bearer from-env");
    client.reset();
    engine::StoredSettings::SetBackend(nullptr);
}

TEST_F(CurlDelivery, ACleanExitWaitsForTheAnswerSoTheBatchIsNotSentAgain) {
    TempFolder folder;
    engine::StoredSettings::SetBackend(nullptr);
    LoopbackCollector collector;
    ASSERT_TRUE(collector.Bound());
    auto run = [&](bool answered, std::chrono::milliseconds wait, std::size_t requests) {
        auto queue = engine::SqliteAnalyticsQueue::Open(folder.Path());
        AnalyticsClient client(std::move(queue), std::make_unique<CurlAnalyticsTransport>(collector.Url(), "", kTimeout));
        collector.Hold();
        client.ReportEvent("level_finish", AnalyticsParameters().Add("level_number", 1));
        client.SendEventsBuffer();
        EXPECT_TRUE(collector.WaitForRequests(requests));
        if (answered) collector.Release();  // the answer comes while the game exits
        client.FinishDelivery(wait);
        collector.Release();
        return client.Queue().Count();
    };
    // A collector that does not answer in time: the batch stays queued for the next run.
    EXPECT_EQ(run(false, std::chrono::milliseconds(50), 1), 1u);
    // One that answers: settled before the client goes, nothing is left to send again.
    EXPECT_EQ(run(true, std::chrono::seconds(10), 2), 0u);
    auto queue = engine::SqliteAnalyticsQueue::Open(folder.Path());
    EXPECT_EQ(queue->Count(), 0u);
    engine::StoredSettings::SetBackend(nullptr);
}

}  // namespace

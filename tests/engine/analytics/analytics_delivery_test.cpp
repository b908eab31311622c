#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics_fixtures.h"
#include "engine/analytics/analytics_client.h"
#include "engine/analytics/analytics_queue.h"
#include "engine/analytics/curl_analytics_transport.h"
#include "engine/base/log.h"

namespace {

using analytics_test::LoopbackCollector;
using analytics_test::ReadFile;
using analytics_test::ScopedEnvironment;
using analytics_test::SteppingClock;
using analytics_test::TempFolder;
using engine::AnalyticsClient;
using engine::AnalyticsParameters;
using engine::AnalyticsQueue;
using engine::CurlAnalyticsTransport;

// Generous: the bound on a frame's pause is the transport's contract, not
// something a test measures.
constexpr std::chrono::milliseconds kTimeout{5000};

std::unique_ptr<CurlAnalyticsTransport> TransportTo(const std::string& url, std::string key = "") {
    return std::make_unique<CurlAnalyticsTransport>(url, std::move(key), kTimeout);
}

std::string Batch(const std::vector<std::string>& lines) {
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) body += (i ? "," : "") + lines[i];
    return body + "]}";
}

std::vector<std::string> PendingLines(const AnalyticsClient& client) {
    std::vector<std::string> lines;
    for (const auto& entry : client.Queue().Pending()) lines.push_back(entry.line);
    return lines;
}

// A proxy set in the environment must not carry loopback requests away.
class AnalyticsDelivery : public ::testing::Test {
    ScopedEnvironment noProxy_{"no_proxy", "127.0.0.1"};
};

TEST_F(AnalyticsDelivery, EachEventIsPostedOnceAndNeverAgain) {
    LoopbackCollector collector;
    ASSERT_TRUE(collector.Bound());
    TempFolder folder;
    engine::ScopedLogCapture log;
    std::vector<std::string> firstBatch;
    {
        AnalyticsClient client(AnalyticsQueue(folder.Path()), TransportTo(collector.Url(), "k-123"), SteppingClock());
        client.ReportEvent("level_start", AnalyticsParameters().Add("level_number", 1));
        client.ReportEvent("level_finish", AnalyticsParameters().Add("result", "win"));
        firstBatch = PendingLines(client);
        client.SendEventsBuffer();
        client.SendEventsBuffer();  // nothing new to send

        auto requests = collector.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].body, Batch(firstBatch));
        EXPECT_EQ(requests[0].contentType, "application/json");
        EXPECT_EQ(requests[0].authorization, "Bearer k-123");
        EXPECT_TRUE(client.Queue().Pending().empty());
        EXPECT_EQ(ReadFile(folder / AnalyticsQueue::kSentFileName), "{\"sentThrough\":2}\n");
        EXPECT_EQ(ReadFile(folder / AnalyticsQueue::kEventsFileName), "");

        client.ReportEvent("level_start", AnalyticsParameters().Add("level_number", 2));
        std::vector<std::string> third = PendingLines(client);
        client.SendEventsBuffer();
        requests = collector.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].body, Batch(third));
    }

    // After a restart nothing delivered is pending, and numbering goes on.
    AnalyticsClient restarted(AnalyticsQueue(folder.Path()), TransportTo(collector.Url()), SteppingClock());
    restarted.SendEventsBuffer();
    EXPECT_EQ(collector.Requests().size(), 2u);
    restarted.ReportEvent("level_finish", {});
    EXPECT_EQ(restarted.Queue().Pending().back().sequence, 4u);
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(AnalyticsDelivery, ABatchTheCollectorRefusesIsOfferedAgainWithTheNextSend) {
    LoopbackCollector collector;
    ASSERT_TRUE(collector.Bound());
    collector.SetStatus(500);
    TempFolder folder;
    engine::ScopedLogCapture log;
    std::vector<std::string> batch;
    {
        AnalyticsClient client(AnalyticsQueue(folder.Path()), TransportTo(collector.Url()), SteppingClock());
        client.ReportEvent("level_start", {});
        batch = PendingLines(client);
        client.SendEventsBuffer();
        EXPECT_EQ(log->Lines(engine::LogLevel::Warning),
                  std::vector<std::string>{"Analytics: could not deliver 1 event: " + collector.Url() +
                                           " answered HTTP 500; they stay queued and are offered again with the "
                                           "next send."});
        EXPECT_EQ(PendingLines(client), batch);
        EXPECT_FALSE(std::filesystem::exists(folder / AnalyticsQueue::kSentFileName));
    }

    // Still there after a restart, and delivered as soon as the collector accepts.
    collector.SetStatus(204);
    AnalyticsClient restarted(AnalyticsQueue(folder.Path()), TransportTo(collector.Url()), SteppingClock());
    restarted.SendEventsBuffer();
    restarted.SendEventsBuffer();
    auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, Batch(batch));
    EXPECT_EQ(requests[1].body, Batch(batch));
    EXPECT_TRUE(restarted.Queue().Pending().empty());
}

TEST_F(AnalyticsDelivery, ACollectorThatCannotBeReachedKeepsTheEventsQueued) {
    std::string url;
    {
        LoopbackCollector gone;  // a port that was just closed
        url = gone.Url();
    }
    engine::ScopedLogCapture log;
    AnalyticsClient client(AnalyticsQueue(), TransportTo(url), SteppingClock());
    client.ReportEvent("a", {});
    client.ReportEvent("b", {});
    client.SendEventsBuffer();
    EXPECT_EQ(log->Lines(engine::LogLevel::Warning),
              std::vector<std::string>{"Analytics: could not deliver 2 events: " + url +
                                       " could not be reached (Couldn't connect to server); they stay queued and "
                                       "are offered again with the next send."});
    EXPECT_EQ(client.Queue().Pending().size(), 2u);
}

TEST_F(AnalyticsDelivery, ALongBacklogGoesOutInBoundedBatchesOldestFirst) {
    LoopbackCollector collector;
    ASSERT_TRUE(collector.Bound());
    AnalyticsClient client(AnalyticsQueue(), TransportTo(collector.Url()), SteppingClock());
    const std::size_t total = AnalyticsClient::kMaxEventsPerSend + 20;
    for (std::size_t i = 0; i < total; ++i) client.ReportEvent("e", {});
    client.SendEventsBuffer();
    EXPECT_EQ(client.Queue().Pending().size(), 20u);
    client.SendEventsBuffer();
    EXPECT_TRUE(client.Queue().Pending().empty());

    auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 2u);
    auto first = nlohmann::json::parse(requests[0].body)["events"];
    auto second = nlohmann::json::parse(requests[1].body)["events"];
    ASSERT_EQ(first.size(), AnalyticsClient::kMaxEventsPerSend);
    ASSERT_EQ(second.size(), 20u);
    EXPECT_EQ(first.front()["seq"], 1);
    EXPECT_EQ(second.front()["seq"], AnalyticsClient::kMaxEventsPerSend + 1);
    EXPECT_EQ(second.back()["seq"], total);
}

TEST_F(AnalyticsDelivery, TheGamesClientTakesItsFolderAndCollectorFromTheEnvironment) {
    TempFolder folder;
    ScopedEnvironment dataDir("DEFLECT_DATA_DIR", folder.Path().string());
    std::filesystem::path events = folder / AnalyticsQueue::kEventsFileName;
    {
        ScopedEnvironment url("DEFLECT_ANALYTICS_URL", std::nullopt);
        engine::ScopedLogCapture log;
        auto client = AnalyticsClient::OpenInDataFolder();
        EXPECT_EQ(log->Lines(), std::vector<std::string>{"Analytics: no collector is set (DEFLECT_ANALYTICS_URL); "
                                                         "events stay queued in " + events.string() + "."});
        EXPECT_FALSE(client->HasTransport());
        client->ReportEvent("kept", {});
        client->SendEventsBuffer();
        EXPECT_EQ(client->Queue().Pending().size(), 1u);
    }

    LoopbackCollector collector;
    ASSERT_TRUE(collector.Bound());
    ScopedEnvironment url("DEFLECT_ANALYTICS_URL", collector.Url());
    ScopedEnvironment key("DEFLECT_ANALYTICS_KEY", "from-env");
    auto client = AnalyticsClient::OpenInDataFolder();
    client->SendEventsBuffer();  // the event kept by the run before
    auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(requests[0].body)["events"][0]["name"], "kept");
    EXPECT_EQ(requests[0].authorization, "Bearer from-env");
}

}  // namespace

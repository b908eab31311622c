#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "engine/analytics/analytics_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/analytics/memory_analytics_queue.h"
#include "engine/analytics/uuid.h"
#include "engine/base/log.h"
#include "engine/storage/stored_settings.h"
#include "fake_transport.h"

namespace {

using analytics_test::BatchEvents;
using analytics_test::FakeTransport;
using engine::AnalyticsClient;
using engine::AnalyticsParameters;
using engine::AnalyticsQueueLimits;
using engine::MemoryAnalyticsQueue;
using engine::StoredSettings;

// A client over a memory queue and a fake transport, with clocks the test
// moves and a fixed jitter (the middle of the backoff's spread: 3/4 of the delay).
class AnalyticsClientTest : public ::testing::Test {
protected:
    engine::Engine engine_{std::make_unique<engine::NullPlatform>()};  // the store is its service
    AnalyticsClientTest() { StoredSettings::SetBackend(nullptr); }
    ~AnalyticsClientTest() override { StoredSettings::SetBackend(nullptr); }

    std::unique_ptr<AnalyticsClient> MakeClient(AnalyticsQueueLimits limits = {}) {
        auto transport = std::make_unique<FakeTransport>();
        transport_ = transport.get();
        AnalyticsClient::Options options;
        options.wallClock = [this] { return wallNow_; };
        options.steadyClock = [this] { return steadyNow_; };
        options.jitter = [] { return 0.5; };
        return std::make_unique<AnalyticsClient>(std::make_unique<MemoryAnalyticsQueue>(limits), std::move(transport),
                                                 options);
    }

    void Report(AnalyticsClient& client, int number) {
        client.ReportEvent("level_start", AnalyticsParameters().Add("level_number", number));
    }

    std::int64_t wallNow_ = 1714555800250;
    std::int64_t steadyNow_ = 1000;
    FakeTransport* transport_ = nullptr;
    engine::ScopedLogCapture log_;
};

TEST_F(AnalyticsClientTest, EveryEventCarriesItsOwnIdTheInstallAndSessionAndANumberThatNeverStartsAgain) {
    std::string install;
    std::set<std::string> ids;
    {
        auto client = MakeClient();
        install = client->InstallId();
        EXPECT_TRUE(engine::IsUuidV4(install));
        EXPECT_EQ(StoredSettings::GetString(AnalyticsClient::kInstallIdKey), install);
        for (int i = 1; i <= 3; ++i) Report(*client, i);
        client->SendEventsBuffer();
        auto events = BatchEvents(transport_->bodies.at(0));
        ASSERT_EQ(events.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(engine::IsUuidV4(events[i]["id"].get<std::string>()));
            ids.insert(events[i]["id"].get<std::string>());
            EXPECT_EQ(events[i]["install"], install);
            EXPECT_EQ(events[i]["session"], client->SessionId());
            EXPECT_EQ(events[i]["seq"], i + 1);
            EXPECT_EQ(events[i]["time"], "2024-05-01T09:30:00.250Z");
        }
        EXPECT_NE(client->SessionId(), install);
    }
    // The next run: the same install, a new session, numbering goes on.
    auto client = MakeClient();
    EXPECT_EQ(client->InstallId(), install);
    Report(*client, 4);
    client->SendEventsBuffer();
    auto events = BatchEvents(transport_->bodies.at(0));
    EXPECT_EQ(events[0]["seq"], 4);
    EXPECT_NE(events[0]["session"], "");
    EXPECT_EQ(ids.count(events[0]["id"].get<std::string>()), 0u);

    // A lost counter never makes numbers repeat while the queue remembers higher ones.
    StoredSettings::DeleteKey(AnalyticsClient::kSequenceKey);
    transport_->Answer(500);
    client->Update();
    Report(*client, 5);
    EXPECT_EQ(StoredSettings::GetString(AnalyticsClient::kSequenceKey), "5");
}

TEST_F(AnalyticsClientTest, AnAcceptedBatchRemovesExactlyItsEventsAndTheRestFollowInBoundedBatches) {
    auto client = MakeClient();
    for (int i = 1; i <= 250; ++i) Report(*client, i);
    client->SendEventsBuffer();
    ASSERT_EQ(transport_->bodies.size(), 1u);
    Report(*client, 251);  // reported while the batch is out
    EXPECT_EQ(client->Queue().Count(), 251u);

    transport_->Answer(204);
    client->Update();  // settles the first and starts the second at once
    EXPECT_EQ(client->Queue().Count(), 151u);
    transport_->script = {{200, "", ""}, {200, "", ""}};
    client->Update();
    client->Update();
    client->Update();
    ASSERT_EQ(transport_->bodies.size(), 3u);
    std::vector<int> firsts, sizes;
    for (const auto& body : transport_->bodies) {
        auto events = BatchEvents(body);
        firsts.push_back(events.front()["seq"]);
        sizes.push_back(static_cast<int>(events.size()));
        EXPECT_LE(body.size(), AnalyticsClient::kMaxBatchBytes);
    }
    EXPECT_EQ(firsts, (std::vector<int>{1, 101, 201}));
    EXPECT_EQ(sizes, (std::vector<int>{100, 100, 51}));
    EXPECT_EQ(client->Queue().Count(), 0u);
    EXPECT_FALSE(client->Delivering());

    // Big events: the byte bound cuts the batch first.
    std::string big(20000, 'b');
    for (int i = 0; i < 5; ++i) client->ReportEvent("big", AnalyticsParameters().Add("text", std::string_view(big)));
    client->SendEventsBuffer();
    EXPECT_EQ(BatchEvents(transport_->bodies.back()).size(), 3u);
    EXPECT_LE(transport_->bodies.back().size(), AnalyticsClient::kMaxBatchBytes);
    EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(AnalyticsClientTest, FailuresBackOffWithJitterAndRetryAfterAndSendingResumesAfterwards) {
    auto client = MakeClient();
    Report(*client, 1);
    client->SendEventsBuffer();
    const std::string firstBody = transport_->bodies.at(0);

    struct Step {
        int status;
        const char* retryAfter;
        std::int64_t expectedWait;
    };
    const Step steps[] = {{0, "", 750}, {503, "", 1500}, {408, "", 3000}, {429, "30", 30000}, {500, "", 12000}};
    for (const Step& step : steps) {
        transport_->Answer(step.status, step.retryAfter);
        client->Update();
        EXPECT_EQ(client->NotBefore() - steadyNow_, step.expectedWait) << step.status;
        // Neither a frame nor a request to send cuts the wait short.
        steadyNow_ += step.expectedWait - 1;
        client->SendEventsBuffer();
        client->Update();
        EXPECT_FALSE(transport_->Pending());
        steadyNow_ += 1;
        client->Update();
        ASSERT_TRUE(transport_->Pending());
        EXPECT_EQ(transport_->bodies.back(), firstBody);  // the same events again
    }
    EXPECT_EQ(client->Failures(), 5);
    transport_->Answer(200);
    client->Update();
    EXPECT_EQ(client->Queue().Count(), 0u);
    EXPECT_EQ(client->Failures(), 0);
    // One warning for the whole run of failures, one line when it ends.
    ASSERT_EQ(log_->Lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log_->Lines(engine::LogLevel::Warning)[0],
              "Analytics: could not deliver 1 event (no answer); they stay queued and are tried again with a growing "
              "pause.");
    EXPECT_EQ(log_->Lines(engine::LogLevel::Info),
              std::vector<std::string>{"Analytics: delivery works again after 5 failures in a row."});

    // Later events go out with the next request again, at once.
    Report(*client, 2);
    client->SendEventsBuffer();
    EXPECT_TRUE(transport_->Pending());
}

TEST_F(AnalyticsClientTest, ARefusedBatchIsDroppedOnceAndTheNextBatchReportsWhatWasDropped) {
    auto client = MakeClient(AnalyticsQueueLimits{5, 1 << 20});
    Report(*client, 1);
    Report(*client, 2);
    client->SendEventsBuffer();
    transport_->Answer(403);
    client->Update();
    EXPECT_EQ(client->Queue().Count(), 0u);
    EXPECT_EQ(log_->Lines(engine::LogLevel::Error),
              std::vector<std::string>{"Analytics: the collector refused 2 events with HTTP 403; they are dropped and "
                                       "counted as dropped in the next batch."});

    // Beyond the bound the oldest go, and are counted too.
    for (int i = 3; i <= 9; ++i) Report(*client, i);
    client->SendEventsBuffer();
    auto body = nlohmann::json::parse(transport_->bodies.back());
    EXPECT_EQ(body["dropped"], 4);  // 2 refused + 2 over the bound
    ASSERT_EQ(body["events"].size(), 5u);
    EXPECT_EQ(body["events"][0]["seq"], 5);
    transport_->Answer(200);
    client->Update();
    EXPECT_EQ(client->Queue().Dropped(), 0u);
    Report(*client, 10);
    client->SendEventsBuffer();
    EXPECT_EQ(nlohmann::json::parse(transport_->bodies.back())["dropped"], 0);
}

// The level numbers of a batch's events.
std::vector<int> Numbers(const std::string& body) {
    std::vector<int> numbers;
    for (const auto& event : BatchEvents(body)) numbers.push_back(event["params"][0]["value"]);
    return numbers;
}

TEST_F(AnalyticsClientTest, TooLargeSplitsTheBatchAndASingleEventIsTriedAgainNotDropped) {
    auto client = MakeClient();
    for (int i = 1; i <= 4; ++i) Report(*client, i);
    client->SendEventsBuffer();
    transport_->script = {{413, "", ""}, {413, "", ""}, {200, "", ""}, {413, "", ""}};
    for (int i = 0; i < 4; ++i) client->Update();
    ASSERT_EQ(transport_->bodies.size(), 5u);
    EXPECT_EQ(Numbers(transport_->bodies[0]), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Numbers(transport_->bodies[1]), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(transport_->bodies[2]), (std::vector<int>{1}));
    EXPECT_EQ(Numbers(transport_->bodies[3]), (std::vector<int>{2, 3}));  // accepted ones let batches grow again
    EXPECT_EQ(Numbers(transport_->bodies[4]), (std::vector<int>{2}));
    EXPECT_EQ(client->Failures(), 0);

    // Alone and still too large: kept, and tried again after a backoff like a 5xx.
    auto lone = MakeClient();
    Report(*lone, 9);
    lone->SendEventsBuffer();
    transport_->Answer(413);
    lone->Update();
    EXPECT_EQ(lone->Queue().Count(), 1u);
    EXPECT_EQ(lone->Queue().Dropped(), 0u);
    EXPECT_EQ(lone->Failures(), 1);
    EXPECT_EQ(lone->NotBefore() - steadyNow_, 750);
    steadyNow_ += 750;
    lone->Update();
    ASSERT_EQ(transport_->bodies.size(), 2u);
    EXPECT_EQ(Numbers(transport_->bodies[1]), (std::vector<int>{9}));
    EXPECT_TRUE(log_->Lines(engine::LogLevel::Error).empty());
}

TEST_F(AnalyticsClientTest, ARejectedEventIsFoundByHalvingAndDroppedAloneWithOneErrorLine) {
    for (int status : {400, 422}) {
        SCOPED_TRACE(status);
        log_->Clear();
        auto client = MakeClient();
        for (int i = 1; i <= 5; ++i) Report(*client, i);
        client->SendEventsBuffer();
        // The collector rejects every batch holding event 4 and takes the others.
        for (int round = 0; round < 20 && (client->Queue().Count() > 0 || transport_->Pending()); ++round) {
            if (transport_->Pending()) {
                std::vector<int> numbers = Numbers(transport_->bodies.back());
                bool bad = std::find(numbers.begin(), numbers.end(), 4) != numbers.end();
                transport_->Answer(bad ? status : 200);
            }
            client->Update();
        }
        EXPECT_EQ(client->Queue().Count(), 0u);
        std::vector<int> delivered;
        for (const auto& body : transport_->bodies) {
            std::vector<int> numbers = Numbers(body);
            if (std::find(numbers.begin(), numbers.end(), 4) == numbers.end())
                delivered.insert(delivered.end(), numbers.begin(), numbers.end());
        }
        std::sort(delivered.begin(), delivered.end());
        EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3, 5}));
        EXPECT_EQ(log_->Lines(engine::LogLevel::Error),
                  std::vector<std::string>{"Analytics: the collector refused an event with HTTP " +
                                           std::to_string(status) +
                                           "; that event alone is dropped (1 dropped now, counted in the next batch)."});
        // The batch after the lone event 4 tells the collector of it.
        auto lone = std::find_if(transport_->bodies.begin(), transport_->bodies.end(),
                                 [](const std::string& body) { return Numbers(body) == std::vector<int>{4}; });
        ASSERT_TRUE(lone != transport_->bodies.end() && lone + 1 != transport_->bodies.end());
        EXPECT_EQ(nlohmann::json::parse(*(lone + 1))["dropped"], 1);
        EXPECT_EQ(client->Queue().Dropped(), 0u);  // delivered with it
    }
}

TEST_F(AnalyticsClientTest, ACleanExitWaitsForTheAnswerInFlight) {
    auto client = MakeClient();
    Report(*client, 1);
    client->FinishDelivery(std::chrono::seconds(1));  // nothing out: nothing to wait for
    client->SendEventsBuffer();
    ASSERT_TRUE(client->Delivering());
    transport_->script = {{200, "", ""}};
    client->FinishDelivery(std::chrono::seconds(1));
    EXPECT_FALSE(client->Delivering());
    EXPECT_EQ(client->Queue().Count(), 0u);
    EXPECT_EQ(transport_->bodies.size(), 1u);  // and nothing new started
}

TEST_F(AnalyticsClientTest, SwitchedOffNothingIsQueuedOrSentAndTheQueueIsEmptied) {
    auto client = MakeClient();
    EXPECT_TRUE(client->Enabled());
    Report(*client, 1);
    client->SendEventsBuffer();  // under way when switched off
    Report(*client, 2);
    client->SetEnabled(false);
    EXPECT_EQ(StoredSettings::GetInt(AnalyticsClient::kEnabledKey, 1), 0);
    EXPECT_EQ(client->Queue().Count(), 0u);
    EXPECT_EQ(client->ReportEvent("level_start", {}), std::nullopt);
    transport_->Answer(200);
    client->Update();
    client->SendEventsBuffer();
    steadyNow_ += 3600 * 1000;
    client->Update();
    EXPECT_EQ(transport_->bodies.size(), 1u);
    EXPECT_EQ(client->Queue().Count(), 0u);

    // The switch is stored: the next run starts off, and on again on request.
    auto next = MakeClient();
    EXPECT_FALSE(next->Enabled());
    EXPECT_EQ(next->ReportEvent("level_start", {}), std::nullopt);
    next->SetEnabled(true);
    EXPECT_TRUE(next->ReportEvent("level_start", {}).has_value());
    next->SendEventsBuffer();
    EXPECT_EQ(transport_->bodies.size(), 1u);
    EXPECT_EQ(StoredSettings::GetInt(AnalyticsClient::kEnabledKey, 0), 1);
}

TEST_F(AnalyticsClientTest, QueuedEventsGoOutOnScheduleWhenNobodyAsks) {
    auto client = MakeClient();
    Report(*client, 1);
    client->Update();
    EXPECT_EQ(transport_->bodies.size(), 1u);  // due at once after start-up
    transport_->Answer(200);
    client->Update();
    Report(*client, 2);
    steadyNow_ += 29999;
    client->Update();
    EXPECT_EQ(transport_->bodies.size(), 1u);
    steadyNow_ += 1;
    client->Update();
    EXPECT_EQ(transport_->bodies.size(), 2u);
}

}  // namespace

#include "engine/core/engine.h"
#include "engine/core/null_platform.h"
#include "engine/analytics/sqlite_analytics_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include <sqlite3.h>

#include "engine/analytics/analytics_client.h"
#include "engine/base/log.h"
#include "engine/storage/stored_settings.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using engine::AnalyticsQueueLimits;
using engine::SqliteAnalyticsQueue;
using storage_test::TempFolder;
using storage_test::WriteFile;


std::string EventJson(int sequence, std::size_t padding = 0) {
    return R"({"id":"x","seq":)" + std::to_string(sequence) + R"(,"pad":")" + std::string(padding, 'p') + "\"}";
}

std::vector<int> Sequences(const std::string& body) {
    std::vector<int> sequences;
    nlohmann::json batch = nlohmann::json::parse(body);
    for (const auto& event : batch["events"]) sequences.push_back(event["seq"]);
    return sequences;
}

// Every queued event's number, oldest first, by draining a copy of the batches.
std::vector<int> AllSequences(SqliteAnalyticsQueue& queue) {
    std::vector<int> all;
    while (auto batch = queue.OldestBatch(100, 1 << 20)) {
        for (int sequence : Sequences(batch->body)) all.push_back(sequence);
        queue.Remove(*batch, true);
    }
    return all;
}

std::unique_ptr<SqliteAnalyticsQueue> Open(const TempFolder& folder, AnalyticsQueueLimits limits = {}) {
    auto queue = SqliteAnalyticsQueue::Open(folder.Path(), limits);
    if (!queue) throw std::runtime_error("the queue did not open");
    return queue;
}

TEST(SqliteAnalyticsQueue, KeepsEventsAcrossRunsAndRemovesExactlyTheSettledBatch) {
    TempFolder folder;
    engine::ScopedLogCapture log;
    {
        auto queue = Open(folder);
        for (int i = 1; i <= 5; ++i) queue->Append(i, EventJson(i));
    }
    auto queue = Open(folder);  // the counters come back without reading the events
    EXPECT_EQ(queue->Count(), 5u);
    EXPECT_EQ(queue->Bytes(), 5 * EventJson(1).size());
    EXPECT_EQ(queue->LastSequence(), 5u);
    auto batch = queue->OldestBatch(3, 1 << 20);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->body, "{\"dropped\":0,\"events\":[" + EventJson(1) + "," + EventJson(2) + "," + EventJson(3) + "]}");
    queue->Append(6, EventJson(6));  // while the batch is out
    queue->Remove(*batch, true);
    EXPECT_EQ(queue->Count(), 3u);
    queue.reset();
    queue = Open(folder);
    EXPECT_EQ(AllSequences(*queue), (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(log->Entries().empty());
}

TEST(SqliteAnalyticsQueue, StaysWithinItsBoundsDroppingAndCountingTheOldest) {
    TempFolder folder;
    {
        auto queue = Open(folder, {4, 1000});
        for (int i = 1; i <= 6; ++i) queue->Append(i, EventJson(i));
        EXPECT_EQ(queue->Count(), 4u);
        EXPECT_EQ(queue->Dropped(), 2u);
        queue->Append(7, EventJson(7, 960));  // the byte bound: only this one fits
        EXPECT_EQ(queue->Count(), 1u);
        EXPECT_EQ(queue->Dropped(), 6u);
    }
    auto queue = Open(folder, {4, 2000});  // roomier bounds this run
    EXPECT_EQ(queue->Dropped(), 6u);
    auto batch = queue->OldestBatch(100, 1 << 20);
    EXPECT_EQ(nlohmann::json::parse(batch->body)["dropped"], 6);
    queue->Append(8, EventJson(8));
    queue->Remove(*batch, true);  // settles the 6 it reported
    EXPECT_EQ(queue->Dropped(), 0u);
    batch = queue->OldestBatch(100, 1 << 20);
    queue->Remove(*batch, false);  // refused: counted
    EXPECT_EQ(queue->Dropped(), 1u);
    EXPECT_EQ(queue->Count(), 0u);
}

TEST(SqliteAnalyticsQueue, ADamagedFileIsMovedAsideWithOneWarningAndANewQueueStarts) {
    TempFolder folder;
    WriteFile(folder / SqliteAnalyticsQueue::kFileName, std::string(100000, '\x5a'));
    engine::ScopedLogCapture log;
    auto queue = Open(folder);
    EXPECT_EQ(log->Lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "analytics.db.bad"));
    queue->Append(1, EventJson(1));
    EXPECT_EQ(AllSequences(*queue), (std::vector<int>{1}));
}

// Sets a counter beside the events, as a damaged or edited file may hold it.
void SetCounter(const TempFolder& folder, const char* key, long long value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / SqliteAnalyticsQueue::kFileName).c_str(), &db), SQLITE_OK);
    std::string sql = "UPDATE meta SET value = " + std::to_string(value) + " WHERE key = '" + key + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(SqliteAnalyticsQueue, DamagedCountersAreRebuiltFromTheEventsWithOneWarningAndNoEventIsLost) {
    struct Case {
        const char* key;
        long long value;
    };
    const Case cases[] = {{"count", 1000000}, {"count", 0}, {"count", -3}, {"bytes", 999999999}, {"bytes", 0},
                          {"last_sequence", 1}};
    for (const Case& damage : cases) {
        SCOPED_TRACE(std::string(damage.key) + " " + std::to_string(damage.value));
        TempFolder folder;
        { auto queue = Open(folder, AnalyticsQueueLimits{10, 1 << 20});
          for (int i = 1; i <= 6; ++i) queue->Append(i, EventJson(i)); }
        SetCounter(folder, damage.key, damage.value);
        engine::ScopedLogCapture log;

        auto queue = Open(folder, AnalyticsQueueLimits{10, 1 << 20});
        queue->Append(7, EventJson(7));

        EXPECT_EQ(log->Lines(engine::LogLevel::Warning).size(), 1u);
        EXPECT_EQ(queue->Count(), 7u);
        EXPECT_EQ(queue->Dropped(), 0u);
        EXPECT_EQ(queue->LastSequence(), 7u);
        EXPECT_EQ(AllSequences(*queue), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        log->Clear();
        auto again = Open(folder);
        EXPECT_TRUE(log->Entries().empty());  // rebuilt for good
    }
}

TEST(SqliteAnalyticsQueue, TwoGamesSharingTheQueueNeverGiveOutTheSameNumber) {
    engine::Engine engine(std::make_unique<engine::NullPlatform>());  // the store and the client are its services
    TempFolder folder;
    engine::StoredSettings::SetBackend(nullptr);
    engine::ScopedLogCapture log;
    engine::AnalyticsClient first(Open(folder), nullptr);
    engine::AnalyticsClient second(Open(folder), nullptr);
    for (int round = 0; round < 5; ++round) {
        for (engine::AnalyticsClient* client : {&first, &second}) {
            // Each game has a store of its own, which knows nothing of the other's numbers.
            engine::StoredSettings::DeleteKey(engine::AnalyticsClient::kSequenceKey);
            client->ReportEvent("level_start", engine::AnalyticsParameters().Add("level_number", round));
        }
    }
    auto reader = Open(folder);
    std::vector<int> sequences = AllSequences(*reader);
    EXPECT_EQ(sequences.size(), 10u);
    EXPECT_EQ(std::set<int>(sequences.begin(), sequences.end()).size(), sequences.size());
    engine::StoredSettings::SetBackend(nullptr);
}

}  // namespace

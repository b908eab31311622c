// The ClickHouse store on two local servers as the two shards of a cluster:
// events spread over both, a retried batch collapses to one row per id, the
// report reads the same funnel as from SQLite, and a shard that is down
// makes a write fail (so the collector never answers 2xx for it).

#include <gtest/gtest.h>

#include "app/collector/clickhouse_event_store.h"
#include "clickhouse_server.h"
#include "engine/base/errors.h"
#include "report_fixture.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using collector_test::ClickHouseServer;
using storage_test::TempFolder;

int Number(const std::string& text) {
    return std::stoi(text);
}

TEST(ClickHouseStore, TwoShardsKeepEachEventOnceAndReadTheSameFunnel) {
    TempFolder folder;
    auto portsA = ClickHouseServer::PickPorts(), portsB = ClickHouseServer::PickPorts();
    // Both servers start at once; the first holds the cluster's Distributed tables.
    std::unique_ptr<ClickHouseServer> shardB;
    std::thread startB([&] { shardB = std::make_unique<ClickHouseServer>(folder / "b", portsB); });
    ClickHouseServer shardA(folder / "a", portsA, {portsA.tcp, portsB.tcp});
    startB.join();
    ASSERT_TRUE(shardB);

    ClickHouseEventStore(shardB->Url("database=deflect"), ClickHouseEventStore::Access::Write);
    const std::string cluster = shardA.Url("database=deflect&cluster=deflect");
    {
        ClickHouseEventStore store(cluster, ClickHouseEventStore::Access::Write);
        collector_test::WriteFixtureHistory(store);
    }
    // 15 events, A's 8 of them sent twice: every copy sits on the same shard as its original.
    const std::string rows = "SELECT count() FROM deflect.events_local";
    int a = Number(shardA.Sql(rows)), b = Number(shardB->Sql(rows));
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_EQ(a + b, 23);
    ClickHouseEventStore reader(cluster, ClickHouseEventStore::Access::Read);
    collector_test::ExpectFixtureReport(ReadReport(reader, collector_test::FixtureCatalogue()));
    // The table engine collapses the copies itself once the parts merge.
    for (const ClickHouseServer* shard : {&shardA, shardB.get()}) shard->Sql("OPTIMIZE TABLE deflect.events_local FINAL");
    EXPECT_EQ(Number(shardA.Sql(rows)) + Number(shardB->Sql(rows)), 15);

    shardB->Stop();
    ClickHouseEventStore writer(cluster, ClickHouseEventStore::Access::Write);
    EXPECT_THROW(collector_test::WriteFixtureHistory(writer), engine::Error);
}

TEST(ClickHouseStore, RefusesABadAddressAndAStoreNoCollectorMade) {
    EXPECT_THROW(ClickHouseEventStore("ftp://127.0.0.1/", ClickHouseEventStore::Access::Read), engine::Error);
    EXPECT_THROW(ClickHouseEventStore("http://127.0.0.1:1/?database=x;DROP", ClickHouseEventStore::Access::Read),
                 engine::Error);
    TempFolder folder;
    ClickHouseServer server(folder / "s", ClickHouseServer::PickPorts());
    EXPECT_THROW(ClickHouseEventStore(server.Url("database=empty"), ClickHouseEventStore::Access::Read), engine::Error);
}

}  // namespace

#pragma once
// The store at scale: ClickHouse, over its HTTP interface (written for the
// 18.16 server Debian ships).
//
// URL: http[s]://HOST:PORT/?database=NAME[&cluster=CLUSTER][&user=..&password=..]
// (database "deflect" when not given). Tables, made on first use:
//   events_local, drops_local  ReplacingMergeTree keyed (ORDER BY) by the
//                              event id (the batch's first event id),
//                              partitioned by day: copies of an id collapse
//                              as the server merges;
//   events, drops              with a cluster only: Distributed tables over
//                              the cluster's shards, sharded by a hash of the
//                              id, so that every copy of an event lands on the
//                              same shard; written with insert_distributed_sync
//                              so that an answer means every shard has it;
//   events_unique, drops_unique  views with one row per id (GROUP BY id),
//                              which the report reads: exact before merges,
//                              and across partitions and shards.
//   skin_unlocks_local (skin_unlocks with a cluster)  the looks bought, kept
//                              the same way; the report does not read them.
// Each shard of a cluster needs its own events_local and drops_local (the
// collector makes them with --create-tables against each shard).
//
// One Write is one INSERT per table (JSONEachRow). Query sends the level
// catalogue along as external data (a temporary table for that query).

#include <memory>
#include <string>
#include <vector>

#include "app/collector/event_store.h"

namespace httplib {
class Client;
}

class ClickHouseEventStore : public EventStore {
public:
    enum class Access { Write, Read };
    // Write: makes what is missing of the tables. Read: checks that a
    // collector made them. Throws engine::Error (a bad URL, a server that
    // does not answer or refuses).
    ClickHouseEventStore(const std::string& url, Access access);
    ~ClickHouseEventStore() override;

    void Write(const std::vector<const StoredBatch*>& batches) override;
    QueryResult Query(const std::string& sql, const std::vector<CatalogueLevel>& catalogue) override;
    const char* Dialect() const override { return "clickhouse"; }
    std::string Describe() const override;
    // Five inserts a second at most: each insert makes a part on the server.
    int WriteIntervalMs() const override { return 200; }

private:
    // Runs `sql`; `data` (for an INSERT) goes in the body. Returns the answer's body.
    std::string Run(const std::string& sql, const std::string& data = "", const std::string& settings = "");
    void CreateTables();

    std::string base_;      // scheme://host:port
    std::string params_;    // the URL's parameters for the server (database, user, ...)
    std::string database_;
    std::string cluster_;
    std::unique_ptr<httplib::Client> client_;
};

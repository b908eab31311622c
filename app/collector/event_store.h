#pragma once
// Where the collector keeps events and the report reads them: one interface,
// two back ends (SqliteEventStore, a file; ClickHouseEventStore, a server).
//
// Write keeps every event of the given batches, or none of them: on return
// they are stored durably; a failure throws engine::Error and stores nothing
// that a retry could not store again. An event id already stored is kept
// once (the first copy stays), so retried deliveries never count twice.
//
// Query runs one of the report's queries (text of the store's own dialect)
// and returns its rows as text. While it runs, the level catalogue is a table
// `level_catalogue(level_name, location, position)`.
//
// Write is called from one thread at a time, Query likewise.

#include <cstdint>
#include <string>
#include <vector>

#include "app/collector/stored_event.h"

// One level of the game's catalogue, as the report groups events.
struct CatalogueLevel {
    std::string levelName;  // the level scene's name, as events carry it
    std::string location;   // its location scene's name
    std::int64_t position = 0;  // its 0-based place in the catalogue
};

struct QueryResult {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;  // NULL reads as ""
};

class EventStore {
public:
    virtual ~EventStore() = default;
    virtual void Write(const std::vector<const StoredBatch*>& batches) = 0;
    virtual QueryResult Query(const std::string& sql, const std::vector<CatalogueLevel>& catalogue) = 0;
    // "sqlite" or "clickhouse": the folder of the report's queries.
    virtual const char* Dialect() const = 0;
    // Where the events are, for messages.
    virtual std::string Describe() const = 0;
    // The shortest time between two Writes that suits the store: a store
    // that makes a part per insert wants fewer, larger ones. Batches that
    // come in meanwhile wait, unanswered, and go in the next Write.
    virtual int WriteIntervalMs() const { return 0; }
};

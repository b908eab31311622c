#pragma once
// The embedded store: one SQLite file (WAL journal, synced commits). Events
// go in `events` with the event id as primary key (a copy already stored is
// ignored); the devices' dropped counts in `drops`, one row per batch. One
// transaction per Write. Readers (the report) may open the file while the
// collector writes.

#include <filesystem>
#include <memory>
#include <mutex>

#include "app/collector/event_store.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteEventStore : public EventStore {
public:
    // Opens (and on first use makes) the file. Throws engine::Error naming
    // the file and the reason when it cannot.
    explicit SqliteEventStore(std::filesystem::path file);
    ~SqliteEventStore() override;
    SqliteEventStore(const SqliteEventStore&) = delete;
    SqliteEventStore& operator=(const SqliteEventStore&) = delete;

    void Write(const std::vector<const StoredBatch*>& batches) override;
    QueryResult Query(const std::string& sql, const std::vector<CatalogueLevel>& catalogue) override;
    const char* Dialect() const override { return "sqlite"; }
    std::string Describe() const override { return file_.string(); }

private:
    void Exec(const char* sql);
    [[noreturn]] void Fail(const std::string& what);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insertEvent_ = nullptr;
    sqlite3_stmt* insertDrop_ = nullptr;
};

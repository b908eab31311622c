#pragma once
// The embedded store: one SQLite file (WAL journal, synced commits). Events
// go in `events` with the event id as primary key (a copy already stored is
// ignored); the looks players bought (skin_unlock) in `skin_unlocks`, keyed
// the same way; the devices' dropped counts in `drops`, one row per batch; the
// views `events_unique` and `drops_unique` are what the report reads. One
// transaction per Write. Readers (the report) may open the file while the
// collector writes.

#include <filesystem>
#include <memory>
#include <mutex>

#include "app/collector/event_store.h"
#include "engine/storage/sqlite_connection.h"

class SqliteEventStore : public EventStore {
public:
    enum class Access { Write, Read };
    // Write: opens (and on first use makes) the file. Read: opens a file a
    // collector made, for queries only. Throws engine::Error naming the file
    // and the reason when it cannot.
    explicit SqliteEventStore(std::filesystem::path file, Access access = Access::Write);
    ~SqliteEventStore() override;
    SqliteEventStore(const SqliteEventStore&) = delete;
    SqliteEventStore& operator=(const SqliteEventStore&) = delete;

    void Write(const std::vector<const StoredBatch*>& batches) override;
    QueryResult Query(const std::string& sql, const std::vector<CatalogueLevel>& catalogue) override;
    const char* Dialect() const override { return "sqlite"; }
    std::string Describe() const override { return file_.string(); }

private:
    void Exec(const char* sql);
    // Runs `statement`; a failure becomes an engine::Error saying `what` failed.
    void Run(engine::SqliteStatement& statement, const char* what);
    engine::SqliteStatement Prepare(const char* sql, const char* what);
    [[noreturn]] void Fail(const std::string& what, const std::string& reason);

    std::filesystem::path file_;
    engine::SqliteConnection db_;
    engine::SqliteStatement insertEvent_;
    engine::SqliteStatement insertUnlock_;
    engine::SqliteStatement insertDrop_;
};

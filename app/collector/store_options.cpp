/*
 * Turns command-line words into a StoreOptions and opens the one store it names; an empty field
 * means "not given" in both steps.
 */
#include "app/collector/store_options.h"

#include "app/collector/clickhouse_event_store.h"
#include "app/collector/sqlite_event_store.h"
#include "engine/base/errors.h"

// On true, `i` rests on the value, not past it: `--store` at 2 leaves 3, so the caller still has
// to step on.
bool ParseStoreOption(const std::vector<std::string>& args, std::size_t& i, StoreOptions& options) {
    const std::string& a = args[i];
    if (a != "--store" && a != "--clickhouse") return false;
    // An empty value, once stored, would pass for an option never given.
    if (i + 1 >= args.size() || args[i + 1].empty()) throw engine::Error("The option " + a + " needs a value.");
    (a == "--store" ? options.sqliteFile : options.clickhouseUrl) = args[++i];
    // Checked after each assignment, so either order is refused; repeating one option keeps its
    // last value.
    if (!options.sqliteFile.empty() && !options.clickhouseUrl.empty()) {
        throw engine::Error("Give either --store or --clickhouse, not both.");
    }
    return true;
}

std::unique_ptr<EventStore> OpenStore(const StoreOptions& options, StoreUse use) {
    if (!options.clickhouseUrl.empty()) {
        return std::make_unique<ClickHouseEventStore>(options.clickhouseUrl, use == StoreUse::Collect
                                                                                 ? ClickHouseEventStore::Access::Write
                                                                                 : ClickHouseEventStore::Access::Read);
    }
    // The default is a relative path, so it depends on the working directory.
    return std::make_unique<SqliteEventStore>(
        options.sqliteFile.empty() ? "events.db" : options.sqliteFile,
        use == StoreUse::Collect ? SqliteEventStore::Access::Write : SqliteEventStore::Access::Read);
}

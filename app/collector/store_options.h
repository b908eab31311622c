#pragma once
// The command-line options that choose an event store, shared by
// deflect-collector and deflect-report: --store FILE (SQLite, the default
// events.db) or --clickhouse URL.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/collector/event_store.h"

struct StoreOptions {
    std::string sqliteFile;     // --store
    std::string clickhouseUrl;  // --clickhouse
};

// Reads args[i] (and its value) when it is a store option and returns true;
// throws engine::Error for a missing value or both stores given.
bool ParseStoreOption(const std::vector<std::string>& args, std::size_t& i, StoreOptions& options);

// The store the options name (events.db when none): made if need be for
// writing, or an existing one for reading. Throws engine::Error.
enum class StoreUse { Collect, Report };
std::unique_ptr<EventStore> OpenStore(const StoreOptions& options, StoreUse use);

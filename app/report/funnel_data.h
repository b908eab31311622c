#pragma once
// What the report shows, read from an event store with the report's queries
// (report_queries.h). Plain data; every count counts an event id once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/collector/event_store.h"

// One group of the level funnel: a level, a location or a cycle.
struct FunnelRow {
    std::string name;
    std::int64_t players = 0;   // installs that started it
    std::int64_t starts = 0;
    std::int64_t finishes = 0;
    std::int64_t wins = 0;
    std::int64_t winners = 0;   // installs that won it
    std::optional<double> triesToFirstWin;  // mean over winners, the winning try included
    std::optional<double> medianWinSeconds;
    std::int64_t churned = 0;   // installs whose latest start so far is here

    // wins / finishes; nothing before the first finish.
    std::optional<double> WinRate() const;
    // churned / players; nothing before the first player.
    std::optional<double> ChurnShare() const;
};

struct DayRow {
    std::string day;  // "2024-05-01"
    std::int64_t installs = 0;
    std::int64_t sessions = 0;
    std::int64_t events = 0;
    std::int64_t newInstalls = 0;
};

struct ReportData {
    std::int64_t events = 0;
    std::int64_t installs = 0;
    std::int64_t sessions = 0;
    std::string firstDay, lastDay;
    std::int64_t droppedEvents = 0;    // dropped on the devices before sending
    std::int64_t droppingInstalls = 0;
    std::vector<DayRow> days;
    std::vector<FunnelRow> levels;     // in the catalogue's order
    std::vector<FunnelRow> locations;
    std::vector<FunnelRow> cycles;
    // Level name -> location, for the level table.
    std::vector<CatalogueLevel> catalogue;
};

// Throws engine::Error when a query fails.
ReportData ReadReport(EventStore& store, const std::vector<CatalogueLevel>& catalogue);

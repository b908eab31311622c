/*
 * Turns the text results of four named queries into one ReportData. Run picks the query text for
 * the store's dialect, and Columns then finds each cell by column name and parses it. The totals,
 * dropped and days results fill their own fields, while the single funnel result is split by its
 * "kind" column into levels, locations and cycles. An exception on the way abandons the whole
 * report, so a caller never gets a half-filled one. Rates are not stored: FunnelRow works them out
 * from its counts when asked.
 */
#include "app/report/funnel_data.h"

#include <cstdlib>

#include "app/report/report_queries.h"
#include "engine/base/errors.h"

namespace {

// Column `name` of a result, by name, so queries may order their columns freely.
class Columns {
public:
    // Keeps a reference, so the QueryResult must outlive this object; ReadReport holds each result
    // in a local variable declared just before its Columns.
    Columns(const QueryResult& result, const char* query) : result_(result), query_(query) {}
    // A column is looked up when a row is read, so a missing one throws for a result with rows but
    // goes unnoticed in an empty result.
    std::size_t Index(const char* name) const {
        for (std::size_t i = 0; i < result_.columns.size(); ++i) {
            if (result_.columns[i] == name) return i;
        }
        throw engine::Error(std::string("The report query ") + query_ + " gives no column " + name + ".");
    }
    // Text that does not start with a number, an empty cell included, counts as 0. A row shorter
    // than the column list throws from at().
    std::int64_t Int(const std::vector<std::string>& row, const char* name) const {
        return std::strtoll(row.at(Index(name)).c_str(), nullptr, 10);
    }
    std::optional<double> Real(const std::vector<std::string>& row, const char* name) const {
        const std::string& text = row.at(Index(name));
        // These three spellings stand for "no value". Without the test, strtod would turn the
        // first two into 0 and the third into a NaN that looks like a present value.
        if (text.empty() || text == "\\N" || text == "nan") return std::nullopt;
        return std::strtod(text.c_str(), nullptr);
    }
    const std::string& Text(const std::vector<std::string>& row, const char* name) const { return row.at(Index(name)); }

private:
    const QueryResult& result_;
    const char* query_;
};

QueryResult Run(EventStore& store, const char* name, const std::vector<CatalogueLevel>& catalogue) {
    return store.Query(ReportQuery(name, store.Dialect()), catalogue);
}

}  // namespace

std::optional<double> FunnelRow::WinRate() const {
    if (finishes == 0) return std::nullopt;
    // The casts come before the division: 3 wins in 4 finishes give 0.75, where whole-number
    // division would give 0.
    return static_cast<double>(wins) / static_cast<double>(finishes);
}

std::optional<double> FunnelRow::ChurnShare() const {
    if (players == 0) return std::nullopt;
    return static_cast<double>(churned) / static_cast<double>(players);
}

ReportData ReadReport(EventStore& store, const std::vector<CatalogueLevel>& catalogue) {
    ReportData data;
    data.catalogue = catalogue;

    QueryResult totals = Run(store, "totals", catalogue);
    Columns t(totals, "totals");
    if (!totals.rows.empty()) {
        const auto& row = totals.rows[0];
        data.events = t.Int(row, "events");
        data.installs = t.Int(row, "installs");
        data.sessions = t.Int(row, "sessions");
        // Without events there is no first or last day, so both strings stay empty and the two
        // columns are not read.
        if (data.events > 0) {
            data.firstDay = t.Text(row, "first_day");
            data.lastDay = t.Text(row, "last_day");
        }
    }

    QueryResult dropped = Run(store, "dropped", catalogue);
    Columns d(dropped, "dropped");
    if (!dropped.rows.empty()) {
        data.droppedEvents = d.Int(dropped.rows[0], "dropped_events");
        data.droppingInstalls = d.Int(dropped.rows[0], "installs");
    }

    QueryResult days = Run(store, "days", catalogue);
    Columns y(days, "days");
    for (const auto& row : days.rows) {
        // The values must follow the order of DayRow's fields. The four counts share one type, so
        // swapping two of them would still compile and would put wrong figures in the report.
        data.days.push_back({y.Text(row, "day"), y.Int(row, "installs"), y.Int(row, "sessions"), y.Int(row, "events"),
                             y.Int(row, "new_installs")});
    }

    QueryResult funnel = Run(store, "funnel", catalogue);
    Columns f(funnel, "funnel");
    for (const auto& row : funnel.rows) {
        FunnelRow out;
        out.name = f.Text(row, "name");
        out.players = f.Int(row, "players");
        out.starts = f.Int(row, "starts");
        out.finishes = f.Int(row, "finishes");
        out.wins = f.Int(row, "wins");
        out.winners = f.Int(row, "winners");
        out.triesToFirstWin = f.Real(row, "tries_to_first_win");
        out.medianWinSeconds = f.Real(row, "median_win_time");
        out.churned = f.Int(row, "churned");
        // An average over no winners, or a median over no wins, is not a measurement, so whatever
        // number the query gave is dropped and the field reads as absent, not as 0.
        if (out.winners == 0) out.triesToFirstWin.reset();
        if (out.wins == 0) out.medianWinSeconds.reset();
        // This refers to the row's own text, not to out, so it stays valid when out is moved away.
        // Rows of another kind are passed over, and each list keeps the order in which the query
        // returned its rows.
        const std::string& kind = f.Text(row, "kind");
        if (kind == "level") data.levels.push_back(std::move(out));
        else if (kind == "location") data.locations.push_back(std::move(out));
        else if (kind == "cycle") data.cycles.push_back(std::move(out));
    }
    return data;
}

/*
 * Builds the whole page as one string, appended in reading order: style, heading, totals, then the
 * sections for days, levels, locations and cycles. RenderHtmlReport copies the rows of ReportData
 * into BarChart series for RenderBarChart, and passes the same level, location and cycle rows to
 * FunnelTable. Shares and times that may be missing travel as optionals: the tables print a dash
 * for them, while the charts count a missing share as zero. Names from the data are escaped where
 * they enter a table or the totals; chart texts are handed over raw, because RenderBarChart
 * escapes them itself.
 */
#include "app/report/html_report.h"

#include <cstdio>
#include <map>

#include "app/report/svg_chart.h"
#include "engine/base/html_escape.h"

using engine::EscapeHtml;

namespace {

constexpr const char* kStyle = R"css(
body { font: 15px/1.45 system-ui, sans-serif; color: #222; margin: 24px auto; max-width: 1000px; padding: 0 16px; }
h1 { font-size: 26px; margin-bottom: 4px; }
h2 { font-size: 20px; margin-top: 36px; border-bottom: 1px solid #ddd; padding-bottom: 4px; }
.meta { color: #666; margin-top: 0; }
.totals { display: flex; flex-wrap: wrap; gap: 12px; margin: 16px 0; }
.totals div { background: #f3f5f8; border-radius: 8px; padding: 10px 16px; min-width: 120px; }
.totals b { display: block; font-size: 22px; }
table { border-collapse: collapse; width: 100%; font-size: 14px; margin-top: 8px; }
th, td { padding: 4px 8px; text-align: right; border-bottom: 1px solid #eee; }
th:first-child, td:first-child, th.text, td.text { text-align: left; }
th { background: #f3f5f8; font-weight: 600; }
.chart { width: 100%; height: auto; margin-top: 12px; }
.chart .title { font-size: 15px; font-weight: 600; fill: #222; }
.chart .axis, .chart .legend { font-size: 11px; fill: #555; }
.chart .value { font-size: 10px; fill: #333; }
.chart .grid { stroke: #eee; }
.chart .baseline { stroke: #999; }
.hard { color: #b3261e; font-weight: 600; }
.easy { color: #1b6e20; font-weight: 600; }
.note { color: #555; font-size: 13px; }
)css";

// Rounds to the given number of decimals, so Fixed(45.6, 0) gives "46". snprintf cuts off a text
// that would not fit the buffer rather than writing past it.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Takes a share in 0 to 1 and shows it in whole percents: 0.456 becomes "46%". The dash for an
// empty share is an HTML entity, so the result goes into the page as it is; escaping it would show
// the entity's letters.
std::string Percent(const std::optional<double>& share) {
    return share ? Fixed(*share * 100.0, 0) + "%" : "&ndash;";
}

std::string Seconds(const std::optional<double>& seconds) {
    return seconds ? Fixed(*seconds, 0) + " s" : "&ndash;";
}

std::string Tries(const std::optional<double>& tries) {
    return tries ? Fixed(*tries, 1) : "&ndash;";
}

// Red for levels few players win, green for those nearly all win.
std::string WinColour(const std::optional<double>& rate) {
    // The rate is scaled to a hue between 0 (red) and 120 (green), so 0.5 gives hue 60, yellow. No
    // rate gives grey, which keeps it apart from a rate of zero.
    if (!rate) return "#bbb";
    return "hsl(" + Fixed(*rate * 120.0, 0) + ", 60%, 45%)";
}

// Handed out in the order in which locations first appear in the catalogue, starting again from
// the first colour when they run out.
const char* kLocationColours[] = {"#4e79a7", "#f28e2b", "#59a14f", "#b07aa1", "#76b7b2", "#edc948", "#ff9da7"};

// Puts the text in unescaped so that entities such as the dash work; a caller with text from the
// data must escape it first. Without a class the attribute is left out.
std::string Cell(const std::string& text, const char* cls = nullptr) {
    return cls ? std::string("<td class=\"") + cls + "\">" + text + "</td>" : "<td>" + text + "</td>";
}

// A null `locations` leaves out the Location column. The header and the row loop both test it, and
// the two must agree or the cells shift against their headings.
std::string FunnelTable(const std::vector<FunnelRow>& rows, const char* firstColumn,
                        const std::map<std::string, std::string>* locations) {
    std::string html = "<table>\n<tr><th>" + std::string(firstColumn) + "</th>";
    if (locations) html += "<th class=\"text\">Location</th>";
    html += "<th>Players</th><th>Starts</th><th>Wins</th><th>Win rate</th><th>Tries to first win</th>"
            "<th>Median time to win</th><th>Churn here</th></tr>\n";
    for (const FunnelRow& row : rows) {
        html += "<tr>" + Cell(EscapeHtml(row.name));
        if (locations) {
            // A level that was played but is not in the catalogue keeps its row and shows a dash
            // for the location.
            auto found = locations->find(row.name);
            html += Cell(found == locations->end() ? "&ndash;" : EscapeHtml(found->second), "text");
        }
        auto rate = row.WinRate();
        // The empty rate is tested first because the later tests read its value. Both bounds are
        // strict: exactly 0.3 or 0.95 stays plain. The test uses the unrounded rate, so 0.296 is
        // printed as 30% and is still red. The bounds are repeated in words in the note above the
        // level charts, so change them together.
        const char* rateClass = !rate ? nullptr : *rate < 0.3 ? "hard" : *rate > 0.95 ? "easy" : nullptr;
        html += Cell(std::to_string(row.players)) + Cell(std::to_string(row.starts)) + Cell(std::to_string(row.wins)) +
                Cell(Percent(rate), rateClass) + Cell(Tries(row.triesToFirstWin)) + Cell(Seconds(row.medianWinSeconds)) +
                Cell(Percent(row.ChurnShare())) + "</tr>\n";
    }
    return html + "</table>\n";
}

std::string Totals(const ReportData& data) {
    // Inserts both texts as they stand, which lets the dash through; the days are therefore
    // escaped before they get here.
    auto box = [](const std::string& value, const std::string& label) {
        return "<div><b>" + value + "</b>" + label + "</div>";
    };
    // An empty first day stands for no days at all and gives a dash; equal first and last days are
    // shown once instead of as a span.
    std::string days = data.firstDay.empty() ? "&ndash;"
                       : data.firstDay == data.lastDay ? EscapeHtml(data.firstDay)
                                                       : EscapeHtml(data.firstDay) + " to " + EscapeHtml(data.lastDay);
    return "<div class=\"totals\">" + box(std::to_string(data.installs), "players (installs)") +
           box(std::to_string(data.sessions), "sessions") + box(std::to_string(data.events), "events") +
           box(std::to_string(data.droppedEvents), "dropped on devices") + box(days, "days") + "</div>\n";
}

}  // namespace

std::string RenderHtmlReport(const ReportData& data, const ReportPage& page) {
    std::map<std::string, std::string> locationOf;
    std::map<std::string, std::string> locationColour;
    for (const CatalogueLevel& level : data.catalogue) {
        // If a level name occurs twice in the catalogue, the later entry's location wins.
        locationOf[level.levelName] = level.location;
        if (!locationColour.count(level.location)) {
            // The right side of an assignment is evaluated first (since C++17), so size() is read
            // before operator[] adds the new key. The first location therefore gets colour 0, the
            // second colour 1, and the eighth wraps round to colour 0 again.
            locationColour[level.location] = kLocationColours[locationColour.size() % std::size(kLocationColours)];
        }
    }

    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>Deflect: level funnel</title>\n<style>" +
                       std::string(kStyle) + "</style>\n</head>\n<body>\n";
    html += "<h1>Deflect: level funnel</h1>\n<p class=\"meta\">Events from " + EscapeHtml(page.source) + ", made " +
            EscapeHtml(page.generated) + ". Every event counts once, however often it was delivered.</p>\n";
    html += Totals(data);
    if (data.droppingInstalls > 0) {
        html += "<p class=\"note\">" + std::to_string(data.droppingInstalls) +
                " players' devices dropped events before they could send them (a full queue or a refused batch); "
                "the figures below lack those.</p>\n";
    }

    // Over days.
    html += "<h2>Players and sessions over days</h2>\n";
    BarChart days;
    days.title = "Players (installs) and sessions per day";
    // The two empty braces are the values and the colours for single bars; leaving the latter
    // empty gives every bar the series colour.
    ChartSeries fresh{"new players", "#59a14f", {}, {}}, active{"players", "#4e79a7", {}, {}},
        sessions{"sessions", "#f28e2b", {}, {}};
    // Each day adds one category and one value to every series, which keeps them matched by index.
    for (const DayRow& day : data.days) {
        days.categories.push_back(day.day);
        fresh.values.push_back(static_cast<double>(day.newInstalls));
        active.values.push_back(static_cast<double>(day.installs));
        sessions.values.push_back(static_cast<double>(day.sessions));
    }
    // The list copies the series into the chart, so this has to come after the loop; values added
    // to them later would not be drawn. The same holds for the other charts below.
    days.series = {fresh, active, sessions};
    html += RenderBarChart(days);

    // By level.
    html += "<h2>By level</h2>\n<p class=\"note\">Players: installs that started the level. Win rate: wins per "
            "finished play. Tries to first win: the mean number of starts up to and including a player's first win. "
            "Churn here: the share of the level's players whose latest start so far is this level (they have not "
            "come back for another). Red win rates are under 30%, green over 95%.</p>\n";
    BarChart reached;
    reached.title = "Players who started each level";
    // This chart has a single series, for which RenderBarChart makes no legend of its own, so the
    // location colours are listed here. The map yields them sorted by location name, not in
    // catalogue order.
    for (const auto& [location, colour] : locationColour) reached.legend.emplace_back(location, colour);
    ChartSeries players{"players", "#4e79a7", {}, {}};
    BarChart rates;
    rates.title = "Win rate per level";
    rates.percent = true;
    // Fixes the axis at 100%, so that bar heights can be compared between the win rate charts. The
    // churn chart leaves maxValue at 0 and scales to its own largest share.
    rates.maxValue = 1.0;
    ChartSeries rate{"win rate", "#4e79a7", {}, {}};
    BarChart churn;
    churn.title = "Churn: share of each level's players who stopped there";
    churn.percent = true;
    ChartSeries churnSeries{"churn", "#b3261e", {}, {}};
    // One pass fills three charts. Each row must add exactly one entry to every list, even when it
    // has no rate, or the later bars would stand under the wrong level.
    for (const FunnelRow& row : data.levels) {
        reached.categories.push_back(row.name);
        rates.categories.push_back(row.name);
        churn.categories.push_back(row.name);
        players.values.push_back(static_cast<double>(row.players));
        auto found = locationOf.find(row.name);
        // Both maps were filled from the same catalogue entries, so the lookup by a found location
        // hits an existing colour. Levels outside the catalogue are grey.
        players.colours.push_back(found == locationOf.end() ? "#bbb" : locationColour[found->second]);
        // A missing rate becomes a bar of no height with the value 0%; only the table below tells
        // it apart from a real zero.
        rate.values.push_back(row.WinRate().value_or(0.0));
        rate.colours.push_back(WinColour(row.WinRate()));
        churnSeries.values.push_back(row.ChurnShare().value_or(0.0));
    }
    reached.series = {players};
    rates.series = {rate};
    churn.series = {churnSeries};
    html += RenderBarChart(reached) + RenderBarChart(rates) + RenderBarChart(churn);
    html += FunnelTable(data.levels, "Level", &locationOf);

    // By location and by cycle.
    html += "<h2>By location</h2>\n";
    BarChart locationRates;
    locationRates.title = "Win rate per location";
    locationRates.percent = true;
    locationRates.maxValue = 1.0;
    ChartSeries locationRate{"win rate", "#4e79a7", {}, {}};
    for (const FunnelRow& row : data.locations) {
        locationRates.categories.push_back(row.name);
        locationRate.values.push_back(row.WinRate().value_or(0.0));
        locationRate.colours.push_back(WinColour(row.WinRate()));
    }
    locationRates.series = {locationRate};
    // Null because the row's own name is already the location; the cycle table has no location to
    // show either.
    html += RenderBarChart(locationRates) + FunnelTable(data.locations, "Location", nullptr);
    html += "<h2>By cycle</h2>\n<p class=\"note\">A cycle is one pass through the catalogue (level_loop); later "
            "cycles may play it in a random order.</p>\n";
    html += FunnelTable(data.cycles, "Cycle", nullptr);
    html += "</body>\n</html>\n";
    return html;
}

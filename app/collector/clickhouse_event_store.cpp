/*
 * Keeps events in ClickHouse over its HTTP interface and runs report queries there. The
 * constructor splits the address into server, names and extra parameters, then either creates the
 * tables or checks that the view of unique events exists. Write gathers several batches into JSON
 * lines and sends one insert per table; Query sends a report together with the level catalogue and
 * reads the tab-separated answer. Repeated rows may be written: the table engine merges them in
 * time, and the views group them by id when read.
 */
#include "app/collector/clickhouse_event_store.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/base/errors.h"

namespace {

// Database and cluster names go into SQL and request paths as they are, without quotes or
// encoding, so the constructor lets only plain identifiers through.
const std::regex kName("[A-Za-z_][A-Za-z0-9_]*");

// The names must match the keys of the JSON rows in Write and the columns of kUniqueEvents; a new
// column has to be added in all three.
constexpr const char* kEventColumns = R"sql(
    id String,
    install String,
    session String,
    seq UInt64,
    client_time String,
    received String,
    day Date,
    name String,
    level_number Int32,
    level_name String,
    level_count Int32,
    level_diff String,
    level_loop Int32,
    level_random UInt8,
    level_type String,
    game_mode String,
    result String,
    time Int32,
    progress Int32,
    continue_count Int32)sql";

// Ends in FROM, so CreateTables can add the table and the GROUP BY id. Copies of an event differ
// in when they arrived, so min(received) keeps the first arrival; any() takes the value of one of
// the copies.
constexpr const char* kUniqueEvents =
    "SELECT id, any(install) AS install, any(session) AS session, any(seq) AS seq, any(client_time) AS client_time, "
    "min(received) AS received, any(day) AS day, any(name) AS name, any(level_number) AS level_number, "
    "any(level_name) AS level_name, any(level_count) AS level_count, any(level_diff) AS level_diff, "
    "any(level_loop) AS level_loop, any(level_random) AS level_random, any(level_type) AS level_type, "
    "any(game_mode) AS game_mode, any(result) AS result, any(time) AS time, any(progress) AS progress, "
    "any(continue_count) AS continue_count FROM ";

// Percent-encodes every byte outside the unreserved set, high half first: a space (0x20) becomes
// %20, and "é" becomes %C3%A9. The unsigned type matters, since a negative char would give a wrong
// index into kHex.
std::string Encode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Reverses Encode and also reads '+' as a space, as query strings may write it. A '%' without two
// characters after it is kept as it stands.
std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// A TabSeparated field as written by the server.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        char c = field[++i];
        switch (c) {
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case '0': out += '\0'; break;
            // Adds nothing, so a NULL and an empty text look the same in a QueryResult.
            case 'N': break;  // NULL
            default: out += c;
        }
    }
    return out;
}

// Escapes the characters that would end a field or a row, and the backslash itself, so that the
// server reads a catalogue text back unchanged.
std::string EscapeTsv(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        // The line is cut before unescaping, because a tab inside a value arrives as \t; the other
        // order would split that value in two. An empty line gives one empty field, and a tab at
        // the end gives a last empty field.
        fields.push_back(Unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Keeps error messages to one line of at most 300 bytes, plus the dots when it was cut.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    return line.size() > 300 ? line.substr(0, 300) + "..." : line;
}

}  // namespace

ClickHouseEventStore::ClickHouseEventStore(const std::string& url, Access access) {
    // Group 1 is the scheme, host and port, and group 3 is the query without its '?'. A path
    // beyond one slash, or a fragment, does not match.
    static const std::regex kUrl(R"(^(https?://[^/?#]+)/?(\?([^#]*))?$)");
    std::smatch match;
    if (!std::regex_match(url, match, kUrl)) {
        throw engine::Error("'" + url + "' is not a ClickHouse address such as http://127.0.0.1:8123/?database=deflect.");
    }
    base_ = match[1];
    database_ = "deflect";
    std::stringstream query(match[3].str());
    for (std::string pair; std::getline(query, pair, '&');) {
        if (pair.empty()) continue;
        std::size_t equals = pair.find('=');
        std::string key = Decode(pair.substr(0, equals));
        std::string value = equals == std::string::npos ? "" : Decode(pair.substr(equals + 1));
        // database and cluster are taken out for use here, and everything else goes along with
        // each request. For "?database=stats&cluster=main&wait=1" the names are "stats" and
        // "main", and params_ is "&wait=1".
        if (key == "database") database_ = value;
        else if (key == "cluster") cluster_ = value;
        else params_ += "&" + Encode(key) + "=" + Encode(value);
    }
    // An empty cluster means a single server and is allowed; an empty database name is not, since
    // the pattern needs at least one character.
    if (!std::regex_match(database_, kName) || (!cluster_.empty() && !std::regex_match(cluster_, kName))) {
        throw engine::Error("The database and cluster names in '" + base_ +
                            "' may hold only letters, digits and underscores.");
    }
    client_ = std::make_unique<httplib::Client>(base_);
    // The timeouts are in seconds. Reading gets the longest, as a report or an insert may work for
    // a while before it answers.
    client_->set_connection_timeout(5, 0);
    client_->set_read_timeout(120, 0);
    client_->set_write_timeout(60, 0);
    if (access == Access::Write) {
        CreateTables();
    } else if (Run("EXISTS TABLE " + database_ + ".events_unique").rfind("1", 0) != 0) {
        throw engine::Error("ClickHouse at " + Describe() + " holds no events yet; start a collector with it first.");
    }
}

ClickHouseEventStore::~ClickHouseEventStore() = default;

std::string ClickHouseEventStore::Describe() const {
    return base_ + " (database " + database_ + (cluster_.empty() ? "" : ", cluster " + cluster_) + ")";
}

// Without data the SQL is the request's body. With data the body is taken by the rows, so the SQL
// moves into the query parameter and must be encoded. Both params_ and settings begin with '&'
// when they are not empty, so they can be joined directly.
std::string ClickHouseEventStore::Run(const std::string& sql, const std::string& data, const std::string& settings) {
    std::string path = "/?database=" + database_ + params_ + settings;
    httplib::Result answer = data.empty() ? client_->Post(path.c_str(), sql, "text/plain")
                                          : client_->Post((path + "&query=" + Encode(sql)).c_str(), data, "text/plain");
    // No answer at all and an answer other than 200 are different failures: the first has only the
    // client's error, the second the server's own text.
    if (!answer) {
        throw engine::Error("ClickHouse at " + base_ + " could not be reached (" + httplib::to_string(answer.error()) +
                            "); is the server running?");
    }
    if (answer->status != 200) {
        throw engine::Error("ClickHouse at " + base_ + " answered " + std::to_string(answer->status) + ": " +
                            FirstLine(answer->body));
    }
    return answer->body;
}

void ClickHouseEventStore::CreateTables() {
    const std::string db = database_ + ".";
    // CREATE DATABASE runs outside the database it makes.
    std::string path = "/?" + (params_.empty() ? std::string() : params_.substr(1));
    auto made = client_->Post(path.c_str(), "CREATE DATABASE IF NOT EXISTS " + database_, "text/plain");
    if (!made || made->status != 200) {
        throw engine::Error("ClickHouse at " + base_ + " could not make the database " + database_ + " (" +
                            (made ? FirstLine(made->body) : httplib::to_string(made.error())) + ").");
    }
    // ReplacingMergeTree drops rows with the same id, but only when it merges parts in the
    // background and only within one partition. As the partition is the day, copies of an event
    // must carry the same day to be merged, which is what EventDay aims at.
    Run("CREATE TABLE IF NOT EXISTS " + db + "events_local (" + kEventColumns +
        ") ENGINE = ReplacingMergeTree() PARTITION BY day ORDER BY id");
    Run("CREATE TABLE IF NOT EXISTS " + db +
        "drops_local (batch String, install String, dropped UInt64, received String, day Date) "
        "ENGINE = ReplacingMergeTree() PARTITION BY day ORDER BY batch");
    Run("CREATE TABLE IF NOT EXISTS " + db +
        "skin_unlocks_local (id String, install String, session String, seq UInt64, client_time String, "
        "received String, day Date, skin_name String, price Int32, balance_after Int32) "
        "ENGINE = ReplacingMergeTree() PARTITION BY day ORDER BY id");
    std::string events = db + "events_local", drops = db + "drops_local";
    // In a cluster a Distributed table stands over each local one and places rows by a hash of the
    // id, or of the batch. Copies of a row therefore go to the same shard, where they can be
    // merged.
    if (!cluster_.empty()) {
        Run("CREATE TABLE IF NOT EXISTS " + db + "skin_unlocks AS " + db + "skin_unlocks_local ENGINE = Distributed(" +
            cluster_ + ", " + database_ + ", skin_unlocks_local, sipHash64(id))");
        Run("CREATE TABLE IF NOT EXISTS " + db + "events AS " + db + "events_local ENGINE = Distributed(" + cluster_ +
            ", " + database_ + ", events_local, sipHash64(id))");
        Run("CREATE TABLE IF NOT EXISTS " + db + "drops AS " + db + "drops_local ENGINE = Distributed(" + cluster_ +
            ", " + database_ + ", drops_local, sipHash64(batch))");
        events = db + "events";
        drops = db + "drops";
    }
    // The views follow the tables of this start (one server, or a cluster).
    Run("DROP TABLE IF EXISTS " + db + "events_unique");
    Run("CREATE VIEW " + db + "events_unique AS " + kUniqueEvents + events + " GROUP BY id");
    Run("DROP TABLE IF EXISTS " + db + "drops_unique");
    Run("CREATE VIEW " + db + "drops_unique AS SELECT batch, any(install) AS install, any(dropped) AS dropped, "
        "min(received) AS received, any(day) AS day FROM " + drops + " GROUP BY batch");
}

// Collects the rows of all batches into one text per table, so the number of requests does not
// grow with the number of batches. The three inserts are separate: if a later one throws, the
// earlier ones stay written, and sending the same batches again adds copies that the engine and
// the views collapse.
void ClickHouseEventStore::Write(const std::vector<const StoredBatch*>& batches) {
    std::string events, unlocks, drops;
    for (const StoredBatch* batch : batches) {
        for (const StoredEvent& e : batch->events) {
            // The envelope columns, then those of the event's own table.
            nlohmann::json row{{"id", e.id},
                               {"install", e.install},
                               {"session", e.session},
                               {"seq", e.seq},
                               {"client_time", e.clientTime},
                               {"received", e.received},
                               {"day", e.day}};
            // The presence of a skin name decides the table: such a row goes to skin_unlocks and
            // skips the level columns.
            if (e.skinName) {
                row["skin_name"] = *e.skinName;
                row["price"] = e.price.value_or(0);
                row["balance_after"] = e.balanceAfter.value_or(0);
                // Text that is not valid UTF-8 gets replacement characters here; the default
                // handler would throw and stop the whole write.
                unlocks += row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
                continue;
            }
            row["name"] = e.name;
            row["level_number"] = e.levelNumber;
            row["level_name"] = e.levelName;
            row["level_count"] = e.levelCount;
            row["level_diff"] = e.levelDiff;
            row["level_loop"] = e.levelLoop;
            row["level_random"] = e.levelRandom ? 1 : 0;
            row["level_type"] = e.levelType;
            row["game_mode"] = e.gameMode;
            // The columns are not nullable, so what a level_start lacks is stored as an empty text
            // or 0.
            row["result"] = e.result.value_or("");
            row["time"] = e.time.value_or(0);
            row["progress"] = e.progress.value_or(0);
            row["continue_count"] = e.continueCount.value_or(0);
            events += row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        }
        // The first event's id is the key of the drops row, so a batch sent twice counts its
        // dropped events once in drops_unique. A batch without events has no key and is left out.
        if (!batch->firstId.empty()) {
            nlohmann::json row{{"batch", batch->firstId}, {"install", batch->install}, {"dropped", batch->dropped},
                               {"received", batch->received}, {"day", batch->day}};
            drops += row.dump() + "\n";
        }
    }
    // A Distributed table by default accepts rows and forwards them later. This setting makes the
    // insert wait for the shards, so a failure there reaches the caller.
    const std::string sync = cluster_.empty() ? "" : "&insert_distributed_sync=1";
    const std::string table = cluster_.empty() ? "_local" : "";
    // Empty texts must be skipped: Run takes empty data to mean a plain statement and would send
    // the INSERT without rows.
    if (!events.empty()) Run("INSERT INTO " + database_ + ".events" + table + " FORMAT JSONEachRow", events, sync);
    if (!unlocks.empty())
        Run("INSERT INTO " + database_ + ".skin_unlocks" + table + " FORMAT JSONEachRow", unlocks, sync);
    if (!drops.empty()) Run("INSERT INTO " + database_ + ".drops" + table + " FORMAT JSONEachRow", drops, sync);
}

QueryResult ClickHouseEventStore::Query(const std::string& sql, const std::vector<CatalogueLevel>& catalogue) {
    std::string text = sql;
    while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == ';')) text.pop_back();
    // Trailing spaces and semicolons are gone by now, since nothing may follow a semicolon. The
    // line break keeps the FORMAT clause out of a comment at the end of the SQL.
    text += "\nFORMAT TabSeparatedWithNames";
    std::string table;
    for (const CatalogueLevel& level : catalogue) {
        table += EscapeTsv(level.levelName) + "\t" + EscapeTsv(level.location) + "\t" + std::to_string(level.position) + "\n";
    }
    // ClickHouse reads a posted form part as a temporary table named after the part, with columns
    // from the _structure parameter. Reports can thus join level_catalogue without it being
    // stored; the column order must match the rows built above.
    std::string path = "/?database=" + database_ + params_ +
                       "&level_catalogue_structure=" + Encode("level_name String, location String, position Int64") +
                       "&level_catalogue_format=TabSeparated&query=" + Encode(text);
    httplib::MultipartFormDataItems items{{"level_catalogue", table, "level_catalogue.tsv", "text/tab-separated-values"}};
    httplib::Result answer = client_->Post(path.c_str(), items);
    if (!answer) {
        throw engine::Error("ClickHouse at " + base_ + " could not be reached (" + httplib::to_string(answer.error()) + ").");
    }
    if (answer->status != 200) {
        throw engine::Error("ClickHouse at " + base_ + " refused a report query (" + std::to_string(answer->status) +
                            ": " + FirstLine(answer->body) + ").");
    }
    QueryResult result;
    std::stringstream lines(answer->body);
    std::string line;
    // The format puts the column names in the first line, and the other lines are rows. An empty
    // answer leaves both columns and rows empty.
    if (std::getline(lines, line)) result.columns = SplitTabs(line);
    while (std::getline(lines, line)) result.rows.push_back(SplitTabs(line));
    return result;
}

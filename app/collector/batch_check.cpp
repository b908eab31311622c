/*
 * Turns the text of a posted batch into rows for the stores, or into one rejection with a status
 * and a reason. CheckBatch tests size and outer form first, then takes the events one by one:
 * AnalyticsEvent reads the JSON, ToStored checks the fields and copies them, and EventDay picks
 * the day. Faults inside an event travel as EventFault up to CheckBatch, which adds the event's
 * position and returns at once, so no partly filled batch gets out.
 */
#include "app/collector/batch_check.h"

#include <array>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/analytics/analytics_event.h"
#include "engine/analytics/uuid.h"

namespace {

using Json = nlohmann::json;
using engine::AnalyticsEvent;
using engine::AnalyticsValue;

// Int stands for a 32-bit signed value, the only integer type that Parameter accepts.
enum class Kind { Int, Bool, Text };

// ToStored picks rules out of the tables below by their index, so a table's order is part of the
// code: a rule put in the middle shifts the fields read after it.
struct ParameterRule {
    const char* key;
    Kind kind;
};

// The parameters of both events, then those level_finish adds.
constexpr std::array<ParameterRule, 8> kLevelParameters{{{"level_number", Kind::Int},
                                                         {"level_name", Kind::Text},
                                                         {"level_count", Kind::Int},
                                                         {"level_diff", Kind::Text},
                                                         {"level_loop", Kind::Int},
                                                         {"level_random", Kind::Bool},
                                                         {"level_type", Kind::Text},
                                                         {"game_mode", Kind::Text}}};
// Looked up only for level_finish; a level_start that carries one of these keys is refused.
constexpr std::array<ParameterRule, 4> kFinishParameters{
    {{"result", Kind::Text}, {"time", Kind::Int}, {"progress", Kind::Int}, {"continue", Kind::Int}}};
// A look bought in the game's skins panel.
constexpr std::array<ParameterRule, 3> kSkinParameters{
    {{"skin_name", Kind::Text}, {"price", Kind::Int}, {"balance_after", Kind::Int}}};

template <std::size_t N>
bool IsParameterOf(const std::array<ParameterRule, N>& rules, const std::string& key) {
    for (const ParameterRule& rule : rules)
        if (key == rule.key) return true;
    return false;
}

const char* KindText(Kind kind) {
    switch (kind) {
        case Kind::Int: return "int";
        case Kind::Bool: return "bool";
        default: return "text";
    }
}

// Characters (code points) of valid UTF-8 text.
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts once, at
    // its first byte: the two bytes C3 A9 of "é" count as 1.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// Does not check the length itself: the caller must know that from + count lies within the text.
bool Digits(std::string_view text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// "2024-05-01T09:30:00.250Z", the form the game stamps.
bool IsUtcTime(std::string_view text) {
    // The length comes first because the tests after it read fixed positions up to 23.
    if (text.size() != 24) return false;
    return Digits(text, 0, 4) && text[4] == '-' && Digits(text, 5, 2) && text[7] == '-' && Digits(text, 8, 2) &&
           text[10] == 'T' && Digits(text, 11, 2) && text[13] == ':' && Digits(text, 14, 2) && text[16] == ':' &&
           Digits(text, 17, 2) && text[19] == '.' && Digits(text, 20, 3) && text[23] == 'Z';
}

// Days from 1970-01-01 of a "YYYY-MM-DD..." text (checked by IsUtcTime or made by FormatUtcTime).
std::int64_t DayNumber(std::string_view time) {
    int year = std::stoi(std::string(time.substr(0, 4)));
    int month = std::stoi(std::string(time.substr(5, 2)));
    int day = std::stoi(std::string(time.substr(8, 2)));
    // The year is taken to start in March, which puts the leap day at its end: January and
    // February belong to the year before.
    year -= month <= 2;
    // An era is 400 years, after which the calendar repeats, and holds 146097 days. For 1970-01-01
    // the year becomes 1969, so era is 4, yearOfEra 369 and dayOfYear 306; the sum is 719468, and
    // subtracting 719468 gives day 0.
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return std::int64_t{era} * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
}

// The day an event counts for: the day of its own time, so that every copy of
// it lands on the same day, unless the device's clock is far off (more than
// kMaxPastDays behind or a day ahead of the collector's).
constexpr std::int64_t kMaxPastDays = 30;
std::string EventDay(const std::string& clientTime, const std::string& received) {
    std::int64_t client = DayNumber(clientTime), now = DayNumber(received);
    // Both limits are included. For a batch received on 2024-05-31, client days from 2024-05-01 to
    // 2024-06-01 are kept, while 2024-04-30 becomes 2024-05-31.
    return client >= now - kMaxPastDays && client <= now + 1 ? clientTime.substr(0, 10) : received.substr(0, 10);
}

// Carries a refusal of one event out of the nested helpers. The text is in reason, which
// CheckBatch reads; what() is not overridden.
struct EventFault : std::exception {
    explicit EventFault(std::string why) : reason(std::move(why)) {}
    std::string reason;
};

// Returns a reference into the event, so it is good only as long as the event is. A missing
// parameter and one of the wrong kind both throw, which is what lets Int, Text and ToStored call
// std::get without a test of their own.
const AnalyticsValue& Parameter(const AnalyticsEvent& event, const ParameterRule& rule) {
    const AnalyticsValue* value = event.parameters.Find(rule.key);
    if (!value) throw EventFault(std::string("the parameter \"") + rule.key + "\" is missing");
    bool fits = (rule.kind == Kind::Int && std::holds_alternative<std::int32_t>(*value)) ||
                (rule.kind == Kind::Bool && std::holds_alternative<bool>(*value)) ||
                (rule.kind == Kind::Text && std::holds_alternative<std::string>(*value));
    if (!fits) {
        throw EventFault(std::string("the parameter \"") + rule.key + "\" is a " + engine::KindName(*value) +
                         ", not a " + KindText(rule.kind));
    }
    return *value;
}

std::int32_t Int(const AnalyticsEvent& event, const ParameterRule& rule) {
    return std::get<std::int32_t>(Parameter(event, rule));
}

std::string Text(const AnalyticsEvent& event, const ParameterRule& rule) {
    return std::get<std::string>(Parameter(event, rule));
}

std::int32_t NotNegative(const AnalyticsEvent& event, const ParameterRule& rule) {
    const std::int32_t value = Int(event, rule);
    if (value < 0) throw EventFault(std::string("\"") + rule.key + "\" is negative");
    return value;
}

// The limit counts characters, not bytes, so a text of 256 two-byte characters passes although it
// takes 512 bytes.
void CheckText(const char* what, const std::string& text) {
    if (Characters(text) > kMaxValueChars) {
        throw EventFault(std::string(what) + " is longer than " + std::to_string(kMaxValueChars) + " characters");
    }
}

// Checks one event and copies it into a row. The loop over the parameters refuses unknown keys,
// and the reads further down refuse missing ones; only both together make the set exact. A new
// parameter therefore needs a rule in its table and a read here.
StoredEvent ToStored(const AnalyticsEvent& event) {
    if (!engine::IsUuidV4(event.id)) throw EventFault("\"id\" is not a UUID");
    if (!engine::IsUuidV4(event.installId)) throw EventFault("\"install\" is not a UUID");
    if (!event.sessionId.empty() && !engine::IsUuidV4(event.sessionId)) {
        throw EventFault("\"session\" is neither a UUID nor empty");
    }
    if (!IsUtcTime(event.time)) throw EventFault("\"time\" is not a UTC time such as 2024-05-01T09:30:00.250Z");
    // The event holds an unsigned 64-bit number; the upper half of its range is refused, so the
    // stored value also fits a signed 64-bit integer.
    if (event.sequence > std::uint64_t(INT64_MAX)) throw EventFault("\"seq\" is too large");
    const bool finish = event.name == "level_finish";
    const bool unlock = event.name == "skin_unlock";
    if (!finish && !unlock && event.name != "level_start") {
        // The length is checked before the name is quoted, which keeps a very long name out of the
        // answer.
        CheckText("the name", event.name);
        throw EventFault("the name \"" + event.name +
                         "\" is not a known event (level_start, level_finish, skin_unlock)");
    }
    for (const auto& [key, value] : event.parameters) {
        CheckText("a parameter's key", key);
        const bool known = unlock ? IsParameterOf(kSkinParameters, key)
                                  : IsParameterOf(kLevelParameters, key) || (finish && IsParameterOf(kFinishParameters, key));
        if (!known) throw EventFault("\"" + key + "\" is not a parameter of " + event.name);
        if (const auto* text = std::get_if<std::string>(&value)) CheckText(("the value of \"" + key + "\"").c_str(), *text);
    }

    StoredEvent stored;
    stored.id = event.id;
    stored.install = event.installId;
    stored.session = event.sessionId;
    stored.seq = event.sequence;
    stored.clientTime = event.time;
    stored.name = event.name;
    // A skin event ends here, so its level fields keep their defaults. A set skinName is what the
    // ClickHouse store goes by when it chooses the table.
    if (unlock) {
        stored.skinName = Text(event, kSkinParameters[0]);
        stored.price = NotNegative(event, kSkinParameters[1]);
        stored.balanceAfter = NotNegative(event, kSkinParameters[2]);
        return stored;
    }
    stored.levelNumber = Int(event, kLevelParameters[0]);
    stored.levelName = Text(event, kLevelParameters[1]);
    stored.levelCount = Int(event, kLevelParameters[2]);
    stored.levelDiff = Text(event, kLevelParameters[3]);
    stored.levelLoop = Int(event, kLevelParameters[4]);
    stored.levelRandom = std::get<bool>(Parameter(event, kLevelParameters[5]));
    stored.levelType = Text(event, kLevelParameters[6]);
    stored.gameMode = Text(event, kLevelParameters[7]);
    if (finish) {
        stored.result = Text(event, kFinishParameters[0]);
        // result is optional in the row and has just been set, so reading it here is valid. For
        // level_start it stays unset, along with time, progress and continueCount.
        if (*stored.result != "win" && *stored.result != "lose") {
            throw EventFault("\"result\" is \"" + *stored.result + "\", not \"win\" or \"lose\"");
        }
        stored.time = Int(event, kFinishParameters[1]);
        if (*stored.time < 0) throw EventFault("\"time\" is negative");
        stored.progress = Int(event, kFinishParameters[2]);
        stored.continueCount = Int(event, kFinishParameters[3]);
    }
    return stored;
}

// "event 3 (id 9b2f...)": how a refusal names the event.
std::string EventName(std::size_t index, const Json& event) {
    // Events are counted from 1 in messages, so index 2 reads "event 3". The id is added only when
    // it is a string of at most 64 characters, since this also runs for events whose id has not
    // passed a check.
    std::string name = "event " + std::to_string(index + 1);
    if (event.is_object()) {
        auto id = event.find("id");
        if (id != event.end() && id->is_string() && Characters(id->get<std::string>()) <= 64) {
            name += " (id " + id->get<std::string>() + ")";
        }
    }
    return name;
}

}  // namespace

std::variant<StoredBatch, BatchRejection> CheckBatch(std::string_view body, std::int64_t receivedMillis) {
    // Tested before parsing, so an oversized body costs no parsing work.
    if (body.size() > kMaxBodyBytes) {
        return BatchRejection{413, "the body is larger than " + std::to_string(kMaxBodyBytes) + " bytes"};
    }
    // With the last argument false a syntax error gives a discarded value instead of an exception.
    Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded()) return BatchRejection{400, "the body is not valid JSON (in UTF-8)"};
    if (!json.is_object()) return BatchRejection{400, "the body is not a JSON object"};
    auto dropped = json.find("dropped");
    // Only a number written without sign or fraction counts as unsigned: both -1 and 1.0 are
    // refused.
    if (dropped == json.end() || !dropped->is_number_unsigned()) {
        return BatchRejection{400, "\"dropped\" is missing or not a whole number"};
    }
    auto events = json.find("events");
    if (events == json.end() || !events->is_array()) return BatchRejection{400, "\"events\" is missing or not a list"};
    if (events->size() > kMaxEvents) {
        return BatchRejection{413, "the batch holds " + std::to_string(events->size()) + " events, more than " +
                                       std::to_string(kMaxEvents)};
    }

    StoredBatch batch;
    batch.dropped = dropped->get<std::uint64_t>();
    // One receipt time serves the whole batch, so its rows agree on it and on the fallback day.
    batch.received = engine::FormatUtcTime(receivedMillis);
    batch.day = batch.received.substr(0, 10);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < events->size(); ++i) {
        const Json& item = (*events)[i];
        try {
            if (!item.is_object()) throw EventFault("it is not a JSON object");
            AnalyticsEvent event;
            try {
                event = AnalyticsEvent::FromJsonLine(item.dump());
            } catch (const std::exception& error) {
                // Reading errors become an EventFault, so they too are answered with 422 and the
                // event's name.
                throw EventFault(error.what());
            }
            if (event.id.empty()) throw EventFault("\"id\" is missing");
            StoredEvent stored = ToStored(event);
            // The copy is dropped only after ToStored has passed it, so a faulty second copy still
            // refuses the batch. The first copy is the one kept.
            if (!seen.insert(stored.id).second) continue;
            stored.received = batch.received;
            stored.day = EventDay(stored.clientTime, batch.received);
            batch.events.push_back(std::move(stored));
        } catch (const EventFault& fault) {
            return BatchRejection{422, EventName(i, item) + ": " + fault.reason};
        }
    }
    // The first event's id stands for the whole batch in the stores. With an empty list firstId
    // stays empty, and the ClickHouse store then writes no row for the dropped count.
    if (!batch.events.empty()) {
        batch.firstId = batch.events.front().id;
        batch.install = batch.events.front().install;
    }
    return batch;
}

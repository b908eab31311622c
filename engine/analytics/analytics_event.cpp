#include "engine/analytics/analytics_event.h"

#include <ctime>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/errors.h"

namespace engine {

namespace {

// Lines are read with the plain JSON type (the order of keys does not
// matter to a reader) and written by hand in their fixed order: a second,
// ordered JSON type would cost the browser build a fifth of its JSON code.
using Json = nlohmann::json;

// A JSON text: quoted and escaped, bad UTF-8 bytes replaced.
std::string Text(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ValueText(const AnalyticsValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    return Text(std::get<std::string>(value));
}

AnalyticsValue ReadValue(const std::string& key, const std::string& kind, const Json& value) {
    if (kind == "int" && value.is_number_integer()) {
        // Signed and unsigned JSON integers both land here; range-check as 64-bit first.
        bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                        : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                              value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) throw Error("the integer of \"" + key + "\" does not fit in 32 bits");
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    if (kind == "bool" && value.is_boolean()) return value.get<bool>();
    if (kind == "text" && value.is_string()) return value.get<std::string>();
    if (kind != "int" && kind != "bool" && kind != "text") {
        throw Error("\"" + key + "\" has the unknown kind \"" + kind + "\"");
    }
    throw Error("the value of \"" + key + "\" is not of its kind \"" + kind + "\"");
}

const Json& Field(const Json& object, const char* name, bool (Json::*is)() const noexcept, const char* what) {
    auto found = object.find(name);
    if (found == object.end()) throw Error(std::string("\"") + name + "\" is missing");
    if (!((*found).*is)()) throw Error(std::string("\"") + name + "\" is not " + what);
    return *found;
}

std::string OptionalText(const Json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end()) return "";
    if (!found->is_string()) throw Error(std::string("\"") + name + "\" is not a text");
    return found->get<std::string>();
}

}  // namespace

std::string AnalyticsEvent::ToJsonLine() const {
    std::string line = "{\"id\":" + Text(id) + ",\"install\":" + Text(installId) + ",\"session\":" + Text(sessionId) +
                       ",\"seq\":" + std::to_string(sequence) + ",\"time\":" + Text(time) + ",\"name\":" + Text(name) +
                       ",\"params\":[";
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) line += ',';
        first = false;
        line += "{\"key\":" + Text(key) + ",\"kind\":\"" + KindName(value) + "\",\"value\":" + ValueText(value) + "}";
    }
    return line + "]}";
}

AnalyticsEvent AnalyticsEvent::FromJsonLine(std::string_view line) {
    Json json = Json::parse(line.begin(), line.end(), nullptr, false);
    if (json.is_discarded()) throw Error("not valid JSON");
    if (!json.is_object()) throw Error("not a JSON object");
    AnalyticsEvent event;
    event.id = OptionalText(json, "id");
    event.installId = OptionalText(json, "install");
    event.sessionId = OptionalText(json, "session");
    const Json& sequence = Field(json, "seq", &Json::is_number_unsigned, "a positive integer");
    event.sequence = sequence.get<std::uint64_t>();
    if (event.sequence == 0) throw Error("\"seq\" is not a positive integer");
    event.time = Field(json, "time", &Json::is_string, "a text").get<std::string>();
    event.name = Field(json, "name", &Json::is_string, "a text").get<std::string>();
    for (const Json& param : Field(json, "params", &Json::is_array, "a list")) {
        if (!param.is_object()) throw Error("a parameter is not a JSON object");
        std::string key = Field(param, "key", &Json::is_string, "a text").get<std::string>();
        std::string kind = Field(param, "kind", &Json::is_string, "a text").get<std::string>();
        auto value = param.find("value");
        if (value == param.end()) throw Error("the value of \"" + key + "\" is missing");
        if (event.parameters.Find(key)) throw Error("\"" + key + "\" appears twice");
        event.parameters.Add(key, ReadValue(key, kind, *value));
    }
    return event;
}

std::string FormatUtcTime(std::int64_t unixMillis) {
    std::int64_t seconds = unixMillis / 1000;
    int millis = static_cast<int>(unixMillis % 1000);
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

}  // namespace engine

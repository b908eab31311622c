#include "engine/analytics/analytics_parameters.h"

#include "engine/base/errors.h"

namespace engine {

const char* KindName(const AnalyticsValue& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "bool";
        default: return "text";
    }
}

AnalyticsParameters& AnalyticsParameters::Add(std::string_view key, std::int32_t value) {
    return Add(key, AnalyticsValue(value));
}

AnalyticsParameters& AnalyticsParameters::Add(std::string_view key, bool value) {
    return Add(key, AnalyticsValue(value));
}

AnalyticsParameters& AnalyticsParameters::Add(std::string_view key, std::string_view value) {
    return Add(key, AnalyticsValue(std::string(value)));
}

AnalyticsParameters& AnalyticsParameters::Add(std::string_view key, const char* value) {
    return Add(key, std::string_view(value));
}

AnalyticsParameters& AnalyticsParameters::Add(std::string_view key, AnalyticsValue value) {
    if (Find(key)) {
        throw Error("The analytics parameter \"" + std::string(key) +
                    "\" was added twice; every key of an event must be unique.");
    }
    entries_.emplace_back(std::string(key), std::move(value));
    return *this;
}

const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
    for (const auto& [entryKey, value] : entries_) {
        if (entryKey == key) return &value;
    }
    return nullptr;
}

}  // namespace engine

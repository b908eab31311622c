#pragma once
// The parameters of one analytics event: text keys mapped to values of three
// kinds, kept in the order in which they were added. That order is the order
// in which the event is stored, sent and written to the log.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A parameter value: a 32-bit signed integer, a boolean or a text.
using AnalyticsValue = std::variant<std::int32_t, bool, std::string>;

// "int", "bool" or "text": the name of a value's kind in stored and sent events.
const char* KindName(const AnalyticsValue& value);

class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    // Adds `key` with `value` after the keys already present. Keys are unique:
    // adding a key that is already present throws engine::Error naming it.
    // The text overloads exist so that a string literal is stored as a text,
    // never converted to a boolean.
    AnalyticsParameters& Add(std::string_view key, std::int32_t value);
    AnalyticsParameters& Add(std::string_view key, bool value);
    AnalyticsParameters& Add(std::string_view key, std::string_view value);
    AnalyticsParameters& Add(std::string_view key, const char* value);
    AnalyticsParameters& Add(std::string_view key, AnalyticsValue value);

    // The value under `key`, or nothing when the key is absent.
    const AnalyticsValue* Find(std::string_view key) const;

    // The entries in the order they were added.
    const std::vector<Entry>& Entries() const noexcept { return entries_; }
    std::vector<Entry>::const_iterator begin() const noexcept { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const noexcept { return entries_.end(); }
    std::size_t Size() const noexcept { return entries_.size(); }
    bool Empty() const noexcept { return entries_.empty(); }

    friend bool operator==(const AnalyticsParameters&, const AnalyticsParameters&) = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace engine

#pragma once
// BrowserStorage: a persistent store of text values by text key, as a browser
// offers it (the page's local storage). BrowserSettingsBackend keeps the
// stored settings in one; the browser build's LocalStorage is the real one,
// tests supply their own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BrowserStorage {
public:
    virtual ~BrowserStorage() = default;

    // Every key the storage holds.
    virtual std::vector<std::string> Keys() const = 0;
    // The value under `key`, or nothing when absent or unreadable.
    virtual std::optional<std::string> Get(std::string_view key) const = 0;
    // Each returns nothing once the change is stored, else the browser's
    // reason (for example "QuotaExceededError: ..."). They never throw.
    virtual std::optional<std::string> Set(std::string_view key, std::string_view value) = 0;
    virtual std::optional<std::string> Remove(std::string_view key) = 0;
};

}  // namespace engine

#pragma once
// A page's local storage for tests: entries in a map the test owns, and a
// switch that makes every write fail, as a full or disabled storage does.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/browser_storage.h"

namespace storage_test {

class FakeBrowserStorage : public engine::BrowserStorage {
public:
    FakeBrowserStorage(std::map<std::string, std::string>& entries, bool& refuse) : entries_(entries), refuse_(refuse) {}

    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& entry : entries_) keys.push_back(entry.first);
        return keys;
    }
    std::optional<std::string> Get(std::string_view key) const override {
        auto it = entries_.find(std::string(key));
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> Set(std::string_view key, std::string_view value) override {
        if (refuse_) return "QuotaExceededError: the quota has been exceeded";
        entries_[std::string(key)] = std::string(value);
        return std::nullopt;
    }
    std::optional<std::string> Remove(std::string_view key) override {
        if (refuse_) return "SecurityError: storage is disabled";
        entries_.erase(std::string(key));
        return std::nullopt;
    }

private:
    std::map<std::string, std::string>& entries_;
    bool& refuse_;
};

}  // namespace storage_test

#pragma once
// A settings backend that keeps its values in memory only: the default store
// of headless runs and tests. Nothing survives the backend; writes never fail.

#include <map>

#include "engine/storage/settings_backend.h"

namespace engine {

class MemorySettingsBackend : public SettingsBackend {
public:
    std::optional<SettingValue> Find(std::string_view key) const override;
    // Always true.
    bool Set(std::string_view key, SettingValue value,
             WriteDurability durability = WriteDurability::Synced) override;
    // Always true.
    bool Delete(std::string_view key) override;

private:
    std::map<std::string, SettingValue, std::less<>> values_;
};

}  // namespace engine

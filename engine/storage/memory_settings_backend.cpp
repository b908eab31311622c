#include "engine/storage/memory_settings_backend.h"

namespace engine {

std::optional<SettingValue> MemorySettingsBackend::Find(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool MemorySettingsBackend::Set(std::string_view key, SettingValue value, WriteDurability) {
    values_.insert_or_assign(std::string(key), std::move(value));
    return true;
}

bool MemorySettingsBackend::Delete(std::string_view key) {
    auto found = values_.find(key);
    if (found != values_.end()) values_.erase(found);
    return true;
}

}  // namespace engine

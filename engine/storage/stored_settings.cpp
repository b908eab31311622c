#include "engine/storage/stored_settings.h"

#include "engine/core/engine.h"
#include "engine/storage/memory_settings_backend.h"

namespace engine {

namespace {

// The running engine's store. It goes with the engine, after the engine's
// scenes, so a component saving as it is destroyed still reaches it.
class StoredSettingsService final : public EngineService {
public:
    explicit StoredSettingsService(Engine&) {}
    std::unique_ptr<SettingsBackend> backend;
};

std::unique_ptr<SettingsBackend>& InstalledBackend() {
    return Engine::Current().Service<StoredSettingsService>().backend;
}

}  // namespace

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    auto value = Backend().Find(key);
    if (value && std::holds_alternative<int>(*value)) return std::get<int>(*value);
    return defaultValue;
}

bool StoredSettings::SetInt(std::string_view key, int value, WriteDurability durability) {
    return Backend().Set(key, value, durability);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    auto value = Backend().Find(key);
    if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(std::move(*value));
    return std::string(defaultValue);
}

bool StoredSettings::SetString(std::string_view key, std::string_view value, WriteDurability durability) {
    return Backend().Set(key, std::string(value), durability);
}

bool StoredSettings::HasKey(std::string_view key) {
    return Backend().Find(key).has_value();
}

bool StoredSettings::DeleteKey(std::string_view key) {
    return Backend().Delete(key);
}

void StoredSettings::SetBackend(std::unique_ptr<SettingsBackend> backend) {
    InstalledBackend() = backend ? std::move(backend) : std::make_unique<MemorySettingsBackend>();
}

SettingsBackend& StoredSettings::Backend() {
    auto& backend = InstalledBackend();
    if (!backend) backend = std::make_unique<MemorySettingsBackend>();
    return *backend;
}

bool StoredSettings::KeepLastGood(const LastGoodRule& rule) { return Backend().KeepLastGood(rule); }

}  // namespace engine

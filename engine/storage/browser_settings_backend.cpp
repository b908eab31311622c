#include "engine/storage/browser_settings_backend.h"

#include <charconv>
#include <string>

#include "engine/base/log.h"

namespace engine {

std::string EncodeSettingValue(const SettingValue& value) {
    if (const int* number = std::get_if<int>(&value)) return "i:" + std::to_string(*number);
    return "s:" + std::get<std::string>(value);
}

std::optional<SettingValue> DecodeSettingValue(std::string_view text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    std::string_view body = text.substr(2);
    if (text[0] == 's') return SettingValue(std::string(body));
    if (text[0] != 'i' || body.empty()) return std::nullopt;
    int number = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), number);
    if (error != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return SettingValue(number);
}

BrowserSettingsBackend::BrowserSettingsBackend(std::unique_ptr<BrowserStorage> storage) : storage_(std::move(storage)) {
    const std::string_view prefix = kKeyPrefix;
    for (const std::string& entry : storage_->Keys()) {
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        std::optional<std::string> text = storage_->Get(entry);
        std::optional<SettingValue> value = text ? DecodeSettingValue(*text) : std::nullopt;
        if (!value) {
            Log::Warning("Stored settings: the browser storage entry \"" + entry +
                         "\" is not a stored value (\"i:<integer>\" or \"s:<text>\"); it is skipped and left as it is.");
            continue;
        }
        values_.emplace(entry.substr(prefix.size()), std::move(*value));
    }
}

std::optional<SettingValue> BrowserSettingsBackend::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool BrowserSettingsBackend::Set(std::string_view key, SettingValue value, WriteDurability) {
    values_.insert_or_assign(std::string(key), std::move(value));
    unsaved_.emplace(key);
    return Flush(key);
}

bool BrowserSettingsBackend::Delete(std::string_view key) {
    values_.erase(std::string(key));
    unsaved_.emplace(key);
    return Flush(key);
}

bool BrowserSettingsBackend::Flush(std::string_view key) {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        std::string entry = kKeyPrefix + *it;
        auto value = values_.find(*it);
        std::optional<std::string> failure = value == values_.end() ? storage_->Remove(entry)
                                                                    : storage_->Set(entry, EncodeSettingValue(value->second));
        if (failure) {
            Log::Error("Stored settings: the browser did not save \"" + *it + "\" (" + *failure +
                       "); the value holds for this run only and is saved again with the next change.");
            ++it;
        } else {
            it = unsaved_.erase(it);
        }
    }
    return unsaved_.find(key) == unsaved_.end();
}

}  // namespace engine

#pragma once
// The browser game's stored settings: every value is one entry of the page's
// local storage, under "deflect." and the key, as "i:<integer>" or
// "s:<text>", so a reload (or the next visit) finds the player's progress.
//
// Reads come from a copy in memory, loaded when the backend is made, so they
// never fail. An entry under "deflect." that is not in that form is left
// alone in the storage, skipped with a warning, and reads as absent.
//
// A write that the browser refuses (the storage is full, or disabled for the
// page) never throws: it logs an error naming the key and the browser's
// reason, returns false, and the new value stays readable for the rest of the
// run. Every unsaved change is tried again with each later write.
//
// The browser game installs it at start-up:
//   engine::StoredSettings::SetBackend(engine::BrowserSettingsBackend::Open());
//
// Main thread only.

#include <map>
#include <memory>
#include <set>

#include "engine/storage/browser_storage.h"
#include "engine/storage/settings_backend.h"

namespace engine {

class BrowserSettingsBackend : public SettingsBackend {
public:
    static constexpr const char* kKeyPrefix = "deflect.";

    // Loads the values held in `storage`.
    explicit BrowserSettingsBackend(std::unique_ptr<BrowserStorage> storage);

    // Browser build only: over the page's local storage. Where the page has
    // none (node, or storage disabled by the browser), an error says so and
    // an in-memory backend is returned, so the run goes on without saving.
    static std::unique_ptr<SettingsBackend> Open();

    std::optional<SettingValue> Find(std::string_view key) const override;
    // Writes reach the browser's storage at once; the durability does not change that.
    bool Set(std::string_view key, SettingValue value,
             WriteDurability durability = WriteDurability::Synced) override;
    bool Delete(std::string_view key) override;

    // Keys whose latest change is not yet in the storage.
    const std::set<std::string, std::less<>>& Unsaved() const noexcept { return unsaved_; }

private:
    // Writes every unsaved key; returns false when `key` itself stays unsaved.
    bool Flush(std::string_view key);

    std::unique_ptr<BrowserStorage> storage_;
    std::map<std::string, SettingValue, std::less<>> values_;
    std::set<std::string, std::less<>> unsaved_;
};

// The text a value is stored as, and back; nothing for a text of another form.
std::string EncodeSettingValue(const SettingValue& value);
std::optional<SettingValue> DecodeSettingValue(std::string_view text);

}  // namespace engine

#pragma once
// The engine's persistent key-value store of integers and texts, as the game
// sees it: a static facade over the SettingsBackend of the running engine
// (Engine::Current(); without one every call raises NotSupportedError).
//
// The backend is a service of that engine: each engine starts with an empty
// in-memory one, so headless runs and tests work without any set-up; the
// desktop game installs a SqliteSettingsBackend at start-up. The backend is
// closed when the engine is destroyed, after its scenes: a component that
// saves while it is destroyed, even at the game's exit, still reaches it.
//
// Types: a value keeps the type it was written with. Reading a key as the
// other type (GetString of an integer key, GetInt of a text key) returns the
// default given, exactly as for an absent key; HasKey is true for either type.
// Writing a key replaces its value and its type.
//
// Writes: a write is visible to the next read at once. The write functions
// return true once the change is saved by the backend, false when it could
// not be saved; the backend has then logged an error (see the backend's own
// header for what happens to the unsaved value). A write is Synced unless
// asked otherwise (see WriteDurability); deletions are always Synced.
//
// Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/settings_backend.h"

namespace engine {

class StoredSettings {
public:
    // The integer under `key`; `defaultValue` when absent or stored as text.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static bool SetInt(std::string_view key, int value, WriteDurability durability = WriteDurability::Synced);

    // The text under `key`; `defaultValue` when absent or stored as an integer.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool SetString(std::string_view key, std::string_view value,
                          WriteDurability durability = WriteDurability::Synced);

    // True when `key` holds a value of either type.
    static bool HasKey(std::string_view key);
    // Removes `key`; deleting an absent key does nothing and returns true.
    static bool DeleteKey(std::string_view key);

    // Keeps a verified copy of the saved values (see SettingsBackend::KeepLastGood):
    // the game calls it after each finished level.
    static bool KeepLastGood(const LastGoodRule& rule = {});

    // Installs the backend every call goes to from now on and drops the
    // previous one (a file backend closes its file). Null installs a fresh,
    // empty in-memory backend.
    static void SetBackend(std::unique_ptr<SettingsBackend> backend);
    // The installed backend; an in-memory one when none was installed.
    static SettingsBackend& Backend();
};

}  // namespace engine

#pragma once
// Where the stored settings live. StoredSettings forwards every call to one
// installed SettingsBackend; a backend decides how values reach the disk (or
// not). Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A stored value keeps the type it was written with: an integer or a text.
using SettingValue = std::variant<int, std::string>;

// How far a saved write is kept. Synced: on the disk before the write
// returns, so it survives the process being killed and the machine losing
// power. Unsynced: in the file before the write returns, so it survives the
// process being killed; only a machine losing power moments later may lose
// it (the file stays sound and keeps the writes before it). It reaches the
// disk with the next Synced write or the system's own write-back. Made for
// state that is written often and cheap to lose, such as a board being
// built, so that those writes do not wait for the disk on the main thread.
// Backends that do not wait for a disk treat both alike.
enum class WriteDurability { Synced, Unsynced };

// What a last good copy must never lose (see SettingsBackend::KeepLastGood).
struct LastGoodRule {
    // Integer keys that only grow in play (the progress): a copy holding a
    // lower value of any of them than the last good copy does not replace it.
    std::vector<std::string> progressKeys;
    // The player reset the progress on purpose: the lower copy is kept.
    bool progressResetOnPurpose = false;
};

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    // The value stored under `key`, or nothing when the key is absent.
    virtual std::optional<SettingValue> Find(std::string_view key) const = 0;

    // Stores `value` under `key`, replacing any value of either type. Returns
    // true once the value is saved; false when it could not be saved, after
    // the backend has logged why. Either way the next Find sees the new value.
    virtual bool Set(std::string_view key, SettingValue value,
                     WriteDurability durability = WriteDurability::Synced) = 0;

    // Removes `key` (nothing happens when it is absent). Returns true once the
    // removal is saved; false, after logging why, when it could not be. Either
    // way the next Find sees the key as absent.
    virtual bool Delete(std::string_view key) = 0;

    // Keeps a verified copy of what is saved now, to fall back on when the
    // store is found damaged or lost at a later start, unless `rule` forbids
    // it. Returns true when a copy was kept. Backends without a file keep
    // nothing (the default).
    virtual bool KeepLastGood(const LastGoodRule& rule = {}) {
        (void)rule;
        return false;
    }
};

}  // namespace engine

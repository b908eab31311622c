#pragma once
// LocalStorage: the page's local storage (window.localStorage) as a
// BrowserStorage. Browser build only.
//
// A write the browser refuses also tells the page (Module.onStorageProblem
// with the browser's reason), which shows the player that progress is not
// being kept.

#include <optional>
#include <string>

#include "engine/storage/browser_storage.h"

namespace engine {

class LocalStorage : public BrowserStorage {
public:
    // Nothing when the page can read its local storage, else why not (node has
    // none; a browser may block it for the page). Tells the page when a page
    // cannot.
    static std::optional<std::string> Unavailable();
    // Nothing when a probe write is stored, else the browser's reason (the
    // storage is full). What is stored can still be read then.
    static std::optional<std::string> WriteRefused();

    std::vector<std::string> Keys() const override;
    std::optional<std::string> Get(std::string_view key) const override;
    std::optional<std::string> Set(std::string_view key, std::string_view value) override;
    std::optional<std::string> Remove(std::string_view key) override;
};

}  // namespace engine

#pragma once
// LocalStorage: the page's local storage (window.localStorage) as a
// BrowserStorage. Browser build only.

#include <optional>
#include <string>

#include "engine/storage/browser_storage.h"

namespace engine {

class LocalStorage : public BrowserStorage {
public:
    // Nothing when the page can use its local storage, else why not (node has
    // none; a browser may disable it for the page).
    static std::optional<std::string> Unavailable();

    std::vector<std::string> Keys() const override;
    std::optional<std::string> Get(std::string_view key) const override;
    std::optional<std::string> Set(std::string_view key, std::string_view value) override;
    std::optional<std::string> Remove(std::string_view key) override;
};

}  // namespace engine

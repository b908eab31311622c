#pragma once
// Resources: the packaged settings assets under `assets/settings`, by type.

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/assets.h"
#include "engine/data/project.h"

namespace engine {

class Resources {
public:
    static constexpr std::string_view kRoot = "assets/settings";

    // Every settings asset of type T (or derived) under `path` (relative to
    // the resources folder; "" is all of it), in path order. Files are loaded
    // once per engine; a file that fails to load is reported in the error log
    // and skipped.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view path = {}) {
        std::vector<T*> out;
        for (Object* object : LoadAllObjects(path))
            if (auto* typed = dynamic_cast<T*>(object)) out.push_back(typed);
        return out;
    }

    static std::vector<Object*> LoadAllObjects(std::string_view path);
};

}  // namespace engine

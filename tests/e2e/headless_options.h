#pragma once
// The options of a whole-game test: the headless game over its own data
// folder, with the fixed seed that makes every run the same.

#include <filesystem>

#include "app/app_options.h"

namespace e2e {

inline AppOptions HeadlessOptions(const std::filesystem::path& dataDir) {
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.seed = 1;
    return o;
}

}  // namespace e2e

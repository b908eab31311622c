// Started where there is no display, the windowed game says so and how to
// play headless, instead of running a window nobody sees.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/errors.h"
#include "engine/data/project.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

TEST(NoDisplay, TheWindowedGameSaysThereIsNoDisplayAndHowToPlayHeadless) {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    storage_test::TempFolder data;
    AppOptions options;
    options.dataDir = data.Path().string();
    try {
        GameApp app(options);
        FAIL() << "a window was opened";
    } catch (const engine::Error& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("There is no display to open the game's window on"), std::string::npos) << message;
        EXPECT_NE(message.find("./dev run -- --headless --autoplay"), std::string::npos) << message;
    }
}

}  // namespace

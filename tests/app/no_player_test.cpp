// Headless with nobody playing, the game says why it stopped and how to play;
// with a player it stays quiet about it.

#include <gtest/gtest.h>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/data/project.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

TEST(NoPlayer, AHeadlessGameWithoutInputSaysItWaitedForAPlayerAndHowToPlay) {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    struct Case {
        bool autoplay;
        bool warned;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.autoplay ? "autoplay" : "nobody");
        storage_test::TempFolder data;
        AppOptions options;
        options.headless = true;
        options.autoplay = c.autoplay;
        options.dataDir = data.Path().string();
        options.seed = 1;
        options.maxSeconds = 2;
        engine::ScopedLogCapture log;
        GameApp app(options);
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(log->Contains("a headless game has no player, so it waited for one. Add --autoplay"), c.warned);
        EXPECT_EQ(log->Contains("--script FILE"), c.warned);
    }
}

}  // namespace

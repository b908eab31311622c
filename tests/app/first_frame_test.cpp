// The window's start: the splash is on screen before anything is loaded, in
// the colour the first engine frame draws the curtain in, and what is loaded
// after it (the stores above all) is still there before it is used.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"
#include "app/platform_setup.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/gl/gl.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "game/flow/game_root.h"
#include "game/levels/level_builder.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

// The window's pixel at (x, y), read from the picture on screen (the offscreen
// driver's surface is single-buffered: the swap leaves it readable).
Rgba WindowPixel(int x, int y) {
    unsigned char px[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2], px[3]};
}

void ExpectNear(Rgba actual, Rgba expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1) << what;
    EXPECT_NEAR(actual.g, expected.g, 1) << what;
    EXPECT_NEAR(actual.b, expected.b, 1) << what;
}

class FirstFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
    std::uint64_t ticks_ = 1;
};

TEST_F(FirstFrame, TheSplashIsPresentedBeforeAnyEngineFrameInTheCurtainsColourAndTheStoredLevelIsPlayed) {
    // A returning player at level 3: the level is read from the store, which opens after the splash.
    engine::SqliteSettingsBackend(data.Path() / engine::SqliteSettingsBackend::kFileName).Set("Level", 3);
    AppOptions o;
    o.dataDir = data.Path().string();
    o.seed = 1;
    o.size = {270, 480};
    GameApp app(o);

    // Constructed (stores, sound, the content check done): one picture on screen, no engine frame yet.
    ASSERT_NE(app.Window(), nullptr);
    EXPECT_EQ(app.Window()->Presents(), 1);
    EXPECT_EQ(app.EngineFrames(), 0);
    const Rgba splash = WindowPixel(5, 5);
    ExpectNear(splash, {static_cast<int>(kSplashColor[0] * 255 + 0.5f), static_cast<int>(kSplashColor[1] * 255 + 0.5f),
                        static_cast<int>(kSplashColor[2] * 255 + 0.5f), 255},
               "the splash");
    ExpectNear(WindowPixel(135, 240), splash, "the splash is one colour");

    // The first engine frame draws the curtain: away from the name, the same colour as the splash.
    app.SetClock([this] { return ticks_; });
    auto turn = [&] {
        ticks_ += GameApp::kTestClockFrequency / 60;
        app.Frame();
    };
    turn();
    ASSERT_EQ(app.EngineFrames(), 1);
    ExpectNear(WindowPixel(5, 5), splash, "the first engine frame's corner");
    ExpectNear(WindowPixel(264, 474), splash, "the first engine frame's other corner");

    for (int i = 0; i < 120 && !engine::FindObjectOfType<GameRoot>(); ++i) turn();
    for (int i = 0; i < 120; ++i) {
        GameRoot* root = engine::FindObjectOfType<GameRoot>();
        if (root && root->CurrentState() == GameStates::Building) break;
        turn();
    }
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->CurrentState(), GameStates::Building);
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 3);
}

}  // namespace

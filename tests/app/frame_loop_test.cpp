// The window's frame loop on the real SDL platform and GL renderer (offscreen
// driver), driven by a clock of the test's own: it rests once the picture has
// settled, wakes on an event, and pauses while the window is minimised.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/data/project.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/builder.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/ui/ui_root.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

class FrameLoop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void SetUp() override {
        // The second level: no tutorial hand demonstrating in a loop.
        engine::SqliteSettingsBackend(data.Path() / engine::SqliteSettingsBackend::kFileName).Set("Level", 2);
        AppOptions o;
        o.dataDir = data.Path().string();
        o.seed = 1;
        o.size = {270, 480};
        app = std::make_unique<GameApp>(o);
        app->SetClock([this] { return ticks; });
    }
    // One turn of the loop, 1/60 s of the test's clock later.
    void Turn() {
        ticks += GameApp::kTestClockFrequency / 60;
        app->Frame();
    }
    void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
        if (type == SDL_MOUSEMOTION) e.motion.x = 10, e.motion.y = 10;
        SDL_PushEvent(&e);
    }

    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
    std::unique_ptr<GameApp> app;
    std::uint64_t ticks = 1;
};

TEST_F(FrameLoop, ASettledBuildingPhaseRestsUntilAnEventAndAMinimisedWindowPausesTheGame) {
    int turns = 0;
    while (!app->Idle() && turns < 600) Turn(), ++turns;
    ASSERT_TRUE(app->Idle()) << "never settled";
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->CurrentState(), GameStates::Building);
    EXPECT_GT(app->Window()->Presents(), 0);

    // Resting: no frames, no swaps, however long it waits.
    std::int64_t frames = app->EngineFrames(), presents = app->Window()->Presents();
    for (int i = 0; i < 300; ++i) Turn();
    EXPECT_EQ(app->EngineFrames(), frames);
    EXPECT_EQ(app->Window()->Presents(), presents);

    // An event wakes it for a frame, with one refresh's time step, not the time it rested.
    Push(SDL_MOUSEMOTION);
    double before = engine::Time::UnscaledTime();
    Turn();
    EXPECT_EQ(app->EngineFrames(), frames + 1);
    EXPECT_NEAR(engine::Time::UnscaledTime() - before, 1.0 / app->Window()->RefreshRate(), 1e-6);
    for (int i = 0; i < 10; ++i) Turn();
    EXPECT_TRUE(app->Idle());

    // Minimised: paused, whatever else comes; restored: the picture is drawn again.
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    Turn();
    frames = app->EngineFrames();
    presents = app->Window()->Presents();
    Push(SDL_MOUSEMOTION);
    for (int i = 0; i < 60; ++i) Turn();
    EXPECT_TRUE(app->Window()->Paused());
    EXPECT_EQ(app->EngineFrames(), frames);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    Turn();
    EXPECT_FALSE(app->Window()->Paused());
    EXPECT_EQ(app->EngineFrames(), frames + 1);
    EXPECT_EQ(app->Window()->Presents(), presents + 1) << "a restored window gets its picture back";
}

TEST_F(FrameLoop, APressHeldStillInARestingWindowPicksABuiltBlockUpAfterTheLongPressTime) {
    // The mouse, window pixels from the top-left corner.
    auto mouse = [](Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(at.x), y = 480 - static_cast<int>(at.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
        }
        SDL_PushEvent(&e);
    };
    int turns = 0;
    while (!app->Idle() && turns < 600) Turn(), ++turns;
    ASSERT_TRUE(app->Idle()) << "never settled";

    // One block built by hand: pressed on its panel entry, dragged to its cell, let go.
    const UI::BuildItem* own = nullptr;  // an entry whose block has a cell of its own
    for (const auto& item : UIRoot::Instance().BuildPanel()->Items())
        if (!own && item->BlockTemplate()->PreferredSnapPoint()) own = item.Get();
    ASSERT_NE(own, nullptr);
    const UI::BuildItem& entry = *own;
    Core::SnapPoint& point = *entry.BlockTemplate()->PreferredSnapPoint();
    const glm::vec2 from = static_cast<const engine::RectTransform&>(entry.GetTransform()).ScreenRect().Center();
    const glm::vec2 to(engine::Camera::Main()->WorldToScreenPoint(point.GetTransform().Position()));
    mouse(SDL_MOUSEBUTTONDOWN, from);
    Turn();
    for (int i = 1; i <= 6; ++i) mouse(SDL_MOUSEMOTION, from + (to - from) * (i / 6.0f)), Turn();
    mouse(SDL_MOUSEBUTTONUP, to);
    Turn();
    ASSERT_FALSE(point.IsFree());
    auto* builder = engine::FindObjectOfType<Core::Builder>();
    turns = 0;
    while (!app->Idle() && turns < 600) Turn(), ++turns;
    ASSERT_TRUE(app->Idle()) << "never settled after the drop";

    // Pressed on the block and held still: no event comes after the press.
    mouse(SDL_MOUSEBUTTONDOWN, to);
    for (int i = 0; i < 45 && !builder->Target(); ++i) Turn();  // 0.75 s
    EXPECT_TRUE(builder->Target()) << "the held press picked the block up";
    Turn();
    EXPECT_TRUE(point.IsFree()) << "its cell is free from the next frame";
    mouse(SDL_MOUSEBUTTONUP, to);
    Turn();
}

}  // namespace

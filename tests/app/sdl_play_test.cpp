// The first level played through SDL itself: touches pushed onto SDL's event
// queue (SDL_PushEvent) reach the game through the real SDL platform, drawn
// offscreen by the GL renderer. Frames run at the fixed frame time of the
// screenshot path, so the play is the same on every machine.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/input/input.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/building/build_item.h"
#include "game/ui/slide_in.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/levels/player_data.h"
#include "game/ui/result_screen.h"
#include "game/ui/ui_root.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

// A small phone-shaped window keeps software rendering quick.
constexpr glm::ivec2 kScreen{360, 640};

// A finger on the SDL window: every touch is an SDL event pushed onto SDL's queue.
class SdlFinger {
public:
    explicit SdlFinger(GameApp& app) : app_(app) {}

    void Drag(glm::vec2 from, glm::vec2 to, int holdFrames = 1) {
        Push(SDL_FINGERDOWN, from);
        Frames(holdFrames);
        for (int i = 1; i <= 6; ++i) {
            Push(SDL_FINGERMOTION, from + (to - from) * (static_cast<float>(i) / 6.0f));
            Frames(1);
        }
        Push(SDL_FINGERUP, to);
        Frames(3);
        ++finger_;
    }
    void Tap(glm::vec2 at) { Drag(at, at); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_.Frame();
    }
    bool WaitFor(GameStates state, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {
            if (GameRoot* root = engine::FindObjectOfType<GameRoot>();
                root && root->CurrentState() == state && !UI::SlideIn::AnyMoving())
                return true;
            app_.Frame();
        }
        return false;
    }

    // Finger ids beyond 32 bits, as some devices hand out.
    std::int64_t FingerId() const { return (std::int64_t{1} << 40) + finger_; }

private:
    // Screen pixels from the bottom-left corner to SDL's 0..1 touch space (top-left origin).
    void Push(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = FingerId();
        e.tfinger.x = at.x / kScreen.x;
        e.tfinger.y = 1.0f - at.y / kScreen.y;
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    GameApp& app_;
    std::int64_t finger_ = 0;
};

glm::vec2 Centre(const engine::Component& ui) {
    return static_cast<const engine::RectTransform&>(ui.GetTransform()).ScreenRect().Center();
}
glm::vec2 OnScreen(const Core::SnapPoint& point) {
    return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(point.GetTransform().Position()));
}

class SdlPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    AppOptions Options() {
        AppOptions o;
        // The screenshot path: a hidden window and fixed frames; the picture itself is never due.
        o.screenshotFile = (data.Path() / "never.png").string();
        o.frames = 1000000;
        o.size = kScreen;
        o.dataDir = data.Path().string();
        o.seed = 1;
        return o;
    }
    storage_test::TempFolder data;
};

TEST_F(SdlPlay, TouchesThroughSdlWinTheFirstLevelAndItsResultScreenStartsTheSecond) {
    GameApp app(Options());
    ASSERT_NE(app.Window(), nullptr);
    SdlFinger finger(app);
    ASSERT_TRUE(finger.WaitFor(GameStates::Building));
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1);
    finger.Frames(2);  // the panel lays its entries out

    // Each panel entry pressed, dragged to its block's own cell and let go.
    auto* panel = engine::FindObjectOfType<UI::BuildPanel>();
    ASSERT_NE(panel, nullptr);
    std::vector<std::pair<glm::vec2, engine::Ref<Core::SnapPoint>>> moves;
    for (const auto& entry : panel->Items()) moves.emplace_back(Centre(*entry), entry->BlockTemplate()->PreferredSnapPoint());
    ASSERT_EQ(moves.size(), 2u);
    for (auto& [from, snap] : moves) {
        ASSERT_TRUE(snap);
        finger.Drag(from, OnScreen(*snap));
        EXPECT_FALSE(snap->GetGameObject().ActiveSelf()) << "built on";
    }
    EXPECT_TRUE(engine::Input::IsMobile()) << "only touches came: a touch device";
    // The slider: pressed, pulled down a third of its length, let go.
    ASSERT_TRUE(finger.WaitFor(GameStates::PowerSelect, 30));
    auto* slider = engine::FindObjectOfType<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    engine::Rect bar = static_cast<const engine::RectTransform&>(slider->GetTransform()).ScreenRect();
    glm::vec2 top(bar.Center().x, bar.y + bar.height * 0.95f);
    finger.Drag(top, top - glm::vec2(0, bar.height * 0.3f), 2);
    EXPECT_GT(slider->Value(), 0.2f);

    ASSERT_TRUE(finger.WaitFor(GameStates::Finish));
    auto& screen = UIRoot::Instance().ResultScreen();
    ASSERT_TRUE(screen && screen->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(screen->CurrentData() && screen->CurrentData()->IsWin);
    auto* header = screen->GetTransform().Find("Header")->GetGameObject().GetComponent<engine::Text>();
    EXPECT_EQ(header->GetText(), "LEVEL COMPLETE");
    finger.Frames(40);  // the screen comes in over 0.6 s
    // The drawn button: its green where the result screen's continue button stands.
    auto* button = screen->GetGameObject().GetComponentInChildren<engine::Button>();
    glm::ivec2 size;
    std::vector<std::uint8_t> rgba = app.Renderer()->ReadFrame(size);
    ASSERT_EQ(size, kScreen);
    engine::Rect area = static_cast<const engine::RectTransform&>(button->GetTransform()).ScreenRect();
    glm::ivec2 probe(static_cast<int>(area.x + area.width * 0.05f), static_cast<int>(area.Center().y));
    std::size_t i = (static_cast<std::size_t>(probe.y) * kScreen.x + probe.x) * 4;
    EXPECT_GT(rgba[i + 1], 100);
    EXPECT_GT(rgba[i + 1], rgba[i] + 60);
    EXPECT_GT(rgba[i + 1], rgba[i + 2] + 40);

    finger.Tap(Centre(*button));
    ASSERT_TRUE(finger.WaitFor(GameStates::Building));
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 2);
    finger.Frames(2);
    bool labelled = false;
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) labelled |= text->GetText() == "LEVEL 2";
    EXPECT_TRUE(labelled) << "the level badge shows the second level";
}

}  // namespace

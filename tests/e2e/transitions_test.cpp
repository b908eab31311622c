// Every change of screen moves instead of cutting, frame by frame: the splash
// with the game's name lifts off the first level, the result screen fades
// into the next level (whose build panel comes in from the edge), and the
// settings panel slides in and out. Each takes several frames and ends in
// the screen it leads to.

#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/data/project.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/flow/game_root.h"
#include "game/levels/level_builder.h"
#include "game/ui/result_screen.h"
#include "game/ui/screen_curtain.h"
#include "game/ui/settings_panel.h"
#include "game/ui/slide_in.h"
#include "game/ui/ui_root.h"
#include "tests/e2e/finger.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using e2e::Finger;

class Transitions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }

    void Make(glm::ivec2 size = {1080, 1920}) {
        finger.reset();
        app.reset();
        AppOptions o;
        o.headless = true;
        o.dataDir = data.Path().string();
        o.seed = 1;
        o.size = size;
        app = std::make_unique<GameApp>(o);
        finger = std::make_unique<Finger>(*app);
    }
    // Every entry dragged onto its own cell, the slider pulled: level 1 won.
    void WinTheLevel() {
        for (const auto& entry : UIRoot::Instance().BuildPanel()->Items())
            if (entry && entry->BlockTemplate()->PreferredSnapPoint())
                finger->Drag(Finger::OnScreen(*entry), Finger::OnScreen(*entry->BlockTemplate()->PreferredSnapPoint()));
        ASSERT_TRUE(finger->WaitFor(GameStates::PowerSelect, 30));
        const glm::vec2 slider = Finger::OnScreen(*engine::FindObjectOfType<engine::Slider>());
        finger->Drag(slider, slider + glm::vec2(1, 0));
        ASSERT_TRUE(finger->WaitFor(GameStates::Finish));
        for (int i = 0; i < 40; ++i) app->Frame();  // the result screen has come in
        ASSERT_TRUE(UIRoot::Instance().ResultScreen()->CurrentData()->IsWin);
    }

    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Finger> finger;
};

TEST_F(Transitions, TheFirstFrameShowsTheGamesNameWhichThenLiftsOffTheFirstLevel) {
    Make();
    app->Frame();
    UI::ScreenCurtain* curtain = UI::ScreenCurtain::Current();
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->Opacity(), 1.0f) << "the first frame is the splash, not a black screen";
    auto* name = curtain->GetTransform().Find("Title");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetGameObject().GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);

    int closed = 0, lifting = 0;
    float last = 1.0f;
    for (int i = 0; i < 180 && curtain->IsCovering(); ++i) {
        app->Frame();
        const float opacity = curtain->Opacity();
        EXPECT_LE(opacity, last) << "frame " << i;
        if (opacity < 1.0f && last == 1.0f) {
            // The first frame in which the panel is seen shows every entry in its place.
            const auto& entries = UIRoot::Instance().BuildPanel()->Items();
            ASSERT_GE(entries.size(), 2u);
            for (std::size_t a = 0; a < entries.size(); ++a)
                for (std::size_t b = a + 1; b < entries.size(); ++b)
                    EXPECT_GT(glm::distance(Finger::OnScreen(*entries[a]), Finger::OnScreen(*entries[b])), 100.0f)
                        << "entries " << a << " and " << b << " stand on each other";
        }
        last = opacity;
        (opacity >= 1.0f ? closed : lifting) += opacity > 0.0f ? 1 : 0;
    }
    EXPECT_GE(closed, 20) << "the name stands a moment";
    EXPECT_GE(lifting, 10) << "and fades";
    EXPECT_FALSE(curtain->IsCovering());
    EXPECT_EQ(curtain->Opacity(), 0.0f);
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameStates::Building);
}

TEST_F(Transitions, TheResultScreenFadesIntoTheNextLevelWhosePanelComesInFromTheEdge) {
    Make();
    ASSERT_TRUE(finger->WaitFor(GameStates::Building));
    ASSERT_NO_FATAL_FAILURE(WinTheLevel());
    UI::ScreenCurtain* curtain = UI::ScreenCurtain::Current();
    ASSERT_NE(curtain, nullptr);
    ASSERT_FALSE(curtain->IsCovering());
    const engine::Ref<GameRoot> played = engine::FindObjectOfType<GameRoot>();
    const glm::vec2 next = Finger::OnScreen(*UIRoot::Instance().ResultScreen()->GetGameObject().GetComponentInChildren<engine::Button>());
    finger->Tap(next);
    finger->Tap(next);  // a second press while it closes loads nothing more

    // Closing: the result screen stays until the curtain covers it.
    int closing = 0;
    float last = 0.0f;
    for (int i = 0; i < 120 && played; ++i) {
        const float opacity = curtain->Opacity();
        EXPECT_GE(opacity, last) << "frame " << i;
        last = opacity;
        closing += opacity < 1.0f ? 1 : 0;
        app->Frame();
    }
    ASSERT_FALSE(played) << "the next level never loaded";
    EXPECT_GE(closing, 8) << "the result screen fades out over several frames";
    EXPECT_EQ(last, 1.0f) << "and is covered before it goes";

    // Lifting off the next level, whose panel slides in meanwhile.
    int lifting = 0, sliding = 0;
    for (int i = 0; i < 120 && (curtain->IsCovering() || UI::SlideIn::AnyMoving()); ++i) {
        app->Frame();
        lifting += curtain->Opacity() > 0.0f && curtain->Opacity() < 1.0f ? 1 : 0;
        sliding += UI::SlideIn::AnyMoving() ? 1 : 0;
    }
    EXPECT_FALSE(curtain->IsCovering());
    EXPECT_GE(lifting, 10) << "the next level fades in";
    EXPECT_GE(sliding, 8) << "its panel slides in";
    ASSERT_EQ(GameRoot::Instance().CurrentState(), GameStates::Building);
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 2);
    int starts = 0;
    for (const std::string& line : log->Lines(engine::LogLevel::Info))
        starts += line.find("SendEvent: level_start level_number: 2;") != std::string::npos ? 1 : 0;
    EXPECT_EQ(starts, 1) << "one press, one next level";
    // The panel at rest: its entries on the screen, inside the panel.
    const auto& panel = *UIRoot::Instance().BuildPanel();
    const engine::Rect plate = static_cast<const engine::RectTransform&>(panel.GetTransform()).ScreenRect();
    EXPECT_GE(plate.y, 0.0f);
    for (const auto& entry : panel.Items()) {
        const glm::vec2 at = Finger::OnScreen(*entry);
        EXPECT_TRUE(at.y > plate.y && at.y < plate.y + plate.height) << "an entry left outside its panel";
    }
}

// Upright and turned: the card rises into the place its layout gives it and
// sinks away again, with the backdrop fading; touches follow the panel at once.
TEST_F(Transitions, TheSettingsPanelSlidesInAndOutInEitherOrientation) {
    for (const glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Make(size);
        ASSERT_TRUE(finger->WaitFor(GameStates::Building));
        auto* settings = engine::FindObjectOfType<UI::SettingsPanel>();
        ASSERT_NE(settings, nullptr);
        auto& card = *engine::RectTransform::Of(settings->GetTransform().Find("Panel/Card"));
        auto& group = *settings->GetTransform().Find("Panel")->GetGameObject().GetComponent<engine::CanvasGroup>();
        const glm::vec2 rest = card.AnchoredPosition();
        const glm::vec2 gear = Finger::OnScreen(*settings->GetTransform().Find("Gear Button")->GetGameObject().GetComponent<engine::Button>());

        for (const bool opening : {true, false}) {
            SCOPED_TRACE(opening ? "opening" : "closing");
            if (opening) {
                finger->Tap(gear);
            } else {
                finger->Tap(Finger::OnScreen(*settings->GetTransform().Find("Panel/Card/Close Button")->GetGameObject().GetComponent<engine::Button>()));
            }
            EXPECT_EQ(settings->IsOpen(), opening);
            EXPECT_EQ(group.BlocksRaycasts(), opening) << "touches follow at once";
            int moving = 0;
            float alpha = group.Alpha(), height = card.AnchoredPosition().y;
            for (int i = 0; i < 60 && settings->IsMoving(); ++i, ++moving) {
                app->Frame();
                EXPECT_TRUE(opening ? group.Alpha() >= alpha : group.Alpha() <= alpha) << "frame " << i;
                if (group.Alpha() > 0.0f)  // shut, the card goes back to its place unseen
                    EXPECT_TRUE(opening ? card.AnchoredPosition().y >= height : card.AnchoredPosition().y <= height)
                        << "frame " << i;
                EXPECT_LE(card.AnchoredPosition().y, rest.y + 0.01f) << "never past its place";
                alpha = group.Alpha(), height = card.AnchoredPosition().y;
            }
            EXPECT_GE(moving, 8) << "it takes several frames";
            EXPECT_EQ(group.Alpha(), opening ? 1.0f : 0.0f);
            EXPECT_EQ(card.AnchoredPosition(), rest) << "it ends in its place";
        }
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>

#include "engine/data/assets.h"
#include "engine/data/instantiate.h"
#include "engine/data/project.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/ui/game_ui_types.h"
#include "game/ui/result_screen.h"
#include "tests/engine/ui/ui_world.h"
#include "tests/game/ui/editor_fields.h"

namespace {

using gametest::Ref;
using uitest::Placement;

// A hidden result screen with a header label, an icon and a 200 x 100
// continue button whose lower-left corner is at (440, 300).
class ResultScreenTest : public ::testing::Test {
protected:
    ResultScreenTest() {
        auto& root = ui.Make("Result Screen", Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        root.GetGameObject().SetActive(false);
        label = &ui.Make("Header", {}, &root).GetGameObject().AddComponent<engine::Text>();
        icon = &ui.Make("Icon", {}, &root).GetGameObject().AddComponent<engine::Image>();
        auto& buttonRect = ui.Make("Next", Placement{{0, 0}, {0, 0}, {0, 0}, {440, 300}, {200, 100}}, &root);
        buttonRect.GetGameObject().AddComponent<engine::Image>();
        auto& button = buttonRect.GetGameObject().AddComponent<engine::Button>();
        screen = &root.GetGameObject().AddComponent<UI::ResultScreen>();
        gametest::SetEditorFields(*screen, {{"winHeader", "LEVEL COMPLETE"},
                                            {"loseHeader", "TRY AGAIN"},
                                            {"winIcon", Ref(*winIcon)},
                                            {"loseIcon", Ref(*loseIcon)},
                                            {"headerLabel", Ref(*label)},
                                            {"smileIcon", Ref(*icon)},
                                            {"nextButton", Ref(button)}});
    }

    void TapNext() {
        ui.world.Platform().PointerDown({540, 350});
        ui.world.Step();
        ui.world.Platform().PointerUp({540, 350});
        ui.world.Step();
    }

    uitest::UiWorld ui;
    std::unique_ptr<engine::Sprite> winIcon = std::make_unique<engine::Sprite>("win", nullptr);
    std::unique_ptr<engine::Sprite> loseIcon = std::make_unique<engine::Sprite>("lose", nullptr);
    engine::Text* label = nullptr;
    engine::Image* icon = nullptr;
    UI::ResultScreen* screen = nullptr;
};

TEST_F(ResultScreenTest, ShowPresentsTheOutcomeAndALaterShowReplacesIt) {
    screen->Show({false, nullptr});
    EXPECT_TRUE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(label->GetText(), "TRY AGAIN");
    EXPECT_EQ(icon->GetSprite().Get(), loseIcon.get());

    screen->Show({true, nullptr});
    EXPECT_EQ(label->GetText(), "LEVEL COMPLETE");
    EXPECT_EQ(icon->GetSprite().Get(), winIcon.get());
    ASSERT_TRUE(screen->CurrentData());
    EXPECT_TRUE(screen->CurrentData()->IsWin);

    screen->Hide();
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->CurrentData());
}

TEST_F(ResultScreenTest, ContinueCallsTheCurrentCallbackOncePerClickAndKeepsTheScreen) {
    screen->OnNextButtonClick();  // before any Show: nothing to call

    screen->Show({true, nullptr});
    TapNext();  // an empty callback: nothing happens

    int restarts = 0, others = 0;
    screen->Show({true, [&] { ++others; }});
    screen->Show({false, [&] { ++restarts; }});
    TapNext();
    TapNext();
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(screen->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ui.world.Log().Lines(engine::LogLevel::Error).empty());
}

TEST(ShippedResultScreen, StartsHiddenShowsItsHeadersAndItsButtonContinues) {
    RegisterGameUiTypes();
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    uitest::UiWorld ui;
    auto& screen = engine::Instantiate(
        *engine::Assets::LoadPrefab("assets/prefabs/ui/result_screen.prefab").GetComponent<UI::ResultScreen>(),
        &ui.CanvasRect());
    EXPECT_FALSE(screen.GetGameObject().ActiveSelf());
    int restarts = 0;
    auto text = [&](const char* path) {
        return screen.GetTransform().Find(path)->GetGameObject().GetComponent<engine::Text>()->GetText();
    };
    // A loss says so on its button, and why; a win keeps CONTINUE and gives no reason.
    const struct {
        UI::LoseReason reason;
        const char* says;
    } losses[] = {{UI::LoseReason::Hole, "the ball fell into a hole"},
                  {UI::LoseReason::ExitLimit, "the ball left too many blocks"},
                  {UI::LoseReason::LeftBoard, "the ball left the board"},
                  {UI::LoseReason::Stalled, "the ball left the board"}};
    for (const auto& loss : losses) {
        screen.Show({false, [&] { ++restarts; }, loss.reason});
        EXPECT_EQ(text("Header"), "LEVEL FAILED");
        EXPECT_EQ(text("Next Button/Label"), "TRY AGAIN");
        EXPECT_EQ(text("Reason"), loss.says);
    }
    screen.Show({true, [&] { ++restarts; }});
    EXPECT_EQ(text("Header"), "LEVEL COMPLETE");
    EXPECT_EQ(text("Next Button/Label"), "CONTINUE");
    EXPECT_EQ(text("Reason"), "");

    ui.world.Step();  // laid out
    auto& button = static_cast<engine::RectTransform&>(*screen.GetTransform().Find("Next Button"));
    const glm::vec2 centre = button.ScreenRect().Center();
    ui.world.Platform().PointerDown(centre);
    ui.world.Step();
    ui.world.Platform().PointerUp(centre);
    ui.world.Step();
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(ui.world.Log().Lines(engine::LogLevel::Error).empty());
}

}  // namespace

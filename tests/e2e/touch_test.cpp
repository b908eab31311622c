// Touch on the board in the real main scene: the block in hand stays under
// the finger over the whole board, sits on the free cell a drop would build
// on, and a drop anywhere else flies a copy back to the panel and fades.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string_view>

#include <glm/geometric.hpp>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/core/time.h"
#include "engine/data/project.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/builder_tutorial.h"
#include "game/building/builder.h"
#include "game/building/hand_view.h"
#include "game/levels/level_builder.h"
#include "game/levels/level_data.h"
#include "game/levels/player_data.h"
#include "game/ui/exit_counter.h"
#include "game/ui/share_button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ball/ball.h"
#include "game/building/hold_demo.h"
#include "game/building/hold_hint.h"
#include "game/building/reset_button.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/ui/settings_panel.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/ui_root.h"
#include "tests/e2e/finger.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using e2e::Finger;

class Touch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }

    void Start(GameStates until = GameStates::Building, int level = 0, bool settled = true) {
        app.reset();
        if (level > 0) engine::SqliteSettingsBackend(data.Path() / engine::SqliteSettingsBackend::kFileName).Set("Level", level);
        AppOptions o;
        o.headless = true;
        o.dataDir = data.Path().string();
        o.seed = 1;
        app = std::make_unique<GameApp>(o);
        finger = std::make_unique<Finger>(*app);
        ASSERT_TRUE(finger->WaitFor(until, 1200, settled));
        app->Frame();
        builder = engine::FindObjectOfType<Core::Builder>();
        view = engine::FindObjectOfType<Core::HandView>();
        ASSERT_TRUE(builder && view);
    }
    engine::HeadlessPlatform& Screen() { return *app->Headless(); }
    glm::vec2 Entry(int i) { return Finger::OnScreen(*UIRoot::Instance().BuildPanel()->Items()[i]); }
    Core::SnapPoint& Point(int i) { return *GameRoot::Instance().SnapPoints()[i]; }
    // The screen point of a world point on the ground.
    static glm::vec2 Ground(const glm::vec3& world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }
    // Drags entry `i` onto the cell its block came from; returns the built block.
    Core::BuildableItem* BuildOwn(int i) {
        auto& entry = *UIRoot::Instance().BuildPanel()->Items()[i];
        Core::SnapPoint& point = *entry.BlockTemplate()->PreferredSnapPoint();
        finger->Drag(Finger::OnScreen(entry), Finger::OnScreen(point));
        for (auto* item : engine::FindObjectsOfType<Core::BuildableItem>())
            if (item->BuiltPoint().Get() == &point) return item;
        return nullptr;
    }
    // Where the block in hand is drawn, on screen.
    glm::vec2 HeldOnScreen() { return Ground(builder->Target()->GetTransform().Position()); }
    int OneShotsOf(std::string_view clip) {
        int n = 0;
        for (const auto& r : engine::AudioSystem::Current().Recorder()->Records())
            if (r.call == engine::AudioCall::PlayOneShot && r.clip.find(clip) != std::string_view::npos) ++n;
        return n;
    }
    // True when the Builder's ray through `screenPoint` meets the layer "Input".
    static bool OnInputLayer(glm::vec2 screenPoint) {
        const engine::Ray ray = engine::Camera::Main()->ScreenPointToRay(screenPoint);
        engine::RaycastHit hit;
        return engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::kInfinity,
                                        engine::LayerMask::GetMask({"Input"}));
    }
    static int LooseClones() {
        int n = 0;
        for (auto* item : engine::FindObjectsOfType<Core::BuildableItem>())
            if (item->Original() && item->Original().Get() != item && !item->BuiltPoint() &&
                !item->GetGameObject().IsDestroyPending())
                ++n;
        return n;
    }

    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Finger> finger;
    engine::Ref<Core::Builder> builder;
    engine::Ref<Core::HandView> view;
};

TEST_F(Touch, TheBlockInHandStaysUnderTheFingerOverCreamCellsAndAMissFliesBackAndFades) {
    Start();
    // Level 1: two free cells side by side with a cream cell between them; the
    // cream row below them leads back towards the panel.
    const glm::vec3 a = Point(0).BlockPosition(), b = Point(1).BlockPosition();
    const glm::vec3 middle = (a + b) * 0.5f;
    const glm::vec3 below = middle + glm::vec3(0, 0, -5);
    const glm::vec2 path[] = {Ground(below + glm::vec3(-2, 0, -3)), Ground(below), Ground(below + glm::vec3(1.5f, 0, 1)),
                              Ground(middle), Ground(middle + glm::vec3(-1, 0, 1.5f))};

    Screen().PointerDown(Entry(0));
    app->Frame();
    ASSERT_TRUE(builder->Target());
    for (glm::vec2 at : path) {
        for (int step = 1; step <= 6; ++step) {
            Screen().PointerMove(at);
            app->Frame();
            ASSERT_TRUE(builder->Target());
            if (step < 2) continue;  // the move lands in the frame after it is made
            EXPECT_FALSE(builder->Candidate()) << "no free cell lies under " << at.x << "," << at.y;
            EXPECT_TRUE(OnInputLayer(at)) << "the catch surface lies under " << at.x << "," << at.y;
            EXPECT_LT(glm::distance(HeldOnScreen(), at), 3.0f) << "drawn away from the finger at " << at.x << "," << at.y;
        }
    }

    const int missesBefore = OneShotsOf("miss");
    Screen().PointerUp(path[4]);
    app->Frame();
    EXPECT_FALSE(builder->Target());
    EXPECT_EQ(LooseClones(), 0) << "the clone let go over the catch surface is destroyed";
    EXPECT_TRUE(Point(0).IsFree() && Point(1).IsFree()) << "nothing is built by a miss";
    ASSERT_TRUE(view->FlyingBack());
    EXPECT_EQ(OneShotsOf("miss"), missesBefore + 1);
    const glm::vec3 startedAt = view->FlyingBack()->GetTransform().Position();
    for (int i = 0; i < 5; ++i) app->Frame();
    ASSERT_TRUE(view->FlyingBack());
    glm::vec3 target;
    ASSERT_TRUE(view->FlyBackTarget(*UIRoot::Instance().BuildPanel()->Items()[0]->BlockTemplate(), target));
    EXPECT_LT(glm::distance(view->FlyingBack()->GetTransform().Position(), target), glm::distance(startedAt, target))
        << "the copy heads for its panel entry";
    for (int i = 0; i < 30; ++i) app->Frame();
    EXPECT_FALSE(view->FlyingBack()) << "the copy is gone once it has faded";
}

TEST_F(Touch, OverAFreeCellTheBlockSitsOnItAndItsMarkerLightsUpUntilTheDrop) {
    Start();
    Core::SnapPoint& point = Point(1);
    Screen().PointerDown(Entry(0));
    app->Frame();
    Screen().PointerMove(Finger::OnScreen(point));
    app->Frame();
    app->Frame();
    ASSERT_EQ(builder->Candidate().Get(), &point);
    EXPECT_EQ(view->Highlighted().Get(), &point);
    const glm::vec3 held = builder->Target()->GetTransform().Position();
    EXPECT_FLOAT_EQ(held.y, 0.0f) << "it sits on the cell, not lifted";

    const int dropsBefore = OneShotsOf("drop");
    Screen().PointerUp(Finger::OnScreen(point));
    app->Frame();
    EXPECT_FALSE(point.IsFree());
    EXPECT_FALSE(view->Highlighted());
    EXPECT_EQ(OneShotsOf("drop"), dropsBefore + 1);
    EXPECT_FALSE(view->FlyingBack());
}

TEST_F(Touch, WhileTheSettingsPanelIsOpenALongPressOnABuiltBlockBehindItPicksNothingUp) {
    Start();
    Core::BuildableItem* built = BuildOwn(0);
    ASSERT_NE(built, nullptr);
    engine::Ref<Core::BuildableItem> block(built);
    const glm::vec2 at = Finger::OnScreen(*block->BuiltPoint());
    auto* settings = engine::FindObjectOfType<UI::SettingsPanel>();
    finger->Tap(Finger::OnScreen(*settings->GetTransform().Find("Gear Button")->GetGameObject().GetComponent<engine::Button>()));
    ASSERT_TRUE(settings->IsOpen());

    Screen().PointerDown(at);
    for (int i = 0; i < 60; ++i) {  // a second: well past the long press
        app->Frame();
        ASSERT_FALSE(builder->Target()) << "frame " << i;
    }
    Screen().PointerUp(at);
    for (int i = 0; i < 5; ++i) app->Frame();
    ASSERT_TRUE(block) << "the block behind the panel is still there";
    EXPECT_TRUE(block->BuiltPoint());
    EXPECT_TRUE(settings->IsOpen());

    // Closed again, the same long press picks it up.
    settings->Close();
    app->Frame();
    Screen().PointerDown(at);
    for (int i = 0; i < 60 && !builder->Target(); ++i) app->Frame();
    EXPECT_TRUE(builder->Target());
    Screen().PointerUp(at);
    app->Frame();
}

TEST_F(Touch, OnTheFirstLevelTheTutorialHandNeverShowsOnceBuildingIsOverEvenOnARestoredBoard) {
    // A board built and left unfinished: the next start restores it full,
    // and the game goes on to the power slider before the hand's delay is up.
    Start();
    ASSERT_NE(BuildOwn(0), nullptr);
    ASSERT_NE(BuildOwn(1), nullptr);
    Start(GameStates::PowerSelect, 0, false);
    ASSERT_LT(engine::Time::CurrentTime(), 0.4) << "the restored board is full before the hand's delay is up";
    auto& tutorial = *engine::FindObjectOfType<BuilderTutorial>();
    auto& hand = *tutorial.GetGameObject().GetComponent<engine::CanvasGroup>();
    for (int i = 0; i < 180; ++i) {  // three seconds: the delay and more than one loop of the hand
        app->Frame();
        ASSERT_EQ(hand.Alpha(), 0.0f) << "frame " << i;
        ASSERT_FALSE(tutorial.Demonstration().IsActive()) << "frame " << i;
    }
}

TEST_F(Touch, TheResetButtonTakesEveryBuiltBlockOffAndEachFliesBack) {
    Start();
    auto reset = [] { return engine::FindObjectOfType<Core::ResetButton>(); };
    ASSERT_NE(reset(), nullptr);
    EXPECT_FALSE(reset()->IsShown()) << "nothing to take off yet";
    ASSERT_NE(BuildOwn(0), nullptr);
    app->Frame();
    ASSERT_TRUE(reset()->IsShown());
    finger->Tap(Finger::OnScreen(*reset()));
    EXPECT_TRUE(view->FlyingBack()) << "the block flies back to its entry";
    app->Frame();
    EXPECT_TRUE(Point(0).IsFree() && Point(1).IsFree()) << "its cell is free again";
    int built = 0;
    for (auto* item : engine::FindObjectsOfType<Core::BuildableItem>()) built += item->BuiltPoint() ? 1 : 0;
    EXPECT_EQ(built, 0);
    app->Frame();
    EXPECT_FALSE(reset()->IsShown()) << "nothing left to take off";
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameStates::Building);
}

TEST_F(Touch, TheFirstTapOnABuiltBlockSaysToHoldItAndALongPressOrAFreeCellDoesNot) {
    Core::HoldHint::ForgetTaught();
    Start();
    auto* hint = engine::FindObjectOfType<Core::HoldHint>();
    ASSERT_NE(hint, nullptr);
    Core::BuildableItem* built = BuildOwn(0);
    ASSERT_NE(built, nullptr);
    const glm::vec2 block = Finger::OnScreen(*built->BuiltPoint());

    finger->Tap(Finger::OnScreen(Point(1)));  // a free cell
    EXPECT_FALSE(hint->IsShowing());
    // A long press picks the block up and says nothing; let go, it goes back.
    Screen().PointerDown(block);
    for (int i = 0; i < 50; ++i) app->Frame();
    ASSERT_TRUE(builder->Target());
    Screen().PointerUp(block);
    for (int i = 0; i < 3; ++i) app->Frame();
    EXPECT_FALSE(hint->IsShowing());

    finger->Tap(block);
    EXPECT_TRUE(hint->IsShowing()) << "a quick tap on the block";
    EXPECT_FALSE(builder->Target());
    for (int i = 0; i < 120; ++i) app->Frame();
    EXPECT_FALSE(hint->IsShowing()) << "it goes after a moment";
    finger->Tap(block);
    EXPECT_FALSE(hint->IsShowing()) << "once a run";
}

TEST_F(Touch, AWonPlayCountsItsExitsDownAndTheShareButtonCopiesItsReplayCode) {
    Start();
    auto* counter = engine::FindObjectOfType<UI::ExitCounter>();
    ASSERT_NE(counter, nullptr);
    const int limit = LevelBuilder::CurrentLevelData()->Height;
    EXPECT_EQ(counter->Shown(), limit) << "the whole limit before the roll";
    ASSERT_NE(BuildOwn(0), nullptr);
    ASSERT_NE(BuildOwn(1), nullptr);
    ASSERT_TRUE(finger->WaitFor(GameStates::PowerSelect, 30));
    const glm::vec2 slider = Finger::OnScreen(*engine::FindObjectOfType<engine::Slider>());
    finger->Drag(slider, slider + glm::vec2(1, 0));
    ASSERT_TRUE(finger->WaitFor(GameStates::Finish));
    app->Frame();
    const int left = GameRoot::Instance().Ball()->BlocksLeft();
    ASSERT_GT(left, 0);
    EXPECT_EQ(counter->Shown(), limit - left) << "counted down during the roll";

    auto* share = engine::FindObjectOfType<UI::ShareButton>();
    ASSERT_NE(share, nullptr);
    const std::string code = GameRoot::Instance().ReplayCode();
    ASSERT_FALSE(code.empty()) << "a win has a replay code";
    for (int i = 0; i < 40; ++i) app->Frame();  // the screen has come in
    finger->Tap(Finger::OnScreen(*share));
    EXPECT_EQ(Screen().ClipboardText(), code);
    const auto* label = share->GetTransform().Find("Label")->GetGameObject().GetComponent<engine::Text>();
    EXPECT_EQ(label->GetText(), "Copied");
}

// After the first level, the first drop that leaves another cell free brings
// the hand once: it presses the block just built, holds, carries the press to
// the free cell, lets go and goes away; it is stored and never comes again.
TEST_F(Touch, TheHandShowsAHoldAndMoveOnceAfterAFirstDropOnALevelWithCellsToSpare) {
    Start(GameStates::Building, 4);
    ASSERT_EQ(GameRoot::Instance().SnapPoints().size(), 2u) << "the curve changed: pick another level";
    auto* tutorial = engine::FindObjectOfType<BuilderTutorial>();
    auto* hand = tutorial->GetGameObject().GetComponent<engine::CanvasGroup>();
    Core::BuildableItem* built = BuildOwn(0);
    ASSERT_NE(built, nullptr);
    const glm::vec2 from = Finger::OnScreen(*built->BuiltPoint());
    const glm::vec2 to = Finger::OnScreen(Point(0).IsFree() ? Point(0) : Point(1));
    int firstSeenAt = -1, lastSeenAt = -1;
    float smallest = 1.0f;
    glm::vec2 firstSeen(0.0f), lastSeen(0.0f);
    for (int i = 0; i < 240; ++i) {
        app->Frame();
        if (hand->Alpha() <= 0.0f) continue;
        const glm::vec2 at(tutorial->GetTransform().Position());
        if (firstSeenAt < 0) firstSeenAt = i, firstSeen = at;
        lastSeenAt = i, lastSeen = at;
        smallest = std::min(smallest, tutorial->GetTransform().LocalScale().x);
    }
    EXPECT_TRUE(PlayerData::Instance().IsHoldShown());
    ASSERT_GE(firstSeenAt, 0) << "the hand never showed";
    EXPECT_LT(glm::distance(firstSeen, from), 3.0f) << "it starts on the block just built";
    EXPECT_LT(glm::distance(lastSeen, to), 3.0f) << "it ends on the free cell";
    EXPECT_LT(smallest, 0.9f) << "it presses";
    EXPECT_GE((lastSeenAt - firstSeenAt) / 60.0f, BuilderTutorial::kHoldFor + BuilderTutorial::kCarryDuration);
    EXPECT_FALSE(tutorial->Demonstration().IsActive()) << "it shows once, then the screen may rest";
    EXPECT_EQ(hand->Alpha(), 0.0f);
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameStates::Building);

    // The next start restores the built block; taken off and dropped again: no hand.
    Start(GameStates::Building);
    hand = engine::FindObjectOfType<BuilderTutorial>()->GetGameObject().GetComponent<engine::CanvasGroup>();
    finger->Tap(Finger::OnScreen(*engine::FindObjectOfType<Core::ResetButton>()));
    ASSERT_NE(BuildOwn(0), nullptr);
    for (int i = 0; i < 120; ++i) {
        app->Frame();
        ASSERT_EQ(hand->Alpha(), 0.0f) << "shown once only, frame " << i;
    }
}

// A level of one cell has nowhere to move a block to: its drop ends Building
// and the hand does not come, in that phase or the next.
TEST_F(Touch, OnALevelOfOneCellTheHoldAndMoveHandNeverComes) {
    Start(GameStates::Building, 2);
    ASSERT_EQ(GameRoot::Instance().SnapPoints().size(), 1u);
    auto* hand = engine::FindObjectOfType<BuilderTutorial>()->GetGameObject().GetComponent<engine::CanvasGroup>();
    const auto& entries = UIRoot::Instance().BuildPanel()->Items();
    int own = 0;  // the entry of the block that stood on the cell (the other one is a spare)
    while (own < static_cast<int>(entries.size()) && !entries[own]->BlockTemplate()->PreferredSnapPoint()) ++own;
    ASSERT_NE(BuildOwn(own), nullptr);
    for (int i = 0; i < 120; ++i) {
        app->Frame();
        ASSERT_EQ(hand->Alpha(), 0.0f) << "frame " << i;
    }
    EXPECT_FALSE(PlayerData::Instance().IsHoldShown());
}

}  // namespace

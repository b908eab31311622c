// Coins and looks over the whole game: wins played through the same input a
// finger gives earn coins, the looks panel buys a skin by touch, and the next
// level's ball wears it; a replay keeps the default look.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/data/project.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ball/ball.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/build_state.h"
#include "game/flow/game_root.h"
#include "game/levels/player_data.h"
#include "game/levels/skin_catalogue.h"
#include "game/ui/coin_balance_label.h"
#include "game/ui/skin_tile.h"
#include "game/ui/skins_panel.h"
#include "game/ui/ui_root.h"
#include "tests/e2e/finger.h"
#include "tests/e2e/headless_options.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using e2e::Finger;

std::optional<engine::SettingValue> Stored(const std::filesystem::path& folder, const char* key) {
    engine::SqliteSettingsBackend store(folder / engine::SqliteSettingsBackend::kFileName);
    return store.Find(key);
}

class Skins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }

    AppOptions Options() const {
        AppOptions o = e2e::HeadlessOptions(data.Path());
        o.maxSeconds = 600;
        return o;
    }
    static engine::MeshRenderer& BallMesh() {
        Ball* ball = engine::FindObjectOfType<Ball>();
        return *ball->GetTransform().Find("Mesh")->GetGameObject().GetComponent<engine::MeshRenderer>();
    }
    static int TileOf(const UI::SkinsPanel& panel, const std::string& name) {
        for (int i = 0; i < static_cast<int>(panel.Tiles().size()); ++i)
            if (const SkinInfo* skin = panel.SkinOf(i); skin && skin->Name == name) return i;
        return -1;
    }
    static glm::vec2 ButtonAt(const engine::Transform& root, const char* path) {
        return Finger::OnScreen(*root.Find(path)->GetGameObject().GetComponent<engine::Button>());
    }

    storage_test::TempFolder data;
};

TEST_F(Skins, WinsEarnCoinsTheirBalanceBuysASkinByTouchAndTheNextLevelsBallWearsIt) {
    std::string replayCode;
    {
        engine::ScopedLogCapture log;
        AppOptions o = Options();
        o.autoplay = true;
        o.levels = 3;
        GameApp app(o);
        ASSERT_EQ(app.Run(), 0);
        for (const std::string& line : log->Lines())
            if (line.rfind("Replay code: ", 0) == 0 && replayCode.empty()) replayCode = line.substr(13);
    }
    // Three first-try wins of early levels: 10 + 5 each.
    EXPECT_EQ(std::get<int>(*Stored(data.Path(), "Coins")), 45);

    {
        engine::ScopedLogCapture log;
        GameApp app(Options());
        Finger finger(app);
        ASSERT_TRUE(finger.WaitFor(GameStates::Building));
        app.Frame();
        auto* panel = engine::FindObjectOfType<UI::SkinsPanel>();
        ASSERT_NE(panel, nullptr);
        const SkinCatalogue& catalogue = *SkinCatalogue::Instance();
        ASSERT_GE(catalogue.OfKind(SkinKind::Ball).size(), 12u);
        ASSERT_GE(catalogue.OfKind(SkinKind::Trail).size(), 6u);

        finger.Tap(ButtonAt(panel->GetTransform(), "Skins Button"));
        ASSERT_TRUE(panel->IsOpen());
        for (auto* label : engine::FindObjectsOfType<UI::CoinBalanceLabel>()) EXPECT_EQ(label->ShownCoins(), 45);

        // While open, the board below takes no touch: a drag from the first
        // panel entry to its cell builds nothing.
        auto& entry = *UIRoot::Instance().BuildPanel()->GetGameObject().GetComponentsInChildren<UI::BuildItem>().front();
        const auto& points = GameRoot::Instance().SnapPoints();
        finger.Drag(Finger::OnScreen(entry), Finger::OnScreen(*points.front()));
        for (const auto& point : points) EXPECT_TRUE(point->IsFree());

        // Too dear: it says what is missing and asks nothing.
        const int dear = TileOf(*panel, "Rainbow");
        ASSERT_GE(dear, 0);
        finger.Tap(Finger::OnScreen(*panel->Tiles()[dear]));
        EXPECT_FALSE(panel->Asking());

        const int lime = TileOf(*panel, "Lime Stripes");
        ASSERT_GE(lime, 0);
        EXPECT_EQ(panel->Tiles()[lime]->StateLabel()->GetText(), "40");
        finger.Tap(Finger::OnScreen(*panel->Tiles()[lime]));
        ASSERT_TRUE(panel->Asking());
        finger.Tap(ButtonAt(panel->GetTransform(), "Question/Card/Yes Button"));
        EXPECT_FALSE(panel->Asking());
        EXPECT_EQ(panel->Tiles()[lime]->StateLabel()->GetText(), "IN USE");
        EXPECT_TRUE(log->Contains("SendEvent: skin_unlock skin_name: Lime Stripes;price: 40;balance_after: 5;"));
        for (int i = 0; i < 60; ++i) app.Frame();  // the balance counts down
        for (auto* label : engine::FindObjectsOfType<UI::CoinBalanceLabel>()) EXPECT_EQ(label->ShownCoins(), 5);

        finger.Tap(ButtonAt(panel->GetTransform(), "Panel/Card/Close Button"));
        EXPECT_FALSE(panel->IsOpen());
        EXPECT_FALSE(panel->Enabled());  // closed, it runs no frames
        EXPECT_EQ(GameRoot::Instance().CurrentState(), GameStates::Building);
        EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty()) << log->Lines(engine::LogLevel::Error).front();
    }
    // The stored keys: the balance less the price, the name appended after the empty first one.
    EXPECT_EQ(std::get<int>(*Stored(data.Path(), "Coins")), 5);
    EXPECT_EQ(std::get<std::string>(*Stored(data.Path(), "UnlockedSkins")), ",Lime Stripes");
    EXPECT_EQ(std::get<std::string>(*Stored(data.Path(), "CurrentSkin")), "Lime Stripes");
    EXPECT_FALSE(Stored(data.Path(), "CurrentTrail").has_value());

    {
        // The next level, played on: its ball wears the skin.
        AppOptions o = Options();
        o.autoplay = true;
        o.levels = 1;
        GameApp app(o);
        Finger finger(app);
        ASSERT_TRUE(finger.WaitFor(GameStates::Building));
        const SkinInfo& lime = *SkinCatalogue::Instance()->Find("Lime Stripes", SkinKind::Ball);
        const engine::Material& worn = *BallMesh().SharedMaterial();
        EXPECT_EQ(worn.Color(), lime.Color);
        EXPECT_EQ(worn.MainTexture().Get(), lime.Pattern.Get());
        EXPECT_FLOAT_EQ(worn.Metallic(), lime.Metallic);
        ASSERT_TRUE(finger.WaitFor(GameStates::Game));
        EXPECT_EQ(BallMesh().GetMaterial(0).MainTexture().Get(), lime.Pattern.Get());  // still on while it rolls
    }
    {
        // A replay shows the default look whatever the player wears.
        ASSERT_FALSE(replayCode.empty());
        AppOptions o = Options();
        o.replay = replayCode;
        GameApp app(o);
        Finger finger(app);
        ASSERT_TRUE(finger.WaitFor(GameStates::Building));
        EXPECT_EQ(BallMesh().SharedMaterial().Get(), SkinCatalogue::Instance()->BallMaterial.Get());
    }
}

}  // namespace

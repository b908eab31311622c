// The settings panel in the real main scene: the gear opens it, its three
// switches store the player's choices and act at once, it shows the game's
// version, and DONE closes it. Closed, it takes no touch and the switches
// still apply their stored state from the first frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/analytics/analytics_client.h"
#include "engine/audio/audio_listener.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/data/project.h"
#include "engine/haptics/haptics.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_root.h"
#include "game/levels/player_data.h"
#include "game/ui/analytics_switcher.h"
#include "game/ui/game_version.h"
#include "game/ui/haptics_switcher.h"
#include "game/ui/music_player.h"
#include "game/ui/music_switcher.h"
#include "game/ui/settings_panel.h"
#include "game/ui/sound_switcher.h"
#include "tests/e2e/finger.h"
#include "tests/e2e/headless_options.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using e2e::Finger;

class Settings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }

    void Start() {
        AppOptions o = e2e::HeadlessOptions(data.Path());
        app = std::make_unique<GameApp>(o);
        finger = std::make_unique<Finger>(*app);
        ASSERT_TRUE(finger->WaitFor(GameStates::Building));
        app->Frame();
        panel = engine::FindObjectOfType<UI::SettingsPanel>();
        ASSERT_TRUE(panel);
    }
    // The toggle that `Switcher` is on.
    template <class Switcher>
    glm::vec2 SwitchOf() {
        return Finger::OnScreen(*engine::FindObjectOfType<Switcher>()->GetGameObject().template GetComponent<engine::Toggle>());
    }
    glm::vec2 Button(const char* name) {
        return Finger::OnScreen(*panel->GetTransform().Find(name)->GetGameObject().GetComponent<engine::Button>());
    }

    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Finger> finger;
    engine::Ref<UI::SettingsPanel> panel;
};

TEST_F(Settings, TheGearOpensThePanelItsSwitchesStoreAndActAndDoneClosesIt) {
    Start();
    ASSERT_FALSE(panel->IsOpen());
    // Closed, a tap where the sound switch sits does nothing.
    finger->Tap(SwitchOf<SoundSwitcher>());
    EXPECT_TRUE(PlayerData::Instance().IsSound());

    finger->Tap(Button("Gear Button"));
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->GetTransform().Find("Panel/Card/Version")->GetGameObject().GetComponent<engine::Text>()->GetText(),
              std::string("VERSION ") + GameVersion());

    finger->Tap(SwitchOf<SoundSwitcher>());
    EXPECT_FALSE(PlayerData::Instance().IsSound());
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    ASSERT_NE(MusicPlayer::Current(), nullptr);
    EXPECT_TRUE(MusicPlayer::Current()->Playing()) << "the location's music plays";
    finger->Tap(SwitchOf<MusicSwitcher>());
    EXPECT_FALSE(PlayerData::Instance().IsMusic());
    EXPECT_FALSE(MusicPlayer::Current()->Playing());
    finger->Tap(SwitchOf<HapticsSwitcher>());
    EXPECT_FALSE(PlayerData::Instance().IsHaptics());
    EXPECT_FALSE(engine::Haptics::IsActive());
    ASSERT_TRUE(engine::AnalyticsClient::Current().Enabled());
    finger->Tap(SwitchOf<AnalyticsSwitcher>());
    EXPECT_FALSE(engine::AnalyticsClient::Current().Enabled());

    finger->Tap(Button("Panel/Card/Close Button"));
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameStates::Building);  // the board below saw none of it
    EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty()) << log->Lines(engine::LogLevel::Error).front();

    // The next start shows the stored choices, with the panel closed.
    app.reset();
    Start();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(engine::Haptics::IsActive());
    EXPECT_FALSE(engine::AnalyticsClient::Current().Enabled());
    EXPECT_FALSE(MusicPlayer::Current()->Playing());
    for (engine::Toggle* toggle : engine::FindObjectsOfType<engine::Toggle>()) EXPECT_FALSE(toggle->IsOn());
}

}  // namespace

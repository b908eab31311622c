#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/audio_listener.h"
#include "engine/core/objects.h"
#include "engine/data/assets.h"
#include "engine/data/instantiate.h"
#include "engine/data/project.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/levels/player_data.h"
#include "game/ui/game_ui_types.h"
#include "game/ui/sound_switcher.h"
#include "tests/game/ui/switch_world.h"

namespace {

class SoundSwitch : public gametest::SwitchWorld<SoundSwitcher> {
protected:
    SoundSwitch() { engine::StoredSettings::SetBackend(nullptr); }  // a fresh store
};

TEST_F(SoundSwitch, StartsFromTheStoreWithoutWritingIt) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        engine::StoredSettings::SetBackend(nullptr);
        if (c.stored) engine::StoredSettings::SetInt(PlayerData::IS_SOUND_KEY, *c.stored);
        engine::AudioListener::SetVolume(c.on ? 0.0f : 1.0f);
        engine::Toggle& toggle = MakeSwitch(!c.on);
        ui.world.Step();  // the switcher's Start
        EXPECT_EQ(toggle.IsOn(), c.on) << c.stored.value_or(-1);
        EXPECT_EQ(engine::AudioListener::Volume(), c.on ? 1.0f : 0.0f);
        EXPECT_EQ(engine::StoredSettings::HasKey(PlayerData::IS_SOUND_KEY), c.stored.has_value());
        if (c.stored) EXPECT_EQ(engine::StoredSettings::GetInt(PlayerData::IS_SOUND_KEY), *c.stored);
        engine::DestroyImmediate(&toggle.GetGameObject());
    }
}

TEST_F(SoundSwitch, EveryChangeIsStoredAndSetsTheGlobalVolume) {
    engine::StoredSettings::SetInt(PlayerData::IS_SOUND_KEY, 0);
    engine::Toggle& toggle = MakeSwitch();
    ui.world.Step();
    ASSERT_FALSE(toggle.IsOn());
    ASSERT_EQ(engine::AudioListener::Volume(), 0.0f);

    Tap();
    EXPECT_EQ(engine::StoredSettings::GetInt(PlayerData::IS_SOUND_KEY), 1);
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    Tap();
    EXPECT_EQ(engine::StoredSettings::GetInt(PlayerData::IS_SOUND_KEY), 0);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(PlayerData::Instance().IsSound());
}

TEST_F(SoundSwitch, TheShippedSwitchFollowsTheStoreAndMutesOnATap) {
    RegisterGameUiTypes();
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    auto& prefab = engine::Assets::LoadPrefab("assets/prefabs/ui/sound_switch.prefab");
    auto& toggle = *engine::Instantiate(prefab, &ui.CanvasRect()).GetComponent<engine::Toggle>();
    ui.world.Step();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    const glm::vec2 centre = static_cast<engine::RectTransform&>(toggle.GetTransform()).ScreenRect().Center();
    ui.world.Platform().PointerDown(centre);
    ui.world.Step();
    ui.world.Platform().PointerUp(centre);
    ui.world.Step();
    EXPECT_EQ(engine::StoredSettings::GetInt(PlayerData::IS_SOUND_KEY), 0);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
}

}  // namespace

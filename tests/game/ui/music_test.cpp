// The location's music: picked by the level's location, looping, going on
// across levels without a break, switched by MUSIC (stored as "IsMusic").

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "game/ui/music_player.h"
#include "game/ui/music_switcher.h"
#include "tests/engine/ui/ui_world.h"
#include "tests/game/ui/editor_fields.h"

namespace {

using gametest::Ref;

// Tests publish a location first and make a player second, so the player finds a level in place
// when it starts. The current player is reached through a static call and can outlast the level
// that made it.
class Music : public ::testing::Test {
protected:
    Music() { engine::StoredSettings::SetBackend(nullptr); }
    // The current player must not carry over into the next test. It is destroyed here, in the
    // body, because the members go afterwards in reverse order: the clips it refers to would be
    // freed before the world.
    ~Music() override {
        if (MusicPlayer* p = MusicPlayer::Current()) engine::Destroy(&p->GetGameObject());
        ui.world.Step();
    }

    // "Harbour" becomes "assets/locations/Harbour.scene", while the player's track list holds the
    // bare name "Harbour", so finding a track also depends on getting the name out of the path.
    void AtLocation(const char* location) {
        LevelData data;
        data.Location.path = std::string("assets/locations/") + location + ".scene";
        LevelBuilder::Publish(1, data, 1, false);
    }
    // A main scene's music object, as the scene file makes it.
    MusicPlayer& MakePlayer() {
        auto& object = engine::GameObject::Create("Music", &ui.scene);
        auto& source = object.AddComponent<engine::AudioSource>();
        auto& player = object.AddComponent<MusicPlayer>();
        gametest::SetEditorFields(player, {{"source", Ref(source)}, {"volume", 0.3},
                                           {"tracks", nlohmann::json::array({
                                                          {{"location", "Meadow"}, {"clip", Ref(*meadow)}},
                                                          {{"location", "Harbour"}, {"clip", Ref(*harbour)}}})}});
        ui.world.Step();
        // If another player was already current, this one does not last, so callers in that
        // situation drop the reference.
        return player;
    }

    uitest::UiWorld ui;
    // Lengths are in seconds. Stepping 20 s takes the 11 s harbour track past its end and 9 s into
    // a second round.
    std::unique_ptr<engine::AudioClip> meadow = std::make_unique<engine::AudioClip>("meadow", 9.0f);
    std::unique_ptr<engine::AudioClip> harbour = std::make_unique<engine::AudioClip>("harbour", 11.0f);
};

TEST_F(Music, TheLocationsTrackLoopsAndGoesOnIntoTheNextLevel) {
    AtLocation("Harbour");
    MusicPlayer& first = MakePlayer();
    ASSERT_EQ(MusicPlayer::Current(), &first);
    EXPECT_EQ(first.Playing().Get(), harbour.get());
    ui.world.StepSeconds(20.0);  // longer than the track: it loops
    EXPECT_EQ(first.Playing().Get(), harbour.get());

    // The next level's main scene brings its own player: the music goes on in the first.
    MakePlayer();
    ui.world.Step();
    EXPECT_EQ(MusicPlayer::Current(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<MusicPlayer>().size(), 1u);
    EXPECT_EQ(first.Playing().Get(), harbour.get());

    // A level elsewhere switches the track.
    AtLocation("Meadow");
    MakePlayer();
    // Nothing here calls the first player directly: a newly published location and the arrival of
    // another player are enough to change its track.
    EXPECT_EQ(first.Playing().Get(), meadow.get());
}

TEST_F(Music, TheMusicSwitchStartsFromTheStoreStopsAndStartsTheMusicAndStoresItsState) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // A missing value counts as on, the same as a stored 1; only the stored 0 starts with the
    // music off.
    for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}}) {
        // The round before ended by storing the flipped switch, so the backend is set again before
        // this round's value goes in.
        engine::StoredSettings::SetBackend(nullptr);
        if (c.stored) engine::StoredSettings::SetInt(PlayerData::IS_MUSIC_KEY, *c.stored);
        AtLocation("Meadow");
        // The first round makes the player and later rounds find it still current. The store has
        // changed underneath it by then, so Apply is called to bring it in line with the new
        // value.
        MusicPlayer& player = MusicPlayer::Current() ? *MusicPlayer::Current() : MakePlayer();
        player.Apply();
        auto& rect = ui.Make("Music", uitest::Placement{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
        rect.GetGameObject().AddComponent<engine::Image>();
        auto& toggle = rect.GetGameObject().AddComponent<engine::Toggle>();
        auto& switcher = rect.GetGameObject().AddComponent<MusicSwitcher>();
        gametest::SetEditorFields(switcher, {{"toggle", Ref(toggle)}});
        ui.world.Step();
        EXPECT_EQ(toggle.IsOn(), c.on);
        EXPECT_EQ(bool(player.Playing()), c.on);
        // Can fail only in the round without a stored value: merely showing the switch must not
        // create the key.
        EXPECT_FALSE(engine::StoredSettings::HasKey(PlayerData::IS_MUSIC_KEY) && !c.stored) << "not written back";

        toggle.SetIsOn(!c.on);
        // The fallback of -1 tells a missing key from a stored 0. In the first round the switch
        // goes from on to off, so 0 is expected and the music stops.
        EXPECT_EQ(engine::StoredSettings::GetInt(PlayerData::IS_MUSIC_KEY, -1), c.on ? 0 : 1);
        EXPECT_EQ(bool(player.Playing()), !c.on);
        // Removes this round's switch, so the next round's is the only one bound to the setting.
        engine::Destroy(&rect.GetGameObject());
        ui.world.Step();
    }
}

}  // namespace

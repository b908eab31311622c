#pragma once
// LevelBuilder: the start-up of the loading scene. When created it picks the
// catalogue entry to play from the stored level number, publishes the choice
// in four class-wide values, loads the main, location and level scenes
// additively and together, and once all three are in (observed at a frame's
// update stage) makes the location scene the active one.
//
// Level numbers grow past the catalogue: cycle 1 plays the catalogue in its
// order; later cycles play it again, in a random order made once and kept in
// the stored settings under "random_levels" when RandomizeLevelsAfterCycle is set.
//
// A level that cannot be opened (one of the three scenes is missing or fails
// to load, a file the start-up content check found broken, or the start-up
// itself fails) is never started: the scenes that did load are switched off
// at once (no component of them starts) and unloaded, the choice is cleared so
// no game root runs, LoadError() names the file and the fault, and the error
// screen (if one is set) offers the next level. Only the loader's own error
// line is logged.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "game/levels/level_data.h"
#include "game/levels/level_list.h"

namespace UI {
class LevelErrorScreen;
}

class LevelBuilder : public engine::Component {
    DEFLECT_COMPONENT(LevelBuilder)
public:
    static constexpr const char* RANDOM_LEVELS_KEY = "random_levels";

    // Set in the editor: cycles after the first play the stored random order.
    bool RandomizeLevelsAfterCycle = false;

    // The choice of the last start-up (0, none, 0, false before the first).
    static int CurrentLevel() { return currentLevel_; }
    // The catalogue entry being played, or nullptr.
    static const LevelData* CurrentLevelData() { return currentLevelData_ ? &*currentLevelData_ : nullptr; }
    static int CurrentLoop() { return currentLoop_; }
    static bool IsRandomLevel() { return isRandomLevel_; }

    // The fault of the last start-up's level when it could not be opened, else "".
    static const std::string& LoadError() { return loadError_; }

    // Sets the four values together, as a start-up does. Tools and tests that
    // build a play without the loading scene use it directly.
    static void Publish(int level, const LevelData& data, int loop, bool isRandom);
    // Back to the empty values of a fresh run (0, none, 0, false, no load error).
    static void ClearChoice();

    // The entry for a 1-based level number and its cycle (`loops`, from 1).
    // Raises engine::Error when the catalogue is empty or no game settings are packaged.
    static LevelData GetLevelData(int currentLevel, bool randomizeAfterLoop, int& loops);
    // The scene name of a scene path: the last "/" part without ".scene".
    static std::string GetLevelName(std::string_view path);
    // Refuses a level that loads but can never be finished: raises
    // engine::DataError naming the level's scene and every fault (two blocks
    // on one cell, a buildable block on no cell outside the reserve area, no
    // exit limit). The start-up checks the entry it chose before loading it;
    // a scene that cannot be read or names a missing prefab is left to the
    // scene load, which reports it.
    static void CheckLevel(const LevelData& entry);

    void Awake() override;
    void Update() override;
    // Lets go of loads still under way (a restart may come first); the
    // listeners on them go with this component.
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    static int GetNormalizedLevel(int currentLevel, const LevelList& levels, const LevelList& loopLevels, int& loops);
    static LevelList GetRandomizedLevels(const LevelList& source);
    static bool IsRandomTableValid(int sourceCount);
    // Raises engine::Error when a part is not a 32-bit decimal number.
    static std::vector<int> ReadRandomTable();
    static std::vector<int> GenerateNewRandomTable(const LevelList& source);

    void StartUp();
    // A load finished: once all three have, a failed one fails the level.
    void OnLoadCompleted();
    // The level cannot be opened: see the header comment.
    void FailLevel(const std::string& fault);
    // The error screen's button: the level after the failed one, from a new start-up.
    void GoToNextLevel();

    static inline int currentLevel_ = 0;
    static inline std::optional<LevelData> currentLevelData_;
    static inline int currentLoop_ = 0;
    static inline bool isRandomLevel_ = false;
    static inline std::string loadError_;

    std::vector<std::shared_ptr<engine::AsyncOperation>> loads_;
    std::vector<engine::Subscription> loadsCompleted_;  // one per load, dropped with this component
    std::string locationPath_;
    int levelNumber_ = 0;
    // A settings file is broken: no level was chosen, and the error screen's
    // button must not move the player's level.
    bool settingsBroken_ = false;
    // Set in the editor: the screen shown when the level cannot be opened.
    engine::Ref<UI::LevelErrorScreen> errorScreen;
};

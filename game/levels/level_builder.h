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

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_manager.h"
#include "game/levels/level_data.h"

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

    // Sets the four values together, as a start-up does. Tools and tests that
    // build a play without the loading scene use it directly.
    static void Publish(int level, const LevelData& data, int loop, bool isRandom);
    // Back to the empty values of a fresh run (0, none, 0, false).
    static void ClearChoice();

    // The entry for a 1-based level number and its cycle (`loops`, from 1).
    // Raises engine::Error when the catalogue is empty or no game settings are packaged.
    static LevelData GetLevelData(int currentLevel, bool randomizeAfterLoop, int& loops);
    // The scene name of a scene path: the last "/" part without ".scene".
    static std::string GetLevelName(std::string_view path);
    // Refuses a level that can never be finished: raises engine::DataError
    // naming the level's scene and every fault (two blocks on one cell, a
    // buildable block on no cell outside the reserve area, no exit limit, an
    // unknown prefab). The start-up checks the entry it chose before loading it.
    static void CheckLevel(const LevelData& entry);

    void Awake() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    static int GetNormalizedLevel(int currentLevel, const std::vector<LevelData>& levels,
                                  const std::vector<LevelData>& loopLevels, int& loops);
    static std::vector<LevelData> GetRandomizedLevels(const std::vector<LevelData>& source);
    static bool IsRandomTableValid(int sourceCount);
    // Raises engine::Error when a part is not a 32-bit decimal number.
    static std::vector<int> ReadRandomTable();
    static std::vector<int> GenerateNewRandomTable(const std::vector<LevelData>& source);

    static inline int currentLevel_ = 0;
    static inline std::optional<LevelData> currentLevelData_;
    static inline int currentLoop_ = 0;
    static inline bool isRandomLevel_ = false;

    std::vector<std::shared_ptr<engine::AsyncOperation>> loads_;
    std::string locationPath_;
};

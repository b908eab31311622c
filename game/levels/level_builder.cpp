#include "game/levels/level_builder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <numeric>
#include <variant>

#include "engine/base/echoed_value.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/random.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/data_error.h"
#include "engine/data/project.h"
#include "engine/data/content_check.h"
#include "engine/storage/stored_settings.h"
#include "game/levels/level_check.h"
#include "game/levels/game_settings.h"
#include "game/levels/player_data.h"
#include "game/ui/level_error_screen.h"
#include "game/util/array_extensions.h"

namespace {

// Where the settings assets live.
constexpr const char* kSettingsFolder = "assets/settings/";

const LevelList& Catalogue() {
    GameSettings* settings = GameSettings::Instance();
    if (!settings) throw engine::Error("No GameSettings asset is packaged; the level catalogue cannot be read.");
    if (!settings->LevelsSettings)
        throw engine::Error("GameSettings names no LevelsSettings; the level catalogue cannot be read.");
    return settings->LevelsSettings->Levels;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string Join(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(values[i]);
    }
    return text;
}

// A permutation of 0..n-1: anything else only comes from outside changes to the store.
bool IsPermutation(const std::vector<int>& order) {
    std::vector<bool> seen(order.size(), false);
    for (int v : order) {
        if (v < 0 || static_cast<std::size_t>(v) >= order.size() || seen[static_cast<std::size_t>(v)]) return false;
        seen[static_cast<std::size_t>(v)] = true;
    }
    return true;
}

}  // namespace

LevelData LevelBuilder::GetLevelData(int currentLevel, bool randomizeAfterLoop, int& loops) {
    const LevelList& levels = Catalogue();
    // A copy of the catalogue: it shares the catalogue file's text and reads nothing.
    LevelList loopLevels = levels;
    if (levels.empty()) throw engine::Error("The level catalogue is empty; add at least one level to LevelsSettings.");
    int position = GetNormalizedLevel(currentLevel, levels, loopLevels, loops);
    if (loops < 2) return levels.at(static_cast<std::size_t>(position - 1));
    if (randomizeAfterLoop) return GetRandomizedLevels(loopLevels).at(static_cast<std::size_t>(position - 1));
    return loopLevels.at(static_cast<std::size_t>(position - 1));
}

int LevelBuilder::GetNormalizedLevel(int currentLevel, const LevelList& levels, const LevelList& loopLevels,
                                     int& loops) {
    loops = 1;
    const LevelList* list = &levels;
    while (currentLevel > static_cast<int>(list->size())) {
        currentLevel -= static_cast<int>(list->size());
        ++loops;
        list = &loopLevels;
    }
    // Level numbers of 0 and below play the first entry of the first cycle.
    return std::max(currentLevel, 1);
}

LevelList LevelBuilder::GetRandomizedLevels(const LevelList& source) {
    std::vector<int> order;
    if (IsRandomTableValid(static_cast<int>(source.size()))) {
        try {
            order = ReadRandomTable();
        } catch (const engine::Error&) {
            order.clear();
        }
        if (!IsPermutation(order)) order.clear();
    }
    if (order.size() != source.size()) {
        // An absent or empty order is a fresh one; anything else was damaged.
        auto stored = engine::StoredSettings::Backend().Find(RANDOM_LEVELS_KEY);
        const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
        if (stored && !(text && text->empty()))
            engine::Log::Warning("The stored level order '" + (text ? engine::Echoed(*text) : std::string("(a number)")) +
                                 "' is not an order of " + std::to_string(source.size()) +
                                 " levels; a new one is made.");
        order = GenerateNewRandomTable(source);
    }
    LevelList result = source;
    for (std::size_t i = 0; i < result.size(); ++i) result.Assign(i, source, static_cast<std::size_t>(order[i]));
    return result;
}

bool LevelBuilder::IsRandomTableValid(int sourceCount) {
    std::string text = engine::StoredSettings::GetString(RANDOM_LEVELS_KEY, "");
    if (text.empty()) return false;
    return static_cast<int>(Split(text, ',').size()) == sourceCount;
}

std::vector<int> LevelBuilder::ReadRandomTable() {
    std::vector<int> order;
    for (const std::string& part : Split(engine::StoredSettings::GetString(RANDOM_LEVELS_KEY, ""), ',')) {
        const char* begin = part.c_str();
        char* end = nullptr;
        errno = 0;
        long value = std::strtol(begin, &end, 10);
        while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
        if (end == begin || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            throw engine::Error("The stored level order has a part that is not a number: '" + part + "'");
        order.push_back(static_cast<int>(value));
    }
    return order;
}

std::vector<int> LevelBuilder::GenerateNewRandomTable(const LevelList& source) {
    std::vector<int> order(source.size());
    std::iota(order.begin(), order.end(), 0);
    Utility::ArrayExtensions::Shuffle(order);
    // A new cycle should not open with the catalogue's last level: it closed the
    // cycle before and would be played twice in a row.
    int n = static_cast<int>(order.size());
    if (n >= 2 && order[0] == n - 1) std::swap(order[0], order[static_cast<std::size_t>(engine::Random::Range(1, n))]);
    engine::StoredSettings::SetString(RANDOM_LEVELS_KEY, Join(order));
    return order;
}

std::string LevelBuilder::GetLevelName(std::string_view path) {
    std::string text(path);
    auto slash = text.find_last_of('/');
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    const std::string extension = ".scene";
    for (auto at = name.find(extension); at != std::string::npos; at = name.find(extension))
        name.erase(at, extension.size());
    return name;
}

void LevelBuilder::Awake() {
    loadError_.clear();
    try {
        StartUp();
    } catch (const std::exception& e) {
        // The engine logs the exception; the player gets the error screen.
        FailLevel(e.what());
        throw;
    }
}

void LevelBuilder::StartUp() {
    // A settings file the start-up check refused: no level can be played right with it.
    for (const engine::ContentFault& fault : engine::ContentCheck::Faults()) {
        if (fault.file.rfind(kSettingsFolder, 0) == 0) {
            settingsBroken_ = true;
            FailLevel(fault.message);
            return;
        }
    }
    GameSettings* gameSettings = GameSettings::Instance();
    if (auto unknown = gameSettings ? gameSettings->UnknownBlockLayer() : std::nullopt) {
        const std::string fault =
            engine::DataError(gameSettings->AssetPath(), "/fields" + unknown->pointer, unknown->reason).what();
        engine::Log::Error(fault);
        settingsBroken_ = true;
        FailLevel(fault);
        return;
    }
    int levelNumber;
    std::string location;
    DebugSettings* debug = engine::SceneManager::IsEditor() ? DebugSettings::Instance() : nullptr;
    if (debug && debug->IsEnable) {
        levelNumber = debug->Index + 1;
        GameSettings* settings = GameSettings::Instance();
        if (!settings || !settings->LocationsSettings)
            throw engine::Error("GameSettings names no LocationsSettings; the debug location cannot be chosen.");
        location = settings->LocationsSettings->Locations.at(static_cast<std::size_t>(debug->LocationIndex)).Scene.ScenePath();
    } else {
        levelNumber = PlayerData::Instance().CurrentLevel();
    }
    levelNumber_ = levelNumber;
    int loops = 0;
    LevelData entry = GetLevelData(levelNumber, RandomizeLevelsAfterCycle, loops);
    if (location.empty()) location = entry.Location.ScenePath();

    Publish(levelNumber, entry, loops, RandomizeLevelsAfterCycle && loops > 1);

    // A file the start-up check found broken is not tried again (its error is logged already).
    engine::SceneContentLoader* loader = engine::SceneManager::ContentLoader();
    std::string mainPath = loader ? loader->ResolveScenePath("Main") : std::string();
    for (const std::string& path : {mainPath, location, entry.Scene.ScenePath()}) {
        if (const engine::ContentFault* fault = engine::ContentCheck::FaultOf(path)) {
            FailLevel(fault->message);
            return;
        }
    }
    CheckLevel(entry);

    locationPath_ = location;
    loads_ = {engine::SceneManager::LoadSceneAsync("Main", engine::LoadSceneMode::Additive),
              engine::SceneManager::LoadSceneAsync(location, engine::LoadSceneMode::Additive),
              engine::SceneManager::LoadSceneAsync(entry.Scene.ScenePath(), engine::LoadSceneMode::Additive)};
    for (const auto& load : loads_)
        loadsCompleted_.push_back(load->Completed().Subscribe(engine::Action::Method<&LevelBuilder::OnLoadCompleted>(this)));
}

void LevelBuilder::OnLoadCompleted() {
    // Loads complete together, at the scene-load stage, before any new component starts.
    for (const auto& load : loads_)
        if (!load->IsDone()) return;
    std::string fault;
    for (const auto& load : loads_)
        if (!load->ErrorMessage().empty()) {
            fault = load->ErrorMessage();
            break;
        }
    if (fault.empty()) return;  // Update makes the location active
    for (const auto& load : loads_) {
        engine::Scene* scene = load->GetScene();
        if (!scene) continue;
        for (engine::GameObject* root : scene->GetRootGameObjects()) root->SetActive(false);
        engine::SceneManager::UnloadSceneAsync(scene);
    }
    loads_.clear();
    FailLevel(fault);
}

void LevelBuilder::FailLevel(const std::string& fault) {
    currentLoop_ = 0;
    currentLevel_ = 0;
    currentLevelData_.reset();
    isRandomLevel_ = false;
    loadError_ = fault;
    if (errorScreen) errorScreen->Show(fault, engine::Action::Method<&LevelBuilder::GoToNextLevel>(this));
}

void LevelBuilder::GoToNextLevel() {
    // With a broken settings file no level was played over: the player's level stays.
    if (!settingsBroken_) PlayerData::Instance().SetCurrentLevel(levelNumber_ + 1);
    engine::SceneManager::LoadSceneAsync("Loading", engine::LoadSceneMode::Single);
}

void LevelBuilder::CheckLevel(const LevelData& entry) {
    const std::string& scene = entry.Scene.ScenePath();
    const std::string faults = LevelCheck::BoardFaults(scene, entry.Height, GetLevelName(scene));
    if (!faults.empty()) throw engine::DataError(scene, "", faults);
}

void LevelBuilder::Publish(int level, const LevelData& data, int loop, bool isRandom) {
    currentLoop_ = loop;
    currentLevel_ = level;
    currentLevelData_ = data;
    isRandomLevel_ = isRandom;
}

void LevelBuilder::ClearChoice() {
    currentLoop_ = 0;
    currentLevel_ = 0;
    currentLevelData_.reset();
    isRandomLevel_ = false;
    loadError_.clear();
}

void LevelBuilder::Update() {
    if (loads_.empty()) return;
    for (const auto& load : loads_)
        if (!load->IsDone()) return;
    loads_.clear();
    std::string name = GetLevelName(locationPath_);
    engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
    if (!scene || !engine::SceneManager::SetActiveScene(scene))
        throw engine::Error("The location scene '" + name + "' is not loaded, so it cannot be made the active scene.");
}

void LevelBuilder::OnDestroy() {
    loads_.clear();
}

void LevelBuilder::Reflect(engine::FieldVisitor& v) {
    v.Field("RandomizeLevelsAfterCycle", RandomizeLevelsAfterCycle);
    v.Field("errorScreen", errorScreen);
}

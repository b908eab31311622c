// Whole-game start-ups from stores and content that are not what the game
// wrote: each one starts somewhere sane, says what it mended, and goes on.

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"
#include "app/solve/catalogue.h"
#include "engine/base/log.h"
#include "engine/core/random.h"
#include "engine/core/objects.h"
#include "engine/data/content_check.h"
#include "engine/data/project.h"
#include "engine/ui/button.h"
#include "game/flow/game_root.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "game/ui/level_error_screen.h"
#include "tests/e2e/finger.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

// Drives whole headless games from prepared data folders and damaged copies of the assets, then
// checks the level reached, the log lines and the exit code. A test writes or damages files first,
// then builds a GameApp on the folder, because the app takes its store and content from what is on
// disk at that moment. Stores are written and read back through a short-lived backend while no
// game holds the folder. The project root and LevelBuilder's level and fault are static state, so
// they outlast a single app, and BrokenInstall puts the root back when a case ends.
AppOptions Headless(const std::filesystem::path& dataDir) {
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.maxSeconds = 60;
    return o;
}

// The backend lives just for this call, so the value is written and the store closed before a game
// is started on the same folder.
void Store(const std::filesystem::path& folder, const char* key, engine::SettingValue value) {
    engine::SqliteSettingsBackend store(folder / engine::SqliteSettingsBackend::kFileName);
    store.Set(key, std::move(value));
}

// Gives an empty string both when the key is missing and when its value holds another type, so a
// caller can't tell the two apart.
std::string StoredText(const std::filesystem::path& folder, const char* key) {
    engine::SqliteSettingsBackend store(folder / engine::SqliteSettingsBackend::kFileName);
    auto value = store.Find(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

// The log capture is a member and spans a whole test. Tests that loop over cases therefore clear
// it before a start, or a line from an earlier case could satisfy or spoil a later check.
class SafeStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }
    // Starts the game on `folder` and runs until the level is chosen and loaded.
    static void StartUp(const std::filesystem::path& folder) {
        // The app is local, so it is gone when this returns. Callers can then open the store
        // themselves, and they read the level reached from LevelBuilder's static state.
        GameApp app(Headless(folder));
        for (int i = 0; i < 3; ++i) app.Frame();
    }
    engine::ScopedLogCapture log;
};

TEST_F(SafeStart, FreshInstallsWithoutASeedShuffleTheirOwnLevelOrders) {
    // The level after the catalogue's last opens the second cycle, the first one
    // played in the stored random order.
    const int levels = static_cast<int>(solve::ReadCatalogue(DEFLECT_SOURCE_DIR).size());
    // Equal orders collapse into one entry, so a size above one proves that at least two installs
    // shuffled differently.
    std::set<std::string> orders;
    for (int install = 0; install < 4; ++install) {
        // A new folder for each install means no order stored by an earlier one can be picked up
        // again.
        storage_test::TempFolder data;
        Store(data.Path(), "Level", levels + 1);
        // With the engine's generator put in the same state before each start, a difference
        // between the orders can't come from that state being left over from the previous install.
        engine::Random::InitState(42);  // every process starts from the same state
        StartUp(data.Path());
        EXPECT_EQ(LevelBuilder::CurrentLevel(), levels + 1);
        std::string order = StoredText(data.Path(), LevelBuilder::RANDOM_LEVELS_KEY);
        // The order is stored as comma-separated text, so the entries are the commas plus one:
        // "2,0,1" has two commas and three entries.
        EXPECT_EQ(std::count(order.begin(), order.end(), ',') + 1, levels) << order;  // one entry per level
        orders.insert(order);
    }
    // Four equal orders out of about a hundred would be a fixed seed.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(SafeStart, DamagedStoredLevelsStartASaneLevelWithAWarning) {
    struct Case {
        const char* name;
        engine::SettingValue stored;
        int level;
    };
    // A number above the range is expected to end at the top level, while one below it or a value
    // of the wrong type ends at level 1.
    const Case cases[] = {
        {"largest int", 2147483647, PlayerData::MAX_LEVEL},
        {"negative", -1, 1},
        {"text", std::string("three"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage_test::TempFolder data;
        Store(data.Path(), "Level", c.stored);
        log->Clear();
        StartUp(data.Path());
        EXPECT_EQ(LevelBuilder::CurrentLevel(), c.level);
        EXPECT_TRUE(log->Contains("The stored value of 'Level' is ")) << c.name;
        // The streamed front() is evaluated just when the check fails, which means the list has at
        // least one line, so an empty list is not touched.
        EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty()) << log->Lines(engine::LogLevel::Error).front();
    }
}

TEST_F(SafeStart, ALostOrDamagedStoreGoesOnFromTheLastFinishedLevel) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path& store);
        // Whether settings.db.bad must exist afterwards. That is expected just for the garbage
        // file; an empty or deleted store leaves nothing to keep.
        bool movedAside;
    };
    const Case cases[] = {
        {"garbage", [](const std::filesystem::path& store) { storage_test::WriteFile(store, std::string(4096, '\x17')); },
         true},
        {"empty", [](const std::filesystem::path& store) { storage_test::WriteFile(store, ""); }, false},
        {"deleted", [](const std::filesystem::path& store) { std::filesystem::remove(store); }, false},
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        storage_test::TempFolder data;
        {
            // Plays and wins level 1 in a complete run, which leaves both the store and its good
            // copy behind. The enclosing block destroys the app before the store file is damaged.
            AppOptions o = Headless(data.Path());
            o.autoplay = true;
            o.levels = 1;
            o.seed = 1;
            GameApp app(o);
            ASSERT_EQ(app.Run(), 0);
        }
        // Without this copy the recovery below would have nothing to go on from, so the case stops
        // here instead of failing later with a less clear message.
        ASSERT_TRUE(std::filesystem::exists(data / "settings.db.good"));
        damage.damage(data / engine::SqliteSettingsBackend::kFileName);
        log->Clear();

        StartUp(data.Path());

        EXPECT_EQ(LevelBuilder::CurrentLevel(), 2);  // the won level is kept
        // Adds both severities so that the recovery is reported exactly once, whichever of the two
        // levels a case logs it at.
        EXPECT_EQ(log->Lines(engine::LogLevel::Warning).size() + log->Lines(engine::LogLevel::Error).size(), 1u);
        EXPECT_TRUE(log->Contains("the game goes on from the last good copy"));
        EXPECT_EQ(std::filesystem::exists(data / "settings.db.bad"), damage.movedAside);
    }
}

// A copy of the shipped assets with one file damaged, as the project for one test.
class BrokenInstall {
public:
    // Copies, damages, then switches the root. Because the switch comes last, an exception from
    // the copy or the damage leaves the root as it was, even though the destructor doesn't run for
    // a half-built object. Build the GameApp after this object, so that it reads the damaged copy
    // and is destroyed before the root moves back.
    explicit BrokenInstall(const std::function<void(const std::filesystem::path& assets)>& damage) {
        std::filesystem::copy(std::filesystem::path(DEFLECT_SOURCE_DIR) / "assets", folder_.Path() / "assets",
                              std::filesystem::copy_options::recursive);
        damage(folder_.Path() / "assets");
        engine::Project::SetRoot(folder_.Path());
    }
    // Runs before folder_ is destroyed, so the root has left the folder by the time the folder's
    // owner goes.
    ~BrokenInstall() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }

private:
    storage_test::TempFolder folder_;
};

// Changes the first match alone and returns the text as it was when there is none. A caller that
// depends on the edit has to check that something changed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

void Edit(const std::filesystem::path& file, const std::function<std::string(std::string)>& change) {
    storage_test::WriteFile(file, change(storage_test::ReadFile(file)));
}

TEST_F(SafeStart, ALevelThatCannotBeOpenedIsNeverStartedAndTheScreenGoesOnToTheNext) {
    // Each damage is found with and without the verdicts packaged with the (undamaged) game.
    storage_test::TempFolder shipped;
    // Made while the root still points at the undamaged assets, before the first BrokenInstall, so
    // the verdicts describe good content and the damaged level has to be noticed as different from
    // them.
    const std::filesystem::path packaged = shipped / "packaged_verdicts.txt";
    {
        GameApp app(Headless(shipped.Path()));
        ASSERT_TRUE(engine::ContentCheck::MakePackaged(packaged));
        ASSERT_TRUE(engine::ContentCheck::Faults().empty());
    }
    using Damage = std::function<void(const std::filesystem::path&)>;
    const std::filesystem::path level = "levels/Level_1.scene";
    struct Case {
        const char* name;
        Damage damage;
        const char* fault;          // in the error line and on the screen
        bool liveLoad;              // forget the start-up check: the scene load itself fails
    };
    const Case cases[] = {
        {"truncated", [&](auto& a) { Edit(a / level, [](std::string t) { return t.substr(0, 300); }); },
         "assets/levels/Level_1.scene: /: not valid JSON", false},
        {"truncated, found by the load", [&](auto& a) { Edit(a / level, [](std::string t) { return t.substr(0, 300); }); },
         "assets/levels/Level_1.scene: /: not valid JSON", true},
        {"unknown component type",
         [&](auto& a) {
             Edit(a / level, [](std::string t) {
                 // The bad object goes in front of the existing ones and has a single component,
                 // so its fault sits at index 0 of both lists: /objects/0/components/0.
                 return Replace(t, "{\"objects\": [", "{\"objects\": [{\"name\": \"X\", \"components\": [{\"type\": \"NoSuchKind\"}]}, ");
             });
         },
         "assets/levels/Level_1.scene: /objects/0/components/0", true},
        {"unknown prefab",
         [&](auto& a) {
             // Replace alters just the first mention of the prefab, and the expected fault
             // /objects/0 ties that mention to the scene's first object.
             Edit(a / level, [](std::string t) { return Replace(t, "assets/prefabs/ground_cell.prefab", "assets/prefabs/gone.prefab"); });
         },
         "assets/levels/Level_1.scene: /objects/0", false},
        {"missing scene", [&](auto& a) { std::filesystem::remove(a / level); }, "Scene 'assets/levels/Level_1.scene' could not be loaded",
         false},
    };
    for (const Case& c : cases)
    for (const bool withPackaged : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (withPackaged ? ", packaged verdicts" : ""));
        // Declared before the app, so it is destroyed after it: the damaged assets stay in place
        // as long as the game runs.
        BrokenInstall install(c.damage);
        storage_test::TempFolder data;
        log->Clear();
        AppOptions options = Headless(data.Path());
        if (withPackaged) options.packagedVerdicts = packaged.string();
        GameApp app(options);
        if (withPackaged) EXPECT_LE(engine::ContentCheck::ScenesBuilt(), 1);  // the damaged level's alone
        if (c.liveLoad) {  // as if the file broke after start-up
            // Forgetting the verdicts makes the scene load find the fault by itself. The log is
            // cleared too, because the start-up check has already reported the fault and exactly
            // one error is expected below.
            engine::ContentCheck::Clear();
            log->Clear();
        }
        for (int i = 0; i < 5; ++i) app.Frame();

        EXPECT_NE(LevelBuilder::LoadError().find(c.fault), std::string::npos) << LevelBuilder::LoadError();
        auto errors = log->Lines(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << errors.back();
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_FALSE(log->Contains("level_start"));
        EXPECT_EQ(engine::FindObjectOfType<GameRoot>(), nullptr);  // the main scene is gone
        auto* screen = engine::FindObjectOfType<UI::LevelErrorScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->IsShown());
        EXPECT_EQ(screen->Fault(), LevelBuilder::LoadError());
        // Headless, the run ends at once and says so in its exit code.
        EXPECT_EQ(app.Run(), 4);

        // The three cases found by the start-up check go on to the button; the two live-load cases
        // end with the exit code.
        if (c.liveLoad) continue;
        // The button goes on to level 2, which plays.
        auto* next = engine::FindObjectOfType<engine::Button>();
        ASSERT_NE(next, nullptr);
        // The run has already returned its exit code, yet the same app can still be driven frame
        // by frame, which the finger relies on.
        e2e::Finger finger(app);
        finger.Tap(e2e::Finger::OnScreen(*next));
        ASSERT_TRUE(finger.WaitFor(GameStates::Building, 30));
        EXPECT_EQ(LevelBuilder::CurrentLevel(), 2);
        // The log held no level_start before the tap, so this line can come just from the level
        // started by the button.
        EXPECT_TRUE(log->Contains("SendEvent: level_start level_number: 2;level_name: Level_2;"));
        EXPECT_TRUE(LevelBuilder::LoadError().empty());
    }
}

TEST_F(SafeStart, ASettingsFileTheGameCannotPlayWithStopsItNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* from;  // nullptr: the whole file becomes `to`
        const char* to;
        const char* fault;  // in the error line and on the screen
    };
    const Case cases[] = {
        {"game.asset", "\"BlockLayer\": [\"Block\"]", "\"BlockLayer\": []",
         "assets/settings/game.asset: /fields/BallSettings/BlockLayer: is empty"},
        {"game.asset", "\"BlockLayer\": [\"Block\"]", "\"BlockLayer\": [\"Blocks\"]",
         "assets/settings/game.asset: /fields/BallSettings/BlockLayer/0: names no physics layer"},
        {"game.asset", "\"MinSpeed\": 8", "\"MinSpeed\": 0", "assets/settings/game.asset: /fields/BallSettings/MinSpeed:"},
        {"game.asset", "\"MaxSpeed\": 16", "\"MaxSpeed\": 4", "assets/settings/game.asset: /fields/BallSettings/MaxSpeed:"},
        {"locations.asset", nullptr, R"({"type": "LocationsSettings", "fields": {"Locations": []}})",
         "assets/settings/locations.asset: /fields/Locations: is empty"},
        {"debug.asset", "\"Index\": 0", "\"Index\": -2", "assets/settings/debug.asset: /fields/Index: is -2"},
    };
    // The damage lambdas below capture by reference, which is fine because BrokenInstall calls
    // them inside its constructor and doesn't store them.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        BrokenInstall install([&](const std::filesystem::path& assets) {
            Edit(assets / "settings" / c.file, [&](std::string text) {
                std::string edited = c.from ? Replace(text, c.from, c.to) : std::string(c.to);
                // Replace returns its input when the pattern is missing, so without this check a
                // reworded settings file would leave the case running on undamaged content.
                EXPECT_NE(edited, text) << "the shipped file changed; update the case";
                return edited;
            });
        });
        storage_test::TempFolder data;
        // Level 5 differs from both a fresh start and a skipped level, so the check after the tap
        // would notice a reset to 1 as well as a step to 6.
        Store(data.Path(), "Level", 5);
        log->Clear();
        GameApp app(Headless(data.Path()));
        for (int i = 0; i < 5; ++i) app.Frame();

        EXPECT_NE(LevelBuilder::LoadError().find(c.fault), std::string::npos) << LevelBuilder::LoadError();
        EXPECT_TRUE(log->Contains(c.fault));
        EXPECT_FALSE(log->Contains("level_start"));
        auto* screen = engine::FindObjectOfType<UI::LevelErrorScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->IsShown());
        EXPECT_EQ(app.Run(), 4);
        // Its button skips no level: nothing was played, and the same screen comes back.
        auto* next = engine::FindObjectOfType<engine::Button>();
        ASSERT_NE(next, nullptr);
        e2e::Finger(app).Tap(e2e::Finger::OnScreen(*next));
        // Gives the tap time to act and the load to fail again, so the fault checked below is read
        // after the retry.
        for (int i = 0; i < 10; ++i) app.Frame();
        EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 5);
        EXPECT_NE(LevelBuilder::LoadError().find(c.fault), std::string::npos);
    }
}

}  // namespace

// Scene files are parsed once per run: later loads build from the kept
// document, an edited file is read again, and a bad file fails every time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/data_module.h"
#include "engine/data/parsed_files.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"

namespace {

namespace fs = std::filesystem;

class ParsedScenes : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("deflect_parsed_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root_ / "assets/scenes");
        Write(R"({"objects": [{"name": "First"}]})");
        engine::Project::SetRoot(root_);
        engine::InstallDataLoading();
    }
    void TearDown() override {
        engine::ParsedFiles::Clear();
        fs::remove_all(root_);
    }

    void Write(const std::string& text) {
        const fs::path file = root_ / "assets/scenes/Level.scene";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        // A new time as well as new text, whatever the file system's clock resolution.
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(++edits_));
    }

    // The name of the loaded scene's first root, or the load's error.
    std::string Load() {
        auto op = engine::SceneManager::LoadSceneAsync("Level", engine::LoadSceneMode::Single);
        world.Step();
        if (!op->ErrorMessage().empty()) return "error: " + op->ErrorMessage();
        return op->GetScene()->Roots().front()->Name();
    }

    engine::HeadlessWorld world;
    fs::path root_;
    int edits_ = 0;
};

TEST_F(ParsedScenes, ReloadsAreFreshEditsAreSeenAndBadFilesFailEveryTime) {
    EXPECT_EQ(Load(), "First");
    engine::SceneManager::GetActiveScene()->Roots().front()->SetName("Renamed in play");
    EXPECT_EQ(Load(), "First");  // built afresh, not shared with the last load

    Write(R"({"objects": [{"name": "Second"}]})");
    EXPECT_EQ(Load(), "Second");

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {R"({"objects": [)", "error: assets/scenes/Level.scene: /: not valid JSON: "},
        {R"({"objects": [{"name": 5}]})", "error: assets/scenes/Level.scene: /objects/0/name: "},
        {R"({"objects": 1})", "error: assets/scenes/Level.scene: /objects: expected an array of objects"},
    };
    for (const auto& file : bad) {
        Write(file.text);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::string result = Load();
            EXPECT_EQ(result.rfind(file.error, 0), 0u) << file.text << " attempt " << attempt << ": " << result;
            EXPECT_EQ(engine::SceneManager::SceneCount(), 1) << file.text;  // the last good scene stays
        }
    }
    Write(R"({"objects": [{"name": "Mended"}]})");
    EXPECT_EQ(Load(), "Mended");
}

TEST_F(ParsedScenes, KeepsAtMostItsCapacityTheLeastRecentlyUsedMakingRoom) {
    const auto file = [&](std::size_t i) { return "assets/scenes/Many_" + std::to_string(i) + ".scene"; };
    const std::size_t count = engine::ParsedFiles::kCapacity + 10;
    for (std::size_t i = 0; i < count; ++i)
        std::ofstream(root_ / file(i), std::ios::binary) << R"({"objects": [{"name": "M"}]})";
    const auto first = engine::ParsedFiles::Get(file(0));
    const auto second = engine::ParsedFiles::Get(file(1));
    for (std::size_t i = 2; i < count; ++i) {
        engine::ParsedFiles::Get(file(i));
        engine::ParsedFiles::Get(file(0));  // in use all along: never the one that makes room
        EXPECT_LE(engine::ParsedFiles::KeptCount(), engine::ParsedFiles::kCapacity);
    }
    EXPECT_EQ(engine::ParsedFiles::Get(file(0)), first);
    // The second made room long ago: parsed again into a new document (the old one stays valid).
    const auto again = engine::ParsedFiles::Get(file(1));
    EXPECT_NE(again, second);
    EXPECT_EQ(*again, *second);
}

}  // namespace

// The board check before a level loads gives the verdict of the files as they
// are now, although it keeps verdicts between loads.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/project.h"
#include "game/levels/level_check.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

namespace fs = std::filesystem;

class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = folder_.Path();
        fs::create_directories(root_ / "assets/levels");
        fs::copy(fs::path(DEFLECT_SOURCE_DIR) / "assets/prefabs", root_ / "assets/prefabs", fs::copy_options::recursive);
        engine::Project::SetRoot(root_);
        LevelCheck::Clear();
    }
    void TearDown() override {
        LevelCheck::Clear();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    }

    // Writes the file and moves its modification time on, as an edit a while later would.
    void Write(const std::string& path, const std::string& text) {
        const fs::path file = root_ / path;
        const bool existed = fs::exists(file);
        const auto before = existed ? fs::last_write_time(file) : fs::file_time_type{};
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        if (existed) fs::last_write_time(file, before + std::chrono::seconds(2));
    }

    static std::string Level(int reflectorZ) {
        auto at = [](const char* prefab, int x, int z, const char* extra = "") {
            return std::string(R"({"prefab": "assets/prefabs/)") + prefab + R"(", "transform": {"localPosition": [)" +
                   std::to_string(x) + ", 0, " + std::to_string(z) + "]}" + extra + "}";
        };
        const char* buildable = R"(, "components": [{"type": "BuildableItem", "fields": {"PreferredPosition": 0}}])";
        return R"({"objects": [)" + at("ground_cell.prefab", 0, 0) + "," + at("ground_cell.prefab", 0, 5) + "," +
               at("ground_cell.prefab", 0, 10) + "," + at("ball.prefab", 0, 0) + "," +
               at("blocks/gates.prefab", 0, 10) + "," + at("blocks/reflector.prefab", 0, reflectorZ, buildable) + "]}";
    }

    storage_test::TempFolder folder_;
    fs::path root_;
};

TEST_F(LevelCheckTest, AnEditedLevelOrPrefabIsCheckedAgain) {
    const std::string scene = "assets/levels/Level_9.scene";
    Write(scene, Level(10));  // the reflector shares the gates' cell
    const std::string fault = LevelCheck::BoardFaults(scene, 6, "Level_9");
    EXPECT_NE(fault.find("Level_9: "), std::string::npos) << fault;
    EXPECT_EQ(LevelCheck::BoardFaults(scene, 6, "Level_9"), fault);

    Write(scene, Level(5));
    EXPECT_EQ(LevelCheck::BoardFaults(scene, 6, "Level_9"), "");
    EXPECT_NE(LevelCheck::BoardFaults(scene, 0, "Level_9"), "") << "the exit limit is part of the verdict";

    // A prefab the level reads: its cells turn into holes, and the reflector stands on no cell.
    const std::string cell = engine::Project::ReadText("assets/prefabs/ground_cell.prefab");
    Write("assets/prefabs/ground_cell.prefab", engine::Project::ReadText("assets/prefabs/blocks/hole.prefab"));
    EXPECT_NE(LevelCheck::BoardFaults(scene, 6, "Level_9"), "");
    Write("assets/prefabs/ground_cell.prefab", cell);
    EXPECT_EQ(LevelCheck::BoardFaults(scene, 6, "Level_9"), "");
}

TEST_F(LevelCheckTest, AMissingLevelIsLeftToItsLoadAndCheckedOnceItIsThere) {
    const std::string scene = "assets/levels/Level_8.scene";
    EXPECT_EQ(LevelCheck::BoardFaults(scene, 6, "Level_8"), "");
    Write(scene, Level(10));
    EXPECT_NE(LevelCheck::BoardFaults(scene, 6, "Level_8"), "");
}

}  // namespace

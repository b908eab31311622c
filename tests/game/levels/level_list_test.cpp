// The catalogue read entry by entry: a file the packaged verdicts vouch for
// loads without reading its entries, each entry reads to what a whole read
// gives, and a file that differs is read whole and checked as always.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/data/assets.h"
#include "engine/data/content_check.h"
#include "engine/data/data_error.h"
#include "engine/data/data_module.h"
#include "engine/data/parsed_files.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"
#include "game/levels/levels_settings.h"
#include "game/levels/levels_types.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCatalogue = "assets/settings/levels.asset";

// Three entries; the third spells its scene path with escapes.
constexpr const char* kText = R"({"type": "LevelsSettings", "fields": {"GroundMaterials": [], "Levels": [
  {"Scene": {"path": "assets/levels/A.scene"}, "Location": {"path": "assets/locations/L.scene"}, "Height": 6},
  {"Scene": {"path": "assets/levels/B.scene"}, "Location": {"path": "assets/locations/L.scene"}, "Height": 8,
   "overrideCameraY": true, "CameraY": 30.5, "Width": 3},
  {"Location": {"path": "assets/locations/L.scene"}, "Height": 9, "Scene": {"path": "assets\/levels\/C \"x\".scene"}}
], "groundMeshTemplate": null}})";

class LazyCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterLevelsTypes(); }
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("deflect_catalogue_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root_ / "assets/settings");
        Write(kText);
        engine::Project::SetRoot(root_);
        packaged_ = root_ / "packaged.txt";
        // The build's check over the files, in an engine of its own.
        engine::HeadlessWorld build;
        engine::InstallDataLoading();
        ASSERT_TRUE(engine::ContentCheck::MakePackaged(packaged_));
        ASSERT_TRUE(engine::ContentCheck::Faults().empty()) << engine::ContentCheck::Faults().front().message;
    }
    void TearDown() override {
        engine::ContentCheck::UsePackaged({});
        engine::ContentCheck::Clear();
        engine::ParsedFiles::Clear();
        fs::remove_all(root_);
    }
    void Write(const std::string& text) { std::ofstream(root_ / kCatalogue, std::ios::binary | std::ios::trunc) << text; }

    // The catalogue as a new engine loads it, with or without the packaged verdicts.
    LevelsSettings& Load(engine::HeadlessWorld& world, bool packaged) {
        (void)world;
        engine::InstallDataLoading();
        engine::ContentCheck::UsePackaged(packaged ? packaged_ : fs::path());
        return engine::Assets::Load<LevelsSettings>(kCatalogue);
    }

    fs::path root_, packaged_;
};

void ExpectSame(const LevelData& a, const LevelData& b) {
    EXPECT_EQ(a.Scene.path, b.Scene.path);
    EXPECT_EQ(a.Location.path, b.Location.path);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.overrideCameraY, b.overrideCameraY);
    EXPECT_EQ(a.CameraY, b.CameraY);
}

TEST_F(LazyCatalogue, AVouchedFileReadsEachEntryWhenAskedToWhatAWholeReadGives) {
    std::vector<LevelData> whole;
    {
        engine::HeadlessWorld world;
        LevelsSettings& levels = Load(world, false);
        EXPECT_EQ(levels.Levels.ReadCount(), 3u);
        whole = levels.Levels.All();
    }
    engine::HeadlessWorld world;
    LevelsSettings& levels = Load(world, true);
    ASSERT_EQ(levels.Count(), 3);
    EXPECT_EQ(levels.Levels.ReadCount(), 0u);

    ExpectSame(levels.Item(2), whole[1]);
    EXPECT_EQ(levels.Levels.ReadCount(), 1u);
    EXPECT_EQ(&levels.Item(2), &levels.Levels[1]);  // read once, then kept
    // A copy shares the text and reads on its own; an entry moved by Assign keeps where it lies.
    LevelList copy = levels.Levels;
    copy.Assign(0, levels.Levels, 2);
    ExpectSame(copy[0], whole[2]);
    EXPECT_EQ(levels.Levels.ReadCount(), 1u);
    // A scene is found reading only the entries whose text can name it (and the one with escapes).
    EXPECT_EQ(levels.Levels.FindScene("assets/levels/A.scene"), 0);
    EXPECT_EQ(levels.Levels.FindScene("assets/levels/C \"x\".scene"), 2);
    EXPECT_EQ(levels.Levels.FindScene("assets/levels/D.scene"), -1);
    EXPECT_EQ(levels.Levels.ReadCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) ExpectSame(levels.Levels[i], whole[i]);
    EXPECT_THROW(levels.Item(4), std::out_of_range);
}

TEST_F(LazyCatalogue, AFileThatDiffersFromThePackagedOneIsReadWholeAndChecked) {
    // The same entries with one that names no scene: not vouched for, so its fault is found at load.
    std::string text = kText;
    text.replace(text.find(R"("Scene": {"path": "assets/levels/B.scene"}, )"),
                 std::string(R"("Scene": {"path": "assets/levels/B.scene"}, )").size(), "");
    Write(text);
    engine::HeadlessWorld world;
    engine::InstallDataLoading();
    engine::ContentCheck::UsePackaged(packaged_);
    try {
        engine::Assets::Load<LevelsSettings>(kCatalogue);
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("/fields/Levels/1/Scene"), std::string::npos) << e.what();
    }
}

}  // namespace

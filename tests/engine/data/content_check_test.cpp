// The start-up content check keeps its scenes' verdicts between runs: reused
// while no file under assets/ changed, built again after any change, and a
// damaged kept file only costs a full check. Verdicts packaged at build time
// spare even a first start the building of a scene whose bytes they know.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/content_check.h"
#include "engine/data/data_module.h"
#include "engine/data/parsed_files.h"
#include "engine/data/project.h"
#include "engine/platform/headless/headless_world.h"

namespace {

namespace fs = std::filesystem;

class KeptVerdictsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("deflect_verdicts_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root_ / "assets/scenes");
        Write("assets/scenes/Good.scene", R"({"objects": [{"name": "Good"}]})");
        Write("assets/scenes/Broken.scene", R"({"objects": 1})");
        Write("assets/notes.txt", "not checked, but part of what the verdicts stand on");
        engine::Project::SetRoot(root_);
        engine::InstallDataLoading();
        kept_ = root_ / "data/verdicts.txt";
        fs::create_directories(kept_.parent_path());
    }
    void TearDown() override {
        engine::ContentCheck::Clear();
        engine::ParsedFiles::Clear();
        fs::remove_all(root_);
    }

    void Write(const std::string& path, const std::string& text) {
        const fs::path file = root_ / path;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        Touch(path);
    }
    // A new modification time, whatever the file system's clock resolution.
    void Touch(const std::string& path) {
        fs::last_write_time(root_ / path, fs::file_time_type::clock::now() + std::chrono::seconds(++edits_));
    }

    // The faulty files of one run, and how many scenes it built.
    std::pair<std::vector<std::string>, int> Check(bool keep = true, const fs::path& packaged = {}) {
        std::vector<std::string> files;
        for (const engine::ContentFault& fault : engine::ContentCheck::Run(keep ? kept_ : fs::path(), packaged))
            files.push_back(fault.file);
        return {files, engine::ContentCheck::ScenesBuilt()};
    }

    engine::HeadlessWorld world;
    fs::path root_, kept_;
    int edits_ = 0;
};

using Files = std::vector<std::string>;

TEST_F(KeptVerdictsTest, VerdictsAreReusedUntilAnyFileChanges) {
    const Files broken{"assets/scenes/Broken.scene"};
    EXPECT_EQ(Check(), std::make_pair(broken, 2));
    const std::string message = engine::ContentCheck::FaultOf("assets/scenes/Broken.scene")->message;
    EXPECT_EQ(Check(), std::make_pair(broken, 0));
    // The kept fault is the one the build found, word for word.
    EXPECT_EQ(engine::ContentCheck::FaultOf("assets/scenes/Broken.scene")->message, message);

    // A new time on the same bytes changes nothing.
    Touch("assets/scenes/Good.scene");
    EXPECT_EQ(Check(), std::make_pair(broken, 0));

    // Any changed byte builds every scene again: a scene, or a file a scene may stand on.
    Write("assets/scenes/Broken.scene", R"({"objects": [{"name": "Mended"}]})");
    EXPECT_EQ(Check(), std::make_pair(Files{}, 2));
    EXPECT_EQ(Check(), std::make_pair(Files{}, 0));
    Write("assets/notes.txt", "changed");
    EXPECT_EQ(Check(), std::make_pair(Files{}, 2));
    Write("assets/scenes/Good.scene", R"({"objects": [{"name": 5}]})");
    EXPECT_EQ(Check(), std::make_pair(Files{"assets/scenes/Good.scene"}, 2));
    EXPECT_EQ(Check(), std::make_pair(Files{"assets/scenes/Good.scene"}, 0));
    // A new file, and a file gone.
    Write("assets/scenes/New.scene", R"({"objects": []})");
    EXPECT_EQ(Check(), std::make_pair(Files{"assets/scenes/Good.scene"}, 3));
    fs::remove(root_ / "assets/scenes/New.scene");
    EXPECT_EQ(Check(), std::make_pair(Files{"assets/scenes/Good.scene"}, 2));

    // Without a kept file every run builds every scene.
    EXPECT_EQ(Check(false), std::make_pair(Files{"assets/scenes/Good.scene"}, 2));
}

TEST_F(KeptVerdictsTest, ADamagedOrForeignKeptFileOnlyCostsAFullCheck) {
    const Files broken{"assets/scenes/Broken.scene"};
    ASSERT_EQ(Check(), std::make_pair(broken, 2));
    std::string whole;
    {
        std::ifstream in(kept_, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string damaged[] = {
        whole.substr(0, whole.size() / 2),       // cut short
        "",                                      // empty
        "some other file\n" + whole,             // not ours
        whole.substr(0, whole.find("fault ")) +  // the fault lost: the file must not say "no faults"
            "end\n",
    };
    for (const std::string& text : damaged) {
        std::ofstream(kept_, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(Check(), std::make_pair(broken, 2)) << text.size();
        EXPECT_EQ(Check(), std::make_pair(broken, 0)) << text.size();
    }
}

TEST_F(KeptVerdictsTest, PackagedVerdictsStandForTheScenesWhoseBytesTheyKnow) {
    Write("assets/scenes/Other.scene", R"({"objects": []})");
    const fs::path packaged = root_ / "packaged.txt";
    ASSERT_TRUE(engine::ContentCheck::MakePackaged(packaged));
    const std::string message = engine::ContentCheck::FaultOf("assets/scenes/Broken.scene")->message;
    const Files broken{"assets/scenes/Broken.scene"};

    // A first start (no kept file) builds nothing and still reports the broken scene, word for word.
    EXPECT_EQ(Check(true, packaged), std::make_pair(broken, 0));
    EXPECT_EQ(engine::ContentCheck::FaultOf("assets/scenes/Broken.scene")->message, message);
    EXPECT_EQ(Check(true, packaged), std::make_pair(broken, 0));

    // A scene that differs from the packaged one is built, and only it; a new one too.
    fs::remove(kept_);
    Write("assets/scenes/Good.scene", R"({"objects": [{"name": 5}]})");
    Write("assets/scenes/New.scene", R"({"objects": []})");
    EXPECT_EQ(Check(true, packaged), std::make_pair(Files{"assets/scenes/Broken.scene", "assets/scenes/Good.scene"}, 2));
    EXPECT_EQ(Check(true, packaged), std::make_pair(Files{"assets/scenes/Broken.scene", "assets/scenes/Good.scene"}, 0));
    // A mended copy of the broken scene is believed only once it is built.
    fs::remove(kept_);
    Write("assets/scenes/Broken.scene", R"({"objects": [{"name": "Mended"}]})");
    EXPECT_EQ(Check(true, packaged), std::make_pair(Files{"assets/scenes/Good.scene"}, 3));

    // Any other file that differs (scenes stand on it) builds every scene; so does a damaged packaged file.
    fs::remove(kept_);
    Write("assets/notes.txt", "changed");
    EXPECT_EQ(Check(true, packaged), std::make_pair(Files{"assets/scenes/Good.scene"}, 4));
    fs::resize_file(packaged, fs::file_size(packaged) / 2);
    EXPECT_EQ(Check(false, packaged), std::make_pair(Files{"assets/scenes/Good.scene"}, 4));
}

}  // namespace

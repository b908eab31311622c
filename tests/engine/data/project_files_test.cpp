// The project's file listing and reading, on a folder of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/data/project.h"

namespace {

namespace fs = std::filesystem;

class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("deflect_project_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root_ / "assets/levels/deep");
        fs::create_directories(root_ / "elsewhere");
        engine::Project::SetRoot(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    fs::path root_;
};

TEST_F(ProjectFiles, ListsRegularFilesBelowAFolderByEndingSortedWithLinksToFilesButNotToFolders) {
    Write("assets/levels/b.scene", "{}");
    Write("assets/levels/a.scene", "{}");
    Write("assets/levels/deep/c.scene", "{}");
    Write("assets/levels/notes.txt", "");
    Write("elsewhere/d.scene", "{}");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "assets/levels/linked_folder");
    fs::create_symlink(root_ / "elsewhere/d.scene", root_ / "assets/levels/linked.scene");
    fs::create_symlink(root_ / "missing.scene", root_ / "assets/levels/dangling.scene");
    fs::create_directory(root_ / "assets/levels/folder.scene");

    const std::vector<std::string> scenes = {"assets/levels/a.scene", "assets/levels/b.scene",
                                             "assets/levels/deep/c.scene", "assets/levels/linked.scene"};
    EXPECT_EQ(engine::Project::ListFiles("assets", ".scene"), scenes);
    EXPECT_EQ(engine::Project::ListFiles("assets/levels/", ".scene"), scenes);
    EXPECT_EQ(engine::Project::ListFiles("assets", ".txt"), std::vector<std::string>{"assets/levels/notes.txt"});
    EXPECT_EQ(engine::Project::ListFiles("assets", "").size(), 5u);
    EXPECT_TRUE(engine::Project::ListFiles("assets/none", "").empty());
}

TEST_F(ProjectFiles, ReadsAWholeFileOrSaysItCannotBeOpened) {
    std::string bytes(70000, 'x');
    bytes[3] = '\0';
    Write("assets/big.bin", bytes);
    Write("assets/empty.txt", "");
    EXPECT_EQ(engine::Project::ReadText("assets/big.bin"), bytes);
    EXPECT_EQ(engine::Project::ReadText("assets/empty.txt"), "");
    try {
        engine::Project::ReadText("assets/none.txt");
        ADD_FAILURE() << "a missing file was read";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.File(), "assets/none.txt");
    }
}

}  // namespace

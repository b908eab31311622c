#pragma once
// A scratch copy of the project's assets (the shipped levels left out) in a
// folder of its own, so a test can add level scenes the game packages and
// plays as its own. The project root points at the copy while it lives.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/project.h"
#include "game/board/level_source.h"

class ScratchProject {
public:
    ScratchProject() : previous_(engine::Project::Root()) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("deflect-scratch-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        fs::remove_all(root_);
        const fs::path source = fs::path(DEFLECT_SOURCE_DIR) / "assets";
        fs::create_directories(root_ / "assets");
        for (const auto& entry : fs::directory_iterator(source)) {
            if (entry.path().filename() == "levels") continue;
            fs::copy(entry.path(), root_ / "assets" / entry.path().filename(), fs::copy_options::recursive);
        }
        fs::create_directories(root_ / "assets/levels");
        engine::Project::SetRoot(root_);
    }
    ~ScratchProject() {
        engine::Project::SetRoot(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchProject(const ScratchProject&) = delete;
    ScratchProject& operator=(const ScratchProject&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // Writes the level source `text` as assets/levels/<name>.scene; returns its project path.
    std::string AddLevel(const std::string& name, const std::string& text) const {
        const Puzzle::LevelSource source = Puzzle::ParseLevelSource(name, text);
        std::ofstream(root_ / Puzzle::ScenePath(source)) << Puzzle::WriteLevelScene(source);
        return Puzzle::ScenePath(source);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
    static inline int count_ = 0;
};

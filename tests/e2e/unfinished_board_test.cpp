// An unfinished board outlives the game: the real executable is killed in
// mid-build and the next start shows the same blocks on the same cells; a
// stored board that does not fit is dropped; pick-ups are kept; a finished
// level forgets its board.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "engine/ui/slider.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/board_layout.h"
#include "game/flow/game_root.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "game/ui/ui_root.h"
#include "tests/e2e/finger.h"
#include "tests/e2e/headless_options.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using e2e::Finger;

AppOptions Options(const std::filesystem::path& dataDir) {
    AppOptions o = e2e::HeadlessOptions(dataDir);
    return o;
}

void Store(const std::filesystem::path& dataDir, const char* key, engine::SettingValue value) {
    engine::SqliteSettingsBackend store(dataDir / engine::SqliteSettingsBackend::kFileName);
    ASSERT_TRUE(store.Set(key, std::move(value)));
}

int SnapIndexOf(const UI::BuildItem& entry) {
    return BoardLayout::Current().SnapPointIndex(entry.BlockTemplate()->PreferredSnapPoint().Get());
}

std::size_t LevelStarts(const engine::CaptureSink& log) {
    std::size_t starts = 0;
    for (const std::string& line : log.Lines()) starts += line.rfind("SendEvent: level_start", 0) == 0;
    return starts;
}

// A look at a shipped level before the real play: a throw-away game on a
// scratch folder, started at `level` and waiting in Building.
class Probe {
public:
    explicit Probe(int level) {
        Store(scratch_.Path(), "Level", level);
        app_ = std::make_unique<GameApp>(Options(scratch_.Path()));
        ready_ = Finger(*app_).WaitFor(GameStates::Building);
        app_->Frame();
    }
    bool Ready() const { return ready_; }
    std::size_t Cells() const { return GameRoot::Instance().SnapPoints().size(); }
    std::size_t Entries() const { return UIRoot::Instance().BuildPanel()->Items().size(); }
    std::string LevelName() const { return LevelBuilder::GetLevelName(LevelBuilder::CurrentLevelData()->Scene.ScenePath()); }

private:
    storage_test::TempFolder scratch_;
    std::unique_ptr<GameApp> app_;
    bool ready_ = false;
};

class UnfinishedBoard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        // The first shipped level with three cells or more: two drops leave it in Building.
        for (level = 1; level <= 40; ++level) {
            Probe probe(level);
            if (probe.Ready() && probe.Cells() >= 3) return;
        }
    }
    static inline int level = 0;
    static std::string Level() { return "level " + std::to_string(level); }

    // Starts the game on `data` and waits for the Building phase.
    void Start() {
        app = std::make_unique<GameApp>(Options(data.Path()));
        finger = std::make_unique<Finger>(*app);
        ASSERT_TRUE(finger->WaitFor(GameStates::Building));
        app->Frame();  // the panel lays its entries out
    }
    const std::vector<engine::Ref<UI::BuildItem>>& Entries() const { return UIRoot::Instance().BuildPanel()->Items(); }

    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Finger> finger;
};

// The real game, headless, playing `script`; its stdout comes through the returned pipe.
pid_t StartGame(const std::filesystem::path& dataDir, const std::filesystem::path& script, FILE*& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv("DEFLECT_PROJECT_DIR", DEFLECT_SOURCE_DIR, 1);
        unsetenv("DEFLECT_ANALYTICS_URL");
        execl(DEFLECT_GAME_EXE, DEFLECT_GAME_EXE, "--headless", "--script", script.c_str(), "--data-dir",
              dataDir.c_str(), "--max-seconds", "600", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    out = fdopen(fds[0], "r");
    return child;
}

// Reads lines from `out` until one holds `text`; false at the end of the output.
bool ReadUntil(FILE* out, const std::string& text) {
    char* line = nullptr;
    std::size_t size = 0;
    bool found = false;
    while (!found && getline(&line, &size, out) >= 0) found = std::string(line).find(text) != std::string::npos;
    free(line);
    return found;
}

TEST_F(UnfinishedBoard, TheGameKilledInBuildingAfterTwoDropsStartsAgainWithTheSameTwoBlocksOnTheSameCells) {
    // Where the finger goes: the first two entries, each onto the other's cell,
    // so that a board restored with entries or cells mixed up shows.
    std::vector<Placement> expected;
    std::ostringstream script;
    {
        Probe probe(level);
        ASSERT_TRUE(probe.Ready());
        const auto& entries = UIRoot::Instance().BuildPanel()->Items();
        ASSERT_GE(probe.Cells(), 3u);
        const auto& points = GameRoot::Instance().SnapPoints();
        for (int i = 0; i < 2; ++i) {
            const UI::BuildItem& entry = *entries[static_cast<std::size_t>(i)];
            const UI::BuildItem& other = *entries[static_cast<std::size_t>(1 - i)];
            const glm::vec2 from = Finger::OnScreen(entry);
            const glm::vec2 to = Finger::OnScreen(*points.at(static_cast<std::size_t>(SnapIndexOf(other))));
            const int start = 60 + 30 * i;
            script << start << "f down " << from.x << ' ' << from.y << '\n';
            for (int step = 1; step <= 4; ++step) {
                const glm::vec2 at = from + (to - from) * (step / 4.0f);
                script << start + step << "f move " << at.x << ' ' << at.y << '\n';
            }
            script << start + 5 << "f up " << to.x << ' ' << to.y << '\n';
            expected.push_back({SnapIndexOf(other), i});
        }
    }
    std::sort(expected.begin(), expected.end(), [](const Placement& a, const Placement& b) { return a.snapPoint < b.snapPoint; });

    Store(data.Path(), "Level", level);
    const std::filesystem::path file = data / "two_drops.input";
    std::ofstream(file) << script.str();
    FILE* out = nullptr;
    const pid_t game = StartGame(data.Path(), file, out);
    ASSERT_GT(game, 0);
    const bool stored = ReadUntil(out, "Unfinished board of " + Level() + " stored: 2 blocks.");
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    fclose(out);
    ASSERT_TRUE(stored) << "the game never stored its second drop";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    log->Clear();
    Start();
    EXPECT_TRUE(log->Has("Restored the unfinished board of " + Level() + ": 2 blocks."));
    const BoardLayout layout = BoardLayout::Current();
    EXPECT_EQ(layout.Placements(), expected);
    for (Core::BuildableItem* block : engine::FindObjectsOfType<Core::BuildableItem>()) {
        if (!block->BuiltPoint()) continue;
        const glm::vec3 want = block->BuiltPoint()->BlockPosition() - block->PositionInBlock();
        const glm::vec3 at = block->GetTransform().Position();
        EXPECT_NEAR(at.x, want.x, 1e-3f);
        EXPECT_NEAR(at.y, 0.0f, 1e-3f);
        EXPECT_NEAR(at.z, want.z, 1e-3f);
    }
    for (int i = 0; i < 30; ++i) app->Frame();
    EXPECT_EQ(GameRoot::Instance().CurrentState(), GameStates::Building);  // one cell is still free
    EXPECT_EQ(LevelStarts(*log.operator->()), 1u);
    EXPECT_TRUE(log->Contains("SendEvent: level_start level_number: " + std::to_string(level) + ";"));
    EXPECT_TRUE(log->Contains(";level_count: 2;"));  // the killed run counted the first start
    EXPECT_TRUE(log->Lines(engine::LogLevel::Error).empty()) << log->Lines(engine::LogLevel::Error).front();
}

TEST_F(UnfinishedBoard, AStoredBoardThatDoesNotFitTheLevelIsDroppedWithAWarning) {
    std::string fingerprint, cells, entries;
    {
        Probe probe(level);
        ASSERT_TRUE(probe.Ready());
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(BoardLayout::Current().Fingerprint(probe.LevelName())));
        fingerprint = hex;
        cells = std::to_string(probe.Cells());
        entries = std::to_string(probe.Entries());
    }
    const std::string here = std::to_string(level) + ";", other = std::to_string(level + 1) + ";";
    struct Case {
        std::string stored;
        std::string warning;  // empty: the board is restored as stored
        std::vector<Placement> restored = {{0, 0}};
    };
    const Case cases[] = {
        {here + fingerprint + ";0:0", ""},  // fits: restored
        {here + "0badf00d;0:0", "no longer fits the level"},
        {here + fingerprint + ";0:" + entries, "no longer fits the level"},
        {here + fingerprint + ";" + cells + ":0", "no longer fits the level"},
        // Panel entries are never used up: one entry on two cells is a board a player builds.
        {here + fingerprint + ";0:0,1:0", "", {{0, 0}, {1, 0}}},
        {other + fingerprint + ";0:0", "is of level " + std::to_string(level + 1) + ", not of " + Level()},
        {here + fingerprint + ";0:0,0:1", "cannot be read"},
        {"two blocks", "cannot be read"},
        // A huge damaged value with control characters: the line stays short and one line.
        {"\x1b[2J" + std::string(10 * 1024 * 1024, '7') + "\n", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        app.reset();
        log->Clear();
        storage_test::TempFolder folder;
        Store(folder.Path(), "Level", level);
        Store(folder.Path(), PlayerData::SAVED_BOARD_KEY, c.stored);
        app = std::make_unique<GameApp>(Options(folder.Path()));
        ASSERT_TRUE(Finger(*app).WaitFor(GameStates::Building));
        const std::vector<Placement> placements = BoardLayout::Current().Placements();
        if (c.warning.empty()) {
            EXPECT_EQ(placements, c.restored);
            EXPECT_TRUE(log->Lines(engine::LogLevel::Warning).empty());
            continue;
        }
        EXPECT_TRUE(placements.empty());
        ASSERT_EQ(log->Lines(engine::LogLevel::Warning).size(), 1u);
        const std::string line = log->Lines(engine::LogLevel::Warning)[0];
        EXPECT_NE(line.find(c.warning), std::string::npos) << line.substr(0, 300);
        EXPECT_LT(line.size(), 400u);
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }));
        EXPECT_FALSE(PlayerData::Instance().HasSavedBoard());
        EXPECT_EQ(LevelStarts(*log.operator->()), 1u);
    }
    app.reset();
}

TEST_F(UnfinishedBoard, APickUpIsStoredAndAWonLevelForgetsItsBoard) {
    Store(data.Path(), "Level", 1);
    Start();
    const engine::Ref<UI::BuildItem> first = Entries()[0], second = Entries()[1];
    const glm::vec2 firstCell = Finger::OnScreen(*first->BlockTemplate()->PreferredSnapPoint());
    finger->Drag(Finger::OnScreen(*first), firstCell);
    ASSERT_EQ(BoardLayout::Current().Placements().size(), 1u);
    const std::string oneBlock = PlayerData::Instance().SavedBoard();
    EXPECT_NE(oneBlock.find(";" + std::to_string(SnapIndexOf(*first)) + ":0"), std::string::npos) << oneBlock;

    // A long press on the built block takes it up; let go off the board, it is gone.
    auto& screen = *app->Headless();
    screen.PointerDown(firstCell);
    for (int i = 0; i < 50; ++i) app->Frame();
    screen.PointerMove({20, 1900});
    app->Frame();
    screen.PointerUp({20, 1900});
    for (int i = 0; i < 5; ++i) app->Frame();
    EXPECT_TRUE(BoardLayout::Current().Placements().empty());
    EXPECT_EQ(PlayerData::Instance().SavedBoard(), oneBlock.substr(0, oneBlock.rfind(';') + 1));

    finger->Drag(Finger::OnScreen(*first), firstCell);
    finger->Drag(Finger::OnScreen(*second), Finger::OnScreen(*second->BlockTemplate()->PreferredSnapPoint()));
    ASSERT_TRUE(finger->WaitFor(GameStates::PowerSelect, 60));
    EXPECT_TRUE(PlayerData::Instance().HasSavedBoard());  // killed now, the full board would come back
    const glm::vec2 slider = Finger::OnScreen(*engine::FindObjectOfType<engine::Slider>());
    finger->Drag(slider, slider + glm::vec2(0, 40));
    ASSERT_TRUE(finger->WaitFor(GameStates::Finish));
    EXPECT_TRUE(log->Contains("result: win;"));
    EXPECT_FALSE(PlayerData::Instance().HasSavedBoard());
}

}  // namespace

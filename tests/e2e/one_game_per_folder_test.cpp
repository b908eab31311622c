// Two copies of the game on one data folder: the second says so and leaves
// every file of the folder as it found it, whether it is started in this
// process or as the game's own executable.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/data/project.h"
#include "engine/storage/data_folder_lock.h"
#include "game/levels/level_builder.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

AppOptions Headless(const std::filesystem::path& dataDir) {
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.maxSeconds = 60;
    return o;
}

// Every file of the folder with its bytes and its time of change.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Snapshot(
    const std::filesystem::path& folder) {
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = {storage_test::ReadFile(entry.path()), entry.last_write_time()};
    return files;
}

class OneGamePerFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Project::SetRoot(DEFLECT_SOURCE_DIR); }

    // A folder a game has played one level on.
    void PlayOneLevel() {
        AppOptions o = Headless(data.Path());
        o.autoplay = true;
        o.levels = 1;
        o.seed = 1;
        GameApp app(o);
        ASSERT_EQ(app.Run(), 0);
    }

    storage_test::TempFolder data;
    engine::ScopedLogCapture log;
};

TEST_F(OneGamePerFolder, ASecondGameOnTheFolderStopsBeforeItTouchesAnything) {
    PlayOneLevel();
    auto first = std::make_unique<GameApp>(Headless(data.Path()));
    for (int i = 0; i < 3; ++i) first->Frame();
    const int level = LevelBuilder::CurrentLevel();
    const auto before = Snapshot(data.Path());

    try {
        GameApp second(Headless(data.Path()));
        FAIL() << "a second game started on the folder";
    } catch (const DataFolderBusyError& busy) {
        EXPECT_STREQ(busy.what(), "Deflect is already running with this data folder.");
    }
    EXPECT_EQ(Snapshot(data.Path()), before);

    // Once the first has gone, the next game starts where it left off.
    first.reset();
    GameApp next(Headless(data.Path()));
    for (int i = 0; i < 3; ++i) next.Frame();
    EXPECT_EQ(LevelBuilder::CurrentLevel(), level);
}

TEST_F(OneGamePerFolder, TheGamesExecutableSaysSoOnStderrAndExitsWithSix) {
    engine::DataFolderLock held = engine::DataFolderLock::Acquire(data.Path());
    ASSERT_TRUE(held.Held());
    const auto before = Snapshot(data.Path());
    int errFds[2];
    ASSERT_EQ(pipe(errFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(errFds[1], STDERR_FILENO);
        close(errFds[0]);
        close(errFds[1]);
        setenv("DEFLECT_PROJECT_DIR", DEFLECT_SOURCE_DIR, 1);
        unsetenv("DEFLECT_ANALYTICS_URL");
        execl(DEFLECT_GAME_EXE, DEFLECT_GAME_EXE, "--headless", "--autoplay", "--data-dir", data.Path().c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errFds[1]);
    std::string err;
    char buffer[512];
    for (ssize_t got; (got = read(errFds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(got));
    close(errFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 6);
    EXPECT_EQ(err, "Deflect is already running with this data folder.\n");
    EXPECT_EQ(Snapshot(data.Path()), before);
}

}  // namespace

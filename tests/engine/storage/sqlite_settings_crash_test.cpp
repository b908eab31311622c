// A writer killed at any moment leaves a settings file that reopens cleanly
// and holds either the last value it acknowledged or the one it was writing,
// whether its writes waited for the disk or not.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "engine/base/log.h"
#include "engine/storage/sqlite_settings_backend.h"
#include "storage_fixtures.h"

namespace {

using engine::SqliteSettingsBackend;

constexpr const char* kKey = "counter";
constexpr int kKills = 300;
// The writer is killed after the parent has read a random number of its
// acknowledgements, from none (killed while opening) to this many.
constexpr int kMostAcksBeforeKill = 6;

int StoredCounter(const engine::SettingsBackend& backend) {
    auto value = backend.Find(kKey);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : 0;
}

// The child: counts up from the stored value forever, writing each new value
// to `ackFd` once Set has returned true. Every other write does not wait for
// the disk: a killed process must lose neither kind. Never returns.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int ackFd) {
    engine::Log::SetConsoleEnabled(false);
    SqliteSettingsBackend backend(file);
    if (!backend.IsFileOpen()) _exit(2);
    for (int counter = StoredCounter(backend) + 1;; ++counter) {
        const auto durability = counter % 2 ? engine::WriteDurability::Unsynced : engine::WriteDurability::Synced;
        if (!backend.Set(kKey, counter, durability)) _exit(3);
        if (write(ackFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
}

// Reads one acknowledgement; false at the end of the pipe.
bool ReadAck(int fd, int& ack) {
    ssize_t got;
    do {
        got = read(fd, &ack, sizeof ack);
    } while (got < 0 && errno == EINTR);
    return got == sizeof ack;
}

TEST(SqliteSettingsCrash, AKilledWriterLeavesTheLastAcknowledgedValueOrTheNext) {
    storage_test::TempFolder folder;
    std::filesystem::path file = folder / SqliteSettingsBackend::kFileName;
    std::mt19937 random(20240611);  // a fixed seed: the same kill points on every run
    std::uniform_int_distribution<int> acksBeforeKill(0, kMostAcksBeforeKill);
    int confirmed = 0;  // the value the parent last read back
    int acknowledgedAtLeast = 0;
    int unacknowledgedWrites = 0;  // kills that fell after a commit and before its acknowledgement

    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunWriter(file, pipeFds[1]);
        }
        close(pipeFds[1]);

        int lastAck = confirmed;
        int ack = 0;
        int wanted = acksBeforeKill(random);
        acknowledgedAtLeast += wanted;
        for (int read = 0; read < wanted && ReadAck(pipeFds[0], ack); ++read) lastAck = ack;
        ::kill(child, SIGKILL);
        // Acknowledgements the child sent before it died still count.
        while (ReadAck(pipeFds[0], ack)) lastAck = ack;
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the writer stopped by itself with status " << status;

        engine::ScopedLogCapture log;
        SqliteSettingsBackend reopened(file);
        ASSERT_TRUE(reopened.IsFileOpen()) << "kill " << kill;
        ASSERT_TRUE(log->Entries().empty()) << "kill " << kill << ": " << log->Entries().front().message;
        int stored = StoredCounter(reopened);
        ASSERT_TRUE(stored == lastAck || stored == lastAck + 1)
            << "kill " << kill << ": stored " << stored << ", last acknowledged " << lastAck;
        unacknowledgedWrites += stored - lastAck;
        confirmed = stored;
    }

    EXPECT_GE(confirmed, acknowledgedAtLeast);
    RecordProperty("unacknowledged_writes", unacknowledgedWrites);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().string().find(".bad"), std::string::npos) << entry.path();
    }
}

}  // namespace

#include "engine/storage/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage_fixtures.h"

namespace {

using engine::DataFolderLock;
using storage_test::TempFolder;

TEST(DataFolderLock, OneHolderAtATimeAndTheLockFileIsNeverWritten) {
    TempFolder folder;
    DataFolderLock first = DataFolderLock::Acquire(folder.Path());
    ASSERT_TRUE(first.Held()) << first.Reason();
    DataFolderLock second = DataFolderLock::Acquire(folder.Path());
    EXPECT_EQ(second.GetStatus(), DataFolderLock::Status::Busy);
    EXPECT_EQ(storage_test::ReadFile(folder / DataFolderLock::kFileName), "");

    DataFolderLock moved = std::move(first);
    EXPECT_EQ(DataFolderLock::Acquire(folder.Path()).GetStatus(), DataFolderLock::Status::Busy);
    moved.Release();
    EXPECT_TRUE(DataFolderLock::Acquire(folder.Path()).Held());
}

TEST(DataFolderLock, AKilledHolderLeavesNoLockBehind) {
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock = DataFolderLock::Acquire(folder.Path());
        char held = lock.Held() ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(DataFolderLock::Acquire(folder.Path()).GetStatus(), DataFolderLock::Status::Busy);
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_TRUE(DataFolderLock::Acquire(folder.Path()).Held());
}

TEST(DataFolderLock, AFolderWhereNoLockCanBeTakenSaysWhy) {
    TempFolder folder;
    storage_test::WriteFile(folder / "file", "in the way");
    DataFolderLock lock = DataFolderLock::Acquire(folder / "file");
    EXPECT_EQ(lock.GetStatus(), DataFolderLock::Status::Unavailable);
    EXPECT_NE(lock.Reason().find((folder / "file" / DataFolderLock::kFileName).string()), std::string::npos)
        << lock.Reason();
}

}  // namespace

#pragma once
// One game per data folder: an exclusive lock on a lock file in the folder,
// held for as long as the lock object lives. The operating system releases
// it when the process ends in any way (a kill included), so a lock is never
// left behind. Native builds only.
//
// The lock file ("deflect.lock") is created when missing and never written,
// moved or deleted: a second instance that finds the lock held leaves every
// file of the folder as it found it.

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "deflect.lock";
    // What a second instance tells the player.
    static constexpr const char* kBusyMessage = "Deflect is already running with this data folder.";

    enum class Status {
        Held,         // this process holds the folder
        Busy,         // another process holds it
        Unavailable,  // no lock could be taken here (no permission, no locks on this file system)
    };

    // Tries once, without waiting, to lock `folder`, which must exist.
    static DataFolderLock Acquire(const std::filesystem::path& folder);

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Status GetStatus() const { return status_; }
    bool Held() const { return status_ == Status::Held; }
    // Why the lock is Unavailable; empty otherwise.
    const std::string& Reason() const { return reason_; }
    // Gives the lock up (nothing when it is not held).
    void Release();

private:
    int fd_ = -1;
    Status status_ = Status::Unavailable;
    std::string reason_;
};

}  // namespace engine

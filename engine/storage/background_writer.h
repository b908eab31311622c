#pragma once
// BackgroundWriter: one thread of its own that runs a store's slow disk work
// (syncs, copies, log folds) in the order it was handed over, so that the
// game's thread never waits for the disk. Native builds only (the browser
// build has no threads and keeps its stores in the browser's storage).
//
// Contract: Post returns at once; jobs run one at a time, first posted first
// run. A job must not touch what the posting thread uses unless both sides
// lock it; the usual job owns copies of what it needs. Nothing here logs
// (the log is the game thread's): an exception that escapes a job ends that
// job only, and its message waits in TakeFailures for the owner to report.
// Drain waits until every job posted before it has run. Destroying the
// writer runs the jobs still waiting, then joins the thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
public:
    BackgroundWriter();
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Post(std::function<void()> job);
    // Returns once every job posted before this call has run.
    void Drain();
    // True while some job has not run to its end.
    bool Busy() const;
    // The messages of the exceptions jobs ended with, oldest first, since the last call.
    std::vector<std::string> TakeFailures();

private:
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::string> failures_;
    std::uint64_t posted_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine

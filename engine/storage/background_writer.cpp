#include "engine/storage/background_writer.h"

#include <exception>

namespace engine {

BackgroundWriter::BackgroundWriter() : thread_([this] { Work(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundWriter::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        ++posted_;
    }
    wake_.notify_one();
}

void BackgroundWriter::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t target = posted_;
    done_.wait(lock, [&] { return finished_ >= target; });
}

bool BackgroundWriter::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_ < posted_;
}

std::vector<std::string> BackgroundWriter::TakeFailures() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> failures;
    failures.swap(failures_);
    return failures;
}

void BackgroundWriter::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing is left to run
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        std::string failure;
        try {
            job();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "an unknown failure";
        }
        lock.lock();
        if (!failure.empty()) failures_.push_back(std::move(failure));
        ++finished_;
        done_.notify_all();
    }
}

}  // namespace engine

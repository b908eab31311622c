#pragma once
// Fixtures of the analytics tests: a loopback collector. Temporary folders
// and files come from the storage tests.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/storage/storage_fixtures.h"

namespace analytics_test {

using storage_test::ReadFile;
using storage_test::ScopedEnvironment;
using storage_test::TempFolder;
using storage_test::WriteFile;

// An HTTP collector on 127.0.0.1 at a port the system picks, answering every
// POST to /events with SetStatus()'s status (and Retry-After, when set) and
// keeping what it received. Held, it keeps each request unanswered until
// released. Its thread lives as long as the object and is stopped and joined
// by the destructor.
class LoopbackCollector {
public:
    struct Request {
        std::string body;
        std::string contentType;
        std::string authorization;
    };

    LoopbackCollector() {
        server_.set_read_timeout(5, 0);
        server_.set_write_timeout(5, 0);
        server_.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock<std::mutex> lock(mutex_);
            requests_.push_back({request.body, request.get_header_value("Content-Type"),
                                 request.get_header_value("Authorization")});
            changed_.notify_all();
            changed_.wait(lock, [this] { return !held_; });
            response.status = status_;
            if (!retryAfter_.empty()) response.set_header("Retry-After", retryAfter_);
        });
        // Bound and listening once this returns: requests queue until the thread accepts them.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            listenEnded_ = true;
        });
    }

    ~LoopbackCollector() {
        Release();
        // stop() is ignored until the accept loop runs; wait for it to start (or fail).
        while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
        server_.stop();
        thread_.join();
    }

    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    bool Bound() const { return port_ > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

    void SetStatus(int status, std::string retryAfter = "") {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        retryAfter_ = std::move(retryAfter);
    }
    void Hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = true;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // Waits (at most `timeout`) until `count` requests came in.
    bool WaitForRequests(std::size_t count, std::chrono::seconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
    }

private:
    httplib::Server server_;
    int port_ = -1;
    int status_ = 200;
    std::string retryAfter_;
    bool held_ = false;
    std::condition_variable changed_;
    std::atomic<bool> listenEnded_{false};
    std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace analytics_test

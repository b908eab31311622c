#pragma once
// Fixtures of the analytics tests: a stepping wall clock and a loopback
// collector. Temporary folders and files come from the storage tests.

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/analytics/analytics_client.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace analytics_test {

using storage_test::ReadFile;
using storage_test::ScopedEnvironment;
using storage_test::TempFolder;
using storage_test::WriteFile;

// 2024-05-01T09:30:00.250Z, then one second later at every call.
inline engine::AnalyticsClient::WallClock SteppingClock() {
    return [next = std::int64_t{1714555800250}]() mutable {
        std::int64_t now = next;
        next += 1000;
        return now;
    };
}

// An HTTP collector on 127.0.0.1 at a port the system picks, answering every
// POST to /events with Status() and keeping what it received. Its thread
// lives as long as the object and is stopped and joined by the destructor.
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
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back({request.body, request.get_header_value("Content-Type"),
                                 request.get_header_value("Authorization")});
            response.status = status_;
        });
        // Bound and listening once this returns: requests queue until the thread accepts them.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            listenEnded_ = true;
        });
    }

    ~LoopbackCollector() {
        // stop() is ignored until the accept loop runs; wait for it to start (or fail).
        while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
        server_.stop();
        thread_.join();
    }

    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    bool Bound() const { return port_ > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

    void SetStatus(int status) { status_ = status; }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::atomic<int> status_{200};
    std::atomic<bool> listenEnded_{false};
    std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace analytics_test

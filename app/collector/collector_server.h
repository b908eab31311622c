#pragma once
// The collector's HTTP side: takes the game's batch POSTs on 127.0.0.1 and
// answers only once the batch is stored.
//
//   POST /events   the batch (see batch_check.h); answers
//                  200 {"stored":N}   stored: the batch's N events are kept
//                                     (each id once, however often sent);
//                  400 / 413 / 422    refused with the reason as the body;
//                  401                a token is set and the request's
//                                     "Authorization: Bearer" differs;
//                  415                not application/json;
//                  429 + Retry-After  more than maxBacklogEvents wait for
//                                     the store: try again later;
//                  503 + Retry-After  the store failed (it is logged).
//   OPTIONS /events  the browser's preflight (CORS).
//   GET /health    200 "ok" while serving.
// Answers to an allowed Origin carry the CORS headers the game's page needs
// (POST with Content-Type and Authorization; Retry-After readable).
//
// One writer thread stores what waiting requests bring in one Write, so many
// small batches share a commit. The event store is touched by that thread
// only.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/collector/event_store.h"

namespace httplib {
class Server;
}

struct CollectorOptions {
    // 0: a port the system picks (Port() tells which).
    int port = 0;
    // Empty: no token asked for.
    std::string token;
    // Origins whose pages may post ("*": any). The default is the browser
    // build's own server (./dev web-serve).
    std::vector<std::string> allowedOrigins{"http://127.0.0.1:8080", "http://localhost:8080"};
    // Events waiting for the store beyond which new batches hear 429.
    std::size_t maxBacklogEvents = 50000;
    // The most events one Write takes.
    std::size_t maxWriteEvents = 20000;
    // The seconds a 429 or 503 asks the client to wait.
    int retryAfterSeconds = 2;
    // Threads answering requests.
    int threads = 32;
};

class CollectorServer {
public:
    CollectorServer(EventStore& store, CollectorOptions options);
    ~CollectorServer();
    CollectorServer(const CollectorServer&) = delete;
    CollectorServer& operator=(const CollectorServer&) = delete;

    // Binds 127.0.0.1:port and listens: connections wait in the backlog from
    // here on. Throws engine::Error when the port cannot be had.
    void Bind();
    int Port() const noexcept { return port_; }
    // Serves until Stop (from any thread); the writer finishes what it holds.
    void Run();
    void Stop();

private:
    struct Pending {
        const StoredBatch* batch = nullptr;
        bool done = false;
        bool stored = false;
    };

    enum class StoreOutcome { Stored, Behind, Failed };
    void WriterLoop();
    // Behind at once when the backlog is full; otherwise waits until the
    // writer stored `batch` or failed.
    StoreOutcome Store(const StoredBatch& batch);

    EventStore& store_;
    CollectorOptions options_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    static constexpr int kListenBacklog = 1024;
    int listenSocket_ = -1;
    std::atomic<bool> runCalled_{false};
    std::atomic<bool> runEnded_{false};
    std::atomic<bool> stopRequested_{false};

    std::mutex mutex_;
    std::condition_variable wake_;     // the writer: work or stop
    std::condition_variable settled_;  // the requests: a Write ended
    std::deque<Pending*> queue_;
    std::size_t backlogEvents_ = 0;
    bool stopping_ = false;
    bool failing_ = false;
    std::thread writer_;
};

// True when `given` equals `expected`, in a time that does not depend on
// where they differ.
bool ConstantTimeEquals(const std::string& given, const std::string& expected);

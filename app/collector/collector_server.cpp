/*
 * Takes batches over HTTP and holds each accepted request until the write that carries its batch
 * has ended. A handler checks token, content type and body, then Store queues a record from its
 * own stack and sleeps. WriterLoop, on the one thread the constructor starts, takes a group of
 * records, writes it without holding the lock, and wakes the requests. mutex_ guards the queue,
 * the backlog count, the records and the stopping flag. Bind comes before Run, and the destructor
 * stops the HTTP side before it lets the writer drain the queue and end.
 */
#include "app/collector/collector_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <variant>

#include "app/collector/batch_check.h"
#include "engine/base/errors.h"

namespace {

std::int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Answer(httplib::Response& response, int status, const std::string& text) {
    response.status = status;
    response.set_content(text + "\n", "text/plain; charset=utf-8");
}

}  // namespace

// Differences are gathered with |= and looked at only at the end, so no early return shows where
// they lie. The sizes must count from the start: "abcd" against "abc" agrees in the three bytes
// compared, and only the initial 1 tells them apart.
bool ConstantTimeEquals(const std::string& given, const std::string& expected) {
    // Every byte of `expected` is looked at whatever `given` holds.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= static_cast<unsigned char>(g ^ static_cast<unsigned char>(expected[i]));
    }
    return difference == 0;
}

CollectorServer::CollectorServer(EventStore& store, CollectorOptions options)
    : store_(store), options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    const int threads = std::max(1, options_.threads);
    // A POST keeps its thread while it waits in Store, so this number also caps how many batches
    // can wait for one Write: 32 by default.
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server_->set_payload_max_length(kMaxBodyBytes);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    // One request per connection at most briefly kept: a kept connection holds a thread.
    server_->set_keep_alive_timeout(1);
    // The library listens with a backlog of 5: connections beyond it wait for a
    // SYN retry a second later. Bind() widens it on the listening socket.
    server_->set_socket_options([this](socket_t sock) {
        // Setting a callback replaces the library's own, so its defaults are applied here by hand.
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
    // Answers go out at once, not after the client's delayed acknowledgement.
    server_->set_tcp_nodelay(true);

    // Without a matching Origin no header is added, and the browser keeps the answer from the
    // page. Handlers call this before their checks, so that an allowed page can read refusals too.
    auto cors = [this](const httplib::Request& request, httplib::Response& response) {
        std::string origin = request.get_header_value("Origin");
        if (origin.empty()) return;
        bool any = std::find(options_.allowedOrigins.begin(), options_.allowedOrigins.end(), "*") !=
                   options_.allowedOrigins.end();
        bool listed = std::find(options_.allowedOrigins.begin(), options_.allowedOrigins.end(), origin) !=
                      options_.allowedOrigins.end();
        if (!any && !listed) return;
        response.set_header("Access-Control-Allow-Origin", any ? "*" : origin);
        response.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
        response.set_header("Access-Control-Allow-Headers", "Content-Type, Authorization");
        response.set_header("Access-Control-Expose-Headers", "Retry-After");
        response.set_header("Access-Control-Max-Age", "86400");
        // The answer then depends on the request's Origin, and a cache must not give it to a page
        // of another one.
        if (!any) response.set_header("Vary", "Origin");
    };

    // No token is asked for here: browsers send the preflight without the Authorization header.
    server_->Options("/events", [cors](const httplib::Request& request, httplib::Response& response) {
        cors(request, response);
        response.status = 204;
    });
    server_->Get("/health", [](const httplib::Request&, httplib::Response& response) { Answer(response, 200, "ok"); });
    server_->Post("/events", [this, cors](const httplib::Request& request, httplib::Response& response) {
        cors(request, response);
        if (!options_.token.empty()) {
            if (!ConstantTimeEquals(request.get_header_value("Authorization"), "Bearer " + options_.token)) {
                response.set_header("WWW-Authenticate", "Bearer");
                Answer(response, 401, "the bearer token is missing or wrong");
                return;
            }
        }
        std::string type = request.get_header_value("Content-Type");
        // Only the start is compared, so "application/json; charset=utf-8" passes.
        if (type.rfind("application/json", 0) != 0) {
            Answer(response, 415, "the body must be application/json");
            return;
        }
        auto checked = CheckBatch(request.body, NowMillis());
        if (auto* refusal = std::get_if<BatchRejection>(&checked)) {
            Answer(response, refusal->status, refusal->reason);
            return;
        }
        const StoredBatch& batch = std::get<StoredBatch>(checked);
        // The queue will point at this batch inside `checked`, which stays alive because Store
        // returns only after the writer is done with it.
        StoreOutcome outcome = Store(batch);
        if (outcome == StoreOutcome::Behind) {
            response.set_header("Retry-After", std::to_string(options_.retryAfterSeconds));
            Answer(response, 429, "the collector is behind; try again later");
            return;
        }
        if (outcome == StoreOutcome::Failed) {
            response.set_header("Retry-After", std::to_string(options_.retryAfterSeconds));
            Answer(response, 503, "the events could not be stored; try again later");
            return;
        }
        response.status = 200;
        // Counts the batch's events, new or already stored, so a repeated delivery gets the same
        // answer.
        response.set_content("{\"stored\":" + std::to_string(batch.events.size()) + "}\n", "application/json");
    });
    // Anything thrown in a handler is answered 500 and never ends the process.
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        Answer(response, 500, "the collector failed on this request");
    });

    writer_ = std::thread([this] { WriterLoop(); });
}

CollectorServer::~CollectorServer() {
    Stop();
    {
        // Set under the lock, so that the writer cannot miss it between testing its condition and
        // falling asleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

void CollectorServer::Bind() {
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
    }
    // listen() on a socket that already listens only changes its backlog.
    if (port_ > 0 && listenSocket_ >= 0) ::listen(listenSocket_, kListenBacklog);
    if (port_ <= 0) {
        throw engine::Error("The collector cannot listen on 127.0.0.1:" + std::to_string(options_.port) +
                            " (is another program using it?); pick another --port, or 0 for any free one.");
    }
}

// Run sets runCalled_ and then reads stopRequested_; Stop writes and reads them the other way
// round. At least one therefore sees the other: either Run never starts listening, or Stop waits
// for the accept loop. runEnded_ frees a Stop that would otherwise wait for a loop that is already
// over.
void CollectorServer::Run() {
    runCalled_ = true;
    if (!stopRequested_) server_->listen_after_bind();
    runEnded_ = true;
}

void CollectorServer::Stop() {
    stopRequested_ = true;
    // The server ignores stop() until its accept loop runs.
    while (runCalled_ && !runEnded_ && !server_->is_running()) std::this_thread::yield();
    server_->stop();
}

CollectorServer::StoreOutcome CollectorServer::Store(const StoredBatch& batch) {
    Pending pending;
    pending.batch = &batch;
    std::unique_lock<std::mutex> lock(mutex_);
    // With 49990 events waiting and a limit of 50000, a batch of 10 is taken and one of 20 is
    // turned away. An empty backlog takes a batch of any size, since one above the limit would
    // otherwise be refused on every retry.
    if (backlogEvents_ > 0 && backlogEvents_ + batch.events.size() > options_.maxBacklogEvents) {
        return StoreOutcome::Behind;
    }
    queue_.push_back(&pending);
    backlogEvents_ += batch.events.size();
    wake_.notify_one();
    // Each finished write wakes all the waiting requests, so each one tests its own record.
    settled_.wait(lock, [&] { return pending.done; });
    return pending.stored ? StoreOutcome::Stored : StoreOutcome::Failed;
}

void CollectorServer::WriterLoop() {
    const auto interval = std::chrono::milliseconds(store_.WriteIntervalMs());
    // Set one interval back, so that the first batch is not delayed.
    auto lastWrite = std::chrono::steady_clock::now() - interval;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Stopping alone does not end the loop: it returns only once the queue is empty, so
        // waiting requests still get their outcome.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        // New batches do not cut this pause short, only stopping does. With 200 ms, a batch that
        // comes 50 ms after the last write ended waits 150 ms more, and later ones join it.
        if (interval.count() > 0) wake_.wait_until(lock, lastWrite + interval, [this] { return stopping_; });
        std::vector<Pending*> taken;
        std::vector<const StoredBatch*> batches;
        std::size_t events = 0;
        // For a limit of 20000, batches of 12000, 7000 and 3000 give a write of 19000 and leave
        // the third for the next. The first is taken whatever its size, or an oversized one would
        // block the queue for good.
        while (!queue_.empty() && (taken.empty() || events + queue_.front()->batch->events.size() <= options_.maxWriteEvents)) {
            taken.push_back(queue_.front());
            batches.push_back(queue_.front()->batch);
            events += queue_.front()->batch->events.size();
            queue_.pop_front();
        }
        // Requests can queue while the store works. The batch pointers stay valid, as their
        // requests are still waiting.
        lock.unlock();
        bool stored = true;
        std::string failure;
        try {
            store_.Write(batches);
        } catch (const std::exception& error) {
            stored = false;
            failure = error.what();
        }
        lastWrite = std::chrono::steady_clock::now();
        lock.lock();
        // Logged only when the state changes, so a long outage gives one line and not one for each
        // write.
        if (!stored && !failing_) std::fprintf(stderr, "deflect-collector: %s\n", failure.c_str());
        if (stored && failing_) std::fprintf(stderr, "deflect-collector: the event store works again.\n");
        failing_ = !stored;
        // Lowered only now, so events being written still count towards the backlog limit.
        backlogEvents_ -= events;
        // These records live on the stacks of waiting requests and may be gone once the lock is
        // released, so nothing may use them after this pass.
        for (Pending* pending : taken) {
            pending->done = true;
            pending->stored = stored;
        }
        settled_.notify_all();
    }
}

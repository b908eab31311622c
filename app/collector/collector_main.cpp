// deflect-collector: receives the game's analytics batches and stores them.
//
//   deflect-collector [--port PORT] [--store FILE | --clickhouse URL] [--token TOKEN]
//                     [--allow-origin ORIGIN]... [--create-tables]
//
// Prints "Collector listening on 127.0.0.1:PORT" once it accepts requests,
// and serves until SIGINT or SIGTERM, finishing the writes under way.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/collector/collector_server.h"
#include "app/collector/store_options.h"
#include "engine/base/errors.h"

namespace {

constexpr const char* kUsage =
    "usage: deflect-collector [--port PORT] [--store FILE | --clickhouse URL] [--token TOKEN]\n"
    "                         [--allow-origin ORIGIN]... [--create-tables]\n"
    "  --port PORT           listen on 127.0.0.1:PORT (default 8090; 0 picks a free one)\n"
    "  --store FILE          keep events in this SQLite file (default events.db)\n"
    "  --clickhouse URL      keep events in ClickHouse, e.g. http://127.0.0.1:8123/?database=deflect\n"
    "  --token TOKEN         ask for \"Authorization: Bearer TOKEN\" (the game's DEFLECT_ANALYTICS_KEY);\n"
    "                        DEFLECT_COLLECTOR_TOKEN does the same without showing it in the process list\n"
    "  --allow-origin ORIGIN a page origin allowed to post (repeatable; * for any;\n"
    "                        default http://127.0.0.1:8080 and http://localhost:8080)\n"
    "  --create-tables       make the store's tables and stop (for each shard of a ClickHouse cluster)\n";

// Parse fills this completely before main acts on it, so a bad option is an error even beside
// --help.
struct Arguments {
    CollectorOptions collector;
    StoreOptions store;
    bool help = false;
    bool createTablesOnly = false;
};

Arguments Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    // CollectorOptions itself starts at 0, a port the system picks, so the fixed default is set
    // here.
    parsed.collector.port = 8090;
    bool originsGiven = false;
    // Read before the arguments, so that --token replaces it.
    if (const char* token = std::getenv("DEFLECT_COLLECTOR_TOKEN")) parsed.collector.token = token;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option and moves i onto it, so that the loop's ++i goes past
        // it: with "--port 9000" at 0 and 1, the next option is read at 2. A missing or empty word
        // throws.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].empty()) throw engine::Error("The option " + a + " needs a value.");
            return args[++i];
        };
        if (a == "--port") {
            const std::string& text = value();
            char* end = nullptr;
            long port = std::strtol(text.c_str(), &end, 10);
            // "80x" leaves end at the x. Signs are tested apart because strtol reads "-0" and
            // "+80" as numbers; a number too long for it comes back as LONG_MAX or LONG_MIN, which
            // the range refuses.
            if (*end != '\0' || text[0] == '-' || text[0] == '+' || port < 0 || port > 65535) {
                throw engine::Error("--port takes a port number from 0 to 65535, not '" + text + "'.");
            }
            parsed.collector.port = static_cast<int>(port);
        } else if (a == "--token") {
            parsed.collector.token = value();
        } else if (a == "--allow-origin") {
            // Only the first --allow-origin drops the defaults; later ones add to the list.
            if (!originsGiven) parsed.collector.allowedOrigins.clear();
            originsGiven = true;
            parsed.collector.allowedOrigins.push_back(value());
        } else if (a == "--create-tables") {
            parsed.createTablesOnly = true;
        } else if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (!ParseStoreOption(args, i, parsed.store)) {
            throw engine::Error("Unknown argument '" + a + "'.");
        }
    }
    return parsed;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    try {
        arguments = Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "deflect-collector: %s\n%s", error.what(), kUsage);
        return 2;
    }
    if (arguments.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // SIGINT and SIGTERM are taken by one thread of ours; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it is set before the server starts any: a thread with
    // SIGTERM unblocked would let the signal end the process in the middle of a write.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up before its answer then causes a failed send instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    try {
        std::unique_ptr<EventStore> store = OpenStore(arguments.store, StoreUse::Collect);
        if (arguments.createTablesOnly) {
            std::printf("Tables ready in %s\n", store->Describe().c_str());
            return 0;
        }
        // Made after the store and so destroyed before it: the writer thread has ended by the time
        // the store goes.
        CollectorServer server(*store, arguments.collector);
        server.Bind();
        // sigwait hands the signal to an ordinary thread, where Stop may wait, which a signal
        // handler could not safely do.
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        stopper.detach();
        std::printf("Collector listening on 127.0.0.1:%d\n", server.Port());
        std::fprintf(stderr, "deflect-collector: events go to %s\n", store->Describe().c_str());
        // Stdout into a pipe is buffered in blocks, and Run does not return while serving, so a
        // program waiting for this line would not see it.
        std::fflush(stdout);
        server.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "deflect-collector: %s\n", error.what());
        return 1;
    }
    return 0;
}

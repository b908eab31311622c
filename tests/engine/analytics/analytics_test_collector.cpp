// A stand-alone loopback collector for the tests that kill it:
//
//   analytics_test_collector PORT OUT [PLAN]
//
// Listens on 127.0.0.1:PORT for POST /events. Each request body is appended
// to OUT as one line and synced to the disk before anything is answered, so
// a request the collector accepted is on record even if it is killed at
// once. PLAN lists the answers to the first requests, comma-separated:
//   500, 503, ...   that status
//   429:S           429 with "Retry-After: S"
//   hang            no answer ever (the request is on record)
// After the plan, every request is answered 200. Prints "ready" once it
// listens.

#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PORT OUT [PLAN]\n", argv[0]);
        return 2;
    }
    int port = std::stoi(argv[1]);
    std::string out = argv[2];
    std::vector<std::string> plan;
    if (argc > 3) {
        std::stringstream items(argv[3]);
        for (std::string item; std::getline(items, item, ',');) plan.push_back(item);
    }
    int fd = ::open(out.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(out.c_str());
        return 2;
    }
    std::mutex mutex;
    std::condition_variable never;
    std::size_t served = 0;
    httplib::Server server;
    server.set_read_timeout(30, 0);
    server.set_write_timeout(30, 0);
    server.Post("/events", [&](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock<std::mutex> lock(mutex);
        std::string line = request.body;
        for (char& c : line) {
            if (c == '\n') c = ' ';
        }
        line += '\n';
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || ::fsync(fd) != 0) {
            response.status = 500;
            return;
        }
        std::string answer = served < plan.size() ? plan[served] : "200";
        ++served;
        if (answer == "hang") {
            never.wait(lock, [] { return false; });
        }
        std::size_t colon = answer.find(':');
        response.status = std::stoi(answer.substr(0, colon));
        if (colon != std::string::npos) response.set_header("Retry-After", answer.substr(colon + 1));
    });
    if (!server.bind_to_port("127.0.0.1", port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

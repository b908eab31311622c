#include "app/solve/parallel_plays.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

namespace solve {

namespace {

// One result as a line: end, exits, end cell, game seconds, replay code ("-"
// for none), path, then "|" and the error (the rest of the line).
std::string Encode(std::size_t index, const PhysicsResult& r) {
    std::string error = r.error;
    std::replace(error.begin(), error.end(), '\n', ' ');
    std::replace(error.begin(), error.end(), '|', '/');
    return std::to_string(index) + " " + std::to_string(static_cast<int>(r.end)) + " " + std::to_string(r.blocksLeft) +
           " " + std::to_string(r.hasEndCell ? 1 : 0) + " " + std::to_string(r.endCellX) + " " +
           std::to_string(r.endCellZ) + " " + std::to_string(r.seconds) + " " +
           (r.replayCode.empty() ? std::string("-") : r.replayCode) + " " + r.path + "|" + error + "\n";
}

bool Decode(const std::string& line, std::size_t& index, PhysicsResult& r) {
    int end = 0, hasEnd = 0, consumed = 0;
    unsigned long long i = 0;
    char code[64] = {0};
    if (std::sscanf(line.c_str(), "%llu %d %d %d %d %d %lf %63s %n", &i, &end, &r.blocksLeft, &hasEnd, &r.endCellX,
                    &r.endCellZ, &r.seconds, code, &consumed) < 8)
        return false;
    r.replayCode = std::string(code) == "-" ? "" : code;
    index = static_cast<std::size_t>(i);
    r.end = static_cast<PhysicsEnd>(end);
    r.hasEndCell = hasEnd != 0;
    const std::string rest = line.substr(static_cast<std::size_t>(consumed));
    const auto bar = rest.find('|');
    r.path = rest.substr(0, bar);
    r.error = bar == std::string::npos ? "" : rest.substr(bar + 1);
    return true;
}

}  // namespace

int DefaultJobs() { return static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency()))); }

std::vector<PhysicsResult> RunPlays(const std::vector<PhysicsPlaySetup>& plays, int jobs) {
    std::vector<PhysicsResult> results(plays.size());
    jobs = std::min<int>(jobs, static_cast<int>(plays.size()));
    if (jobs <= 1) {
        for (std::size_t i = 0; i < plays.size(); ++i) results[i] = PlayInPhysics(plays[i]);
        return results;
    }
    std::vector<bool> done(plays.size(), false);
    struct Worker {
        pid_t pid;
        FILE* out;
    };
    std::vector<Worker> workers;
    std::fflush(nullptr);
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            FILE* out = fdopen(fds[1], "w");
            for (std::size_t i = static_cast<std::size_t>(w); i < plays.size(); i += static_cast<std::size_t>(jobs)) {
                const std::string line = Encode(i, PlayInPhysics(plays[i]));
                std::fputs(line.c_str(), out);
                std::fflush(out);
            }
            std::fclose(out);
            _exit(0);
        }
        close(fds[1]);
        workers.push_back({pid, fdopen(fds[0], "r")});
    }
    for (Worker& worker : workers) {
        std::string line;
        int c;
        while ((c = std::fgetc(worker.out)) != EOF) {
            if (c != '\n') {
                line.push_back(static_cast<char>(c));
                continue;
            }
            std::size_t index = 0;
            PhysicsResult r;
            if (Decode(line, index, r) && index < results.size()) {
                results[index] = r;
                done[index] = true;
            }
            line.clear();
        }
        std::fclose(worker.out);
        int status = 0;
        waitpid(worker.pid, &status, 0);
    }
    // Without workers the plays run here; a play whose worker died is a failure.
    for (std::size_t i = 0; i < plays.size(); ++i) {
        if (done[i]) continue;
        if (workers.empty()) {
            results[i] = PlayInPhysics(plays[i]);
        } else {
            results[i].end = PhysicsEnd::Failed;
            results[i].error = "the worker process playing it died";
        }
    }
    return results;
}

}  // namespace solve

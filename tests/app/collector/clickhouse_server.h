#pragma once
// A ClickHouse server (Debian's clickhouse-server) of a test's or a
// benchmark's own: its folder, free loopback ports, an optional cluster of
// shards named "deflect", started by the constructor and stopped (SIGTERM,
// then SIGKILL) by the destructor.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace collector_test {

constexpr const char* kClickHouseServer = "/usr/sbin/clickhouse-server";

// A port free on 127.0.0.1 now (the system's pick).
inline int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

class ClickHouseServer {
public:
    struct Ports {
        int http = 0;
        int tcp = 0;
    };
    static Ports PickPorts() { return {FreePort(), FreePort()}; }

    // `shards`: the native (tcp) ports of the cluster "deflect"'s shards; empty: no cluster.
    ClickHouseServer(const std::filesystem::path& folder, Ports ports, const std::vector<int>& shards = {})
        : folder_(folder), ports_(ports) {
        if (::access(kClickHouseServer, X_OK) != 0) {
            throw std::runtime_error(std::string(kClickHouseServer) +
                                     " is missing: install clickhouse-server (./dev test does)");
        }
        std::filesystem::create_directories(folder_ / "data");
        std::string cluster;
        if (!shards.empty()) {
            cluster = "<remote_servers><deflect>";
            for (int port : shards) {
                cluster += "<shard><replica><host>127.0.0.1</host><port>" + std::to_string(port) + "</port></replica></shard>";
            }
            cluster += "</deflect></remote_servers>";
        }
        const std::string dir = folder_.string();
        std::ofstream(folder_ / "config.xml")
            << "<?xml version=\"1.0\"?>\n<yandex>\n"
            << "<logger><level>warning</level><log>" << dir << "/server.log</log><errorlog>" << dir
            << "/server.err.log</errorlog><size>10M</size><count>1</count></logger>\n"
            << "<http_port>" << ports_.http << "</http_port><tcp_port>" << ports_.tcp << "</tcp_port>\n"
            << "<listen_host>127.0.0.1</listen_host>\n"
            << "<path>" << dir << "/data/</path><tmp_path>" << dir << "/tmp/</tmp_path><user_files_path>" << dir
            << "/user_files/</user_files_path>\n"
            << "<users_config>/etc/clickhouse-server/users.xml</users_config>\n"
            << "<default_profile>default</default_profile><default_database>default</default_database>\n"
            << "<timezone>UTC</timezone><mark_cache_size>67108864</mark_cache_size>"
            << "<uncompressed_cache_size>67108864</uncompressed_cache_size>\n"
            << cluster << "\n</yandex>\n";
        std::string configArg = "--config-file=" + (folder_ / "config.xml").string();
        std::vector<std::string> args{kClickHouseServer, configArg};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (folder_ / "server.out").string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pid_ <= 0) throw std::runtime_error("clickhouse-server could not be started");
        httplib::Client client("127.0.0.1", ports_.http);
        client.set_connection_timeout(0, 200000);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            auto answer = client.Get("/ping");
            if (answer && answer->status == 200) break;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > deadline) {
                pid_ = -1;
                throw std::runtime_error("clickhouse-server did not start; see " + out);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~ClickHouseServer() { Stop(); }
    ClickHouseServer(const ClickHouseServer&) = delete;
    ClickHouseServer& operator=(const ClickHouseServer&) = delete;

    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // The server's peak resident memory so far, in MB.
    double PeakMegabytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        }
        return 0;
    }
    const Ports& GetPorts() const { return ports_; }
    std::string Url(const std::string& query) const {
        return "http://127.0.0.1:" + std::to_string(ports_.http) + "/?" + query;
    }
    // Runs `sql` and returns the answer's body (throws on a refusal).
    std::string Sql(const std::string& sql) const {
        httplib::Client client("127.0.0.1", ports_.http);
        auto answer = client.Post("/", sql, "text/plain");
        if (!answer || answer->status != 200) throw std::runtime_error("ClickHouse refused: " + sql);
        return answer->body;
    }

private:
    std::filesystem::path folder_;
    Ports ports_;
    pid_t pid_ = -1;
};

}  // namespace collector_test

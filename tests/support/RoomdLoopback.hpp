#pragma once
// roomd on 127.0.0.1 for the tests that speak to the real program: the binary built beside the
// tests (PB_ROOMD_BIN) started on a free port, its log lines collected, stopped with SIGTERM.
// RawRoomSocket is a client that writes whatever bytes a test gives it, as a hostile peer would.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/RoomWire.hpp"

extern char** environ;

class RoomdProcess {
public:
    explicit RoomdProcess(std::vector<std::string> extraArgs = {}) {
        const char* bin = std::getenv("PB_ROOMD_BIN");
        std::string path = bin ? bin : "build/dev/roomd";
        std::vector<std::string> args = {path, "--host", "127.0.0.1", "--port", "0"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (pid <= 0) {
            close(out[0]);
            return;
        }
        // The first line names the port; the rest is collected as it comes.
        std::string first;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') first += c;
        lines_.push_back(first);
        if (first.starts_with("roomd listening on tcp://")) port = std::atoi(first.substr(first.rfind(':') + 1).c_str());
        reader_ = std::thread([this, fd = out[0]] {
            std::string line;
            char ch;
            while (read(fd, &ch, 1) == 1) {
                if (ch != '\n') {
                    line += ch;
                    continue;
                }
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    lines_.push_back(line);
                }
                logged_.notify_all();
                line.clear();
            }
            close(fd);
        });
    }
    ~RoomdProcess() {
        Stop();
        if (reader_.joinable()) reader_.join();
    }
    // SIGTERM, then the exit status (-1 when it did not end by itself).
    int Stop() {
        if (pid <= 0) return exitCode_;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode_;
    }
    int Port() {
        std::lock_guard<std::mutex> lock(mutex_);
        return port;
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // Whether the program has logged a line holding part. Its log arrives through a pipe read on
    // a thread of its own, so a line written just before a socket closes may still be on its
    // way: it is waited for, for at most a few seconds.
    bool Logged(const std::string& part, double seconds = 5) {
        std::unique_lock<std::mutex> lock(mutex_);
        auto has = [&] {
            for (const auto& l : lines_)
                if (l.find(part) != std::string::npos) return true;
            return false;
        };
        return logged_.wait_for(lock, std::chrono::milliseconds(static_cast<int>(seconds * 1000)), has);
    }
    // The program's resident memory in KiB, from /proc.
    long ResidentKiB() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        while (status >> key) {
            if (key == "VmRSS:") {
                long kib = 0;
                status >> kib;
                return kib;
            }
            status.ignore(4096, '\n');
        }
        return -1;
    }

    pid_t pid = -1;
    int port = -1;

private:
    std::mutex mutex_;
    std::condition_variable logged_;
    std::vector<std::string> lines_;
    std::thread reader_;
    int exitCode_ = -1;
};

class RawRoomSocket {
public:
    explicit RawRoomSocket(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~RawRoomSocket() {
        if (fd_ >= 0) close(fd_);
    }
    RawRoomSocket(const RawRoomSocket&) = delete;
    RawRoomSocket& operator=(const RawRoomSocket&) = delete;
    bool ok() const { return fd_ >= 0; }

    bool Write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    static std::string Header(uint32_t length) {
        return {static_cast<char>(length >> 24), static_cast<char>((length >> 16) & 0xff),
                static_cast<char>((length >> 8) & 0xff), static_cast<char>(length & 0xff)};
    }
    bool Send(const RoomMessage& m) { return Write(room_wire::Frame(m)); }
    bool Send(const std::string& type, nlohmann::json body = nlohmann::json::object()) {
        return Send(RoomMessage{type, std::move(body)});
    }
    // The next message, or nullopt when none came within the time or the socket closed.
    std::optional<RoomMessage> Next(double seconds = 5) {
        unsigned char header[4];
        if (!ReadExactly(header, 4, seconds)) return std::nullopt;
        std::string body(room_wire::ReadLength(header), '\0');
        if (!ReadExactly(reinterpret_cast<unsigned char*>(body.data()), body.size(), seconds)) return std::nullopt;
        return room_wire::ParseBody(body, nullptr);
    }
    // The next message of that type, skipping others.
    std::optional<RoomMessage> NextOf(const std::string& type, double seconds = 5) {
        for (int i = 0; i < 1000; ++i) {
            auto m = Next(seconds);
            if (!m || m->type == type) return m;
        }
        return std::nullopt;
    }
    // Whether the service closed this connection within the time (whatever it sent first is
    // read and dropped).
    bool ClosedByService(double seconds = 5) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        char buffer[4096];
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return true;
        }
        return false;
    }
    // A ping answered with its pong: the connection is up and served.
    bool Alive() {
        if (!Send("ping", {{"serial", 7}})) return false;
        auto pong = NextOf("pong");
        return pong && pong->body.value("serial", 0) == 7;
    }

private:
    bool ReadExactly(unsigned char* out, size_t n, double seconds) {
        size_t done = 0;
        while (done < n) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
            ssize_t got = recv(fd_, out + done, n - done, 0);
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }
    int fd_ = -1;
};

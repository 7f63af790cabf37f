#pragma once
// The cloudd program built beside the game, run as a process of its own on a free loopback
// port, so a test can attack it over the wire and read how much memory it took.
#include <string>
#include <vector>

class ClouddProcess {
public:
    // Starts cloudd with `args` after --host 127.0.0.1 --port 0, in this process's environment
    // with `environment`'s NAME=value entries set over it; port() is 0 when it failed (error()
    // says why).
    explicit ClouddProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
    ~ClouddProcess();
    ClouddProcess(const ClouddProcess&) = delete;
    ClouddProcess& operator=(const ClouddProcess&) = delete;

    int port() const { return port_; }
    const std::string& error() const { return error_; }
    // The most memory the process has held so far (its peak resident set), in bytes; 0 when unknown.
    size_t PeakBytes() const;
    // Ends it with SIGTERM; true when it exited cleanly.
    bool Stop();

private:
    int pid_ = -1;
    int port_ = 0;
    std::string error_;
};

/*
 * Launches cloudd as a child process, learns its port from the first line it prints, and later
 * stops it or reads its memory use. The constructor builds the argument and environment lists,
 * spawns the child with its stdout on a pipe, and blocks until that line or end of file arrives.
 * The other methods work through the pid kept from the spawn, so a peak reading has to come before
 * Stop().
 */
#include "tests/support/ClouddProcess.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

extern char** environ;

ClouddProcess::ClouddProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    // The test's HTTP clients write without MSG_NOSIGNAL: a connection cloudd has closed must end
    // in an error there, not in a signal that ends the whole test program.
    ::signal(SIGPIPE, SIG_IGN);
    const char* game = std::getenv("PB_GAME_BIN");
    if (!game) {
        error_ = "PB_GAME_BIN is not set (run through ctest)";
        return;
    }
    // Through setpriv, so the kernel ends it should the test program die before Stop().
    std::vector<std::string> argv{"/usr/bin/setpriv", "--pdeathsig", "TERM", "--",
                                  (std::filesystem::path(game).parent_path() / "cloudd").string(), "--host",
                                  "127.0.0.1", "--port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers refer into argv's strings, so argv must not change from here until the spawn.
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        // Names are compared up to the '=', so a given "HOME=/tmp" drops the inherited HOME entry
        // but keeps HOMEPAGE.
        const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const std::string& mine) {
            return std::string_view(mine).substr(0, mine.find('=')) == name;
        });
        if (!replaced) env.emplace_back(entry);
    }
    std::vector<char*> rawEnv;
    for (std::string& e : env) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) {
        error_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), rawEnv.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // "cloudd listening on http://127.0.0.1:<port>"
    std::string line;
    // End of file comes only once no write end is open, hence the parent closes its own first;
    // otherwise a child that died silently would block this loop.
    char c;
    while (pid_ > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const size_t colon = line.rfind(':');
    if (pid_ > 0 && colon != std::string::npos && line.find("listening") != std::string::npos)
        port_ = std::atoi(line.c_str() + colon + 1);
    if (port_ <= 0) error_ = "cloudd did not start: " + line;
}

ClouddProcess::~ClouddProcess() { Stop(); }

bool ClouddProcess::Stop() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const bool waited = ::waitpid(pid_, &status, 0) == pid_;
    // Forgetting the reaped pid makes a second Stop(), such as the destructor's, return false
    // without signalling anything.
    pid_ = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

size_t ClouddProcess::PeakBytes() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            size_t kib = 0;
            in >> kib;
            return kib * 1024;
        }
        // Skips the rest of the line, so the next word read is again a key.
        std::getline(in, key);
    }
    return 0;
}

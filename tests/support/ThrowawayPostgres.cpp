/*
 * Runs a private PostgreSQL server for the tests and hands out empty databases on it. The
 * constructor does all the starting: it finds the programs, makes a folder, runs initdb to its
 * end, then starts the server and waits until it answers. A failure on the way leaves a reason in
 * why_ and pid_ at -1 instead of throwing, and FreshDatabase turns that into an exception when a
 * test asks. The destructor undoes whatever was reached, in reverse order.
 */
#include "tests/support/ThrowawayPostgres.hpp"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

// The server's programs: Debian's newest installed version, or PB_POSTGRES_BIN.
fs::path ServerBin() {
    if (const char* bin = std::getenv("PB_POSTGRES_BIN")) return bin;
    fs::path best;
    // With the error code a missing folder gives an empty loop instead of an exception, and the
    // empty path returned is what the constructor reports.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(entry.path() / "bin" / "initdb") && entry.path() > best.parent_path()) best = entry.path() / "bin";
    return best;
}

// The port in the zeroed address is 0, so the kernel picks a free one, which getsockname reads
// back. It is released again on return, so another program may take it before the server does; the
// constructor therefore tries more than once.
int FreeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// At most the last 2000 bytes: of a 5000-byte log, those from offset 3000 on. A log that cannot be
// opened gives an empty string.
std::string Tail(const fs::path& file) {
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Starts `argv` with its output in `log`, in `dir`, as the unprivileged user when we are root,
// ended by the kernel if this program dies; its pid, or -1.
pid_t Spawn(std::vector<std::string> argv, const fs::path& dir, const fs::path& log, const passwd* user) {
    // setpriv replaces itself with the program after "--", so the pid returned is the program's
    // own and signals and waitpid reach it directly.
    std::vector<std::string> full{"/usr/bin/setpriv", "--pdeathsig", "INT"};
    if (user) {
        full.insert(full.end(), {"--reuid", std::to_string(user->pw_uid), "--regid", std::to_string(user->pw_gid),
                                 "--clear-groups"});
    }
    full.push_back("--");
    full.insert(full.end(), argv.begin(), argv.end());
    std::vector<char*> raw;
    // These pointers lead into the strings of full, which must not change from here until the
    // spawn.
    for (std::string& a : full) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    // Appending lets initdb and each server attempt share one log without erasing what came
    // before.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}
}  // namespace

ThrowawayPostgres& ThrowawayPostgres::Shared() {
    static ThrowawayPostgres server;
    return server;
}

ThrowawayPostgres::ThrowawayPostgres() {
    const fs::path bin = ServerBin();
    if (bin.empty()) {
        why_ = "no PostgreSQL server programs under /usr/lib/postgresql (Debian package postgresql)";
        return;
    }
    char folder[] = "/tmp/pb-postgres-XXXXXX";
    if (!::mkdtemp(folder)) {
        why_ = "cannot make a temporary folder";
        return;
    }
    // Set before the later checks, so the destructor removes the folder even when one of them
    // returns early.
    dir_ = folder;
    const passwd* user = ::geteuid() == 0 ? ::getpwnam("postgres") : nullptr;
    if (::geteuid() == 0 && !user) {
        why_ = "running as root and there is no \"postgres\" user to run the server as";
        return;
    }
    // mkdtemp gives the folder to its maker alone, so without this the postgres user could not
    // create the cluster in it.
    if (user && ::chown(folder, user->pw_uid, user->pw_gid) != 0) {
        why_ = "cannot hand the temporary folder to the postgres user";
        return;
    }
    const fs::path data = fs::path(dir_) / "data", log = fs::path(dir_) / "server.log";
    pid_t init = Spawn({(bin / "initdb").string(), "-D", data.string(), "-U", "cloud", "-A", "trust", "-E", "UTF8",
                        "--locale=C", "--no-sync", "--no-instructions"},
                       dir_, log, user);
    int status = 0;
    if (init < 0 || ::waitpid(init, &status, 0) != init || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why_ = "initdb failed:\n" + Tail(log);
        return;
    }
    // Each attempt takes a new port but the same data folder, so the previous server must be gone
    // first: it has either exited by itself or is killed and reaped below.
    for (int attempt = 0; attempt < 3 && pid_ < 0; ++attempt) {
        port_ = FreeLoopbackPort();
        const pid_t server = Spawn({(bin / "postgres").string(), "-D", data.string(), "-p", std::to_string(port_), "-k",
                                    dir_, "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c",
                                    "synchronous_commit=off", "-c", "full_page_writes=off", "-c", "max_connections=200"},
                                   dir_, log, user);
        if (server < 0) break;
        const std::string probe =
            "host=127.0.0.1 port=" + std::to_string(port_) + " user=cloud dbname=postgres connect_timeout=2";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool exited = false;
        while (std::chrono::steady_clock::now() < until) {
            if (PQping(probe.c_str()) == PQPING_OK) {
                // Set only once the server accepts connections, which is what running() then
                // means.
                pid_ = server;
                break;
            }
            if (::waitpid(server, &status, WNOHANG) == server) {
                // waitpid has already reaped this process, so its pid must not be signalled again.
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (pid_ < 0 && !exited) {
            ::kill(server, SIGKILL);
            ::waitpid(server, &status, 0);
        }
    }
    if (pid_ < 0) why_ = "the server did not start:\n" + Tail(log);
}

ThrowawayPostgres::~ThrowawayPostgres() {
    if (pid_ > 0) {
        ::kill(pid_, SIGINT);  // a fast shutdown: clients are ended, nothing is kept
        // The server is waited for before its folder is removed, so it no longer writes there.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

std::string ThrowawayPostgres::FreshDatabase() {
    if (!running())
        throw std::runtime_error("The PostgreSQL backend's tests need a throwaway PostgreSQL server, which could not "
                                 "be started: " + why_);
    const std::string base = "postgresql://cloud@127.0.0.1:" + std::to_string(port_) + "/";
    // Counted up before use, so the first database is cloud1, the second cloud2.
    const std::string name = "cloud" + std::to_string(++databases_);
    PGconn* admin = PQconnectdb((base + "postgres").c_str());
    // The name is our own counter, never outside text.
    PGresult* r = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    // A failed connection ends here too: PQexec then gives a null result, whose status is an
    // error.
    const bool made = PQresultStatus(r) == PGRES_COMMAND_OK;
    // Copied now, because PQfinish frees the connection's message.
    const std::string why = PQerrorMessage(admin);
    PQclear(r);
    PQfinish(admin);
    if (!made) throw std::runtime_error("cannot create a test database: " + why);
    return base + name;
}

// The cloud record under load, on loopback through cloudd's HTTP front: saves a second and the
// 99th percentile of one save, with the store on SQLite and on PostgreSQL side by side
// (BM_CloudSave/SQLite, BM_CloudSave/PostgreSQL). BM_CloudSoak is the half-minute run of two
// cloudd on one PostgreSQL database with 50 clients saving to the same 10 accounts; it fails
// when an acknowledged save was lost or replaced by one with less time played.
//
// PostgreSQL: the database at PB_BENCH_POSTGRES (a postgresql:// URL of an empty database), or
// else a throwaway server of the benchmark's own.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/services/cloud/CloudService.hpp"
#include "platform/services/cloud/PostgresCloudStore.hpp"
#include "platform/services/cloud/SqliteCloudStore.hpp"
#include "services/cloudd/CloudServer.hpp"
#include "tests/support/ThrowawayPostgres.hpp"

namespace {
using nlohmann::json;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

enum class Backend { kSqlite, kPostgres };

// A database for one run: a SQLite file, or a PostgreSQL database; empty with `why` when none.
struct Database {
    std::string db, why;
    fs::path sqliteDir;
    explicit Database(Backend backend) {
        if (backend == Backend::kSqlite) {
            // The process id keeps benchmarks running at the same time apart, and the removal
            // clears what an earlier process with the same id left behind.
            sqliteDir = fs::temp_directory_path() / ("pb-bench-cloud-" + std::to_string(::getpid()));
            fs::remove_all(sqliteDir);
            fs::create_directories(sqliteDir);
            db = (sqliteDir / "cloud.db").string();
            return;
        }
        if (const char* url = std::getenv("PB_BENCH_POSTGRES")) {
            db = url;
            return;
        }
        // A server that cannot be started leaves db empty and the reason in why, which the
        // benchmarks report as their error instead of crashing.
        try {
            db = ThrowawayPostgres::Shared().FreshDatabase();
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    ~Database() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!sqliteDir.empty()) fs::remove_all(sqliteDir, ec);
    }
    // Each call makes a new store, so two cloudd on one Database share the data but not the store
    // object.
    std::unique_ptr<CloudStore> Store() const {
        if (PostgresCloudStore::IsUrl(db)) return std::make_unique<PostgresCloudStore>(db, 32);
        return std::make_unique<SqliteCloudStore>(db);
    }
};

// One cloudd: the service and its HTTP front on a free loopback port.
struct Cloudd {
    // Declared before the server, which is built on it, so that the server is destroyed first.
    std::unique_ptr<CloudService> service;
    std::unique_ptr<CloudServer> server;
    int port = -1;
    explicit Cloudd(const Database& database) {
        ::signal(SIGPIPE, SIG_IGN);  // a closed connection is an error for the client, not the end
        CloudServiceOptions o = CloudService::CheapHashing();
        // Every account of a run signs up within moments, so the limit is set far above the 10
        // that the soak needs.
        o.signUpsPerWindow = 1000;
        service = std::make_unique<CloudService>(database.Store(), o);
        CloudServerOptions limits;
        // All clients come from the one loopback address, and the soak can have 50 of them at one
        // cloudd at once, so both limits lie above that.
        limits.threads = 64;
        limits.connectionsPerAddress = 64;
        server = std::make_unique<CloudServer>(*service, limits);
        // Port 0 lets the system choose a free port, and Bind returns the chosen one for the
        // clients.
        port = server->Bind("127.0.0.1", 0);
        server->Start();
    }
};

// An account that several client threads may save to at once: played hands out the next time to
// send, and best, guarded by the mutex, is the highest time acknowledged.
struct Account {
    std::string id, token;
    std::atomic<int64_t> played{0};
    std::mutex mutex;
    int64_t best = 0;
};

bool SignUp(int port, const std::string& email, Account& a) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/v1/accounts", json{{"email", email}, {"password", "benchPassword"}}.dump(), "application/json");
    if (!r || r->status != 201) return false;
    json j = json::parse(r->body);
    a.id = j["accountId"];
    a.token = j["token"];
    return true;
}

// One save of `a` through `c`; its status, with the acknowledged best kept.
int Save(httplib::Client& c, Account& a) {
    // The atomic increment gives each save of the account its own number, but saves from different
    // threads can reach the server in another order.
    const int64_t played = ++a.played;
    auto r = c.Put(("/v1/records/" + a.id).c_str(), {{"Authorization", "Bearer " + a.token}},
                   json{{"timePlayed", played}, {"gold", played % 5000}}.dump(), "application/json");
    // 0 stands for no HTTP reply at all.
    const int status = r ? r->status : 0;
    if (status == 200) {
        std::lock_guard lock(a.mutex);
        // Replies can be handled out of order: if 7 is recorded before 6, best has to stay 7.
        a.best = std::max(a.best, played);
    }
    return status;
}

void BM_CloudSave(benchmark::State& state, Backend backend) {
    Database database(backend);
    if (database.db.empty()) {
        state.SkipWithError(database.why.c_str());
        return;
    }
    // Declared after the database, so the service is gone before the SQLite directory is removed.
    Cloudd cloudd(database);
    constexpr int kClients = 8, kSavesEach = 50;
    // Sized once, because an Account holds an atomic and a mutex and cannot be moved.
    std::vector<Account> accounts(kClients);
    for (int i = 0; i < kClients; ++i)
        if (!SignUp(cloudd.port, "bench" + std::to_string(i) + "@mail.com", accounts[static_cast<size_t>(i)])) {
            state.SkipWithError("cannot sign up");
            return;
        }
    std::vector<double> latencies;
    std::mutex latencyMutex;
    int64_t saves = 0;
    for (auto _ : state) {
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back([&, i] {
                httplib::Client c("127.0.0.1", cloudd.port);
                std::vector<double> mine;
                for (int n = 0; n < kSavesEach; ++n) {
                    const auto start = Clock::now();
                    Save(c, accounts[static_cast<size_t>(i)]);
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
                // Each thread gathers its own times and merges them once at the end, so waiting
                // for this lock never enters a measured save.
                std::lock_guard lock(latencyMutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        for (std::thread& t : clients) t.join();
        saves += kClients * kSavesEach;
    }
    std::sort(latencies.begin(), latencies.end());
    state.SetItemsProcessed(saves);
    state.counters["saves_per_s"] = benchmark::Counter(static_cast<double>(saves), benchmark::Counter::kIsRate);
    // With 400 samples this reads index 396 of the sorted times.
    state.counters["p99_ms"] = latencies.empty() ? 0.0 : latencies[latencies.size() * 99 / 100];
}
// The saves run on other threads, so wall time is measured rather than the main thread's processor
// time.
BENCHMARK_CAPTURE(BM_CloudSave, SQLite, Backend::kSqlite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CloudSave, PostgreSQL, Backend::kPostgres)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CloudSoak(benchmark::State& state) {
    Database database(Backend::kPostgres);
    if (database.db.empty()) {
        state.SkipWithError(database.why.c_str());
        return;
    }
    Cloudd first(database), second(database);
    std::vector<Account> accounts(10);
    // Sign-ups alternate between the two cloudd, while every client later uses both, so a token
    // issued by one has to work at the other.
    for (size_t i = 0; i < accounts.size(); ++i)
        if (!SignUp(i % 2 ? second.port : first.port, "soak" + std::to_string(i) + "@mail.com", accounts[i])) {
            state.SkipWithError("cannot sign up");
            return;
        }
    std::atomic<int64_t> acknowledged{0}, behind{0}, failed{0};
    for (auto _ : state) {
        const auto until = Clock::now() + std::chrono::seconds(state.range(0));
        std::vector<std::thread> clients;
        for (int c = 0; c < 50; ++c)
            clients.emplace_back([&, c] {
                httplib::Client a("127.0.0.1", first.port), b("127.0.0.1", second.port);
                // 50 clients over 10 accounts put five on each, so saves to one record compete.
                Account& account = accounts[static_cast<size_t>(c) % accounts.size()];
                for (int n = 0; Clock::now() < until; ++n) {
                    // Client 0 goes to the first cloudd, then the second, then the first again;
                    // odd clients begin with the second.
                    const int status = Save((c + n) % 2 ? b : a, account);
                    // A 409 is expected here, when a save with more time played got in first, so
                    // it is counted apart from failures. A missing reply, status 0, counts as
                    // failed.
                    ++(status == 200 ? acknowledged : status == 409 ? behind : failed);
                }
            });
        for (std::thread& t : clients) t.join();
    }
    int64_t lost = 0;
    httplib::Client check("127.0.0.1", first.port);
    for (Account& a : accounts) {
        auto r = check.Get(("/v1/records/" + a.id).c_str(), {{"Authorization", "Bearer " + a.token}});
        // A record that cannot be read becomes -1, which no best value equals, so its account
        // counts as lost.
        const int64_t stored = r && r->status == 200 ? json::parse(r->body).value("timePlayed", int64_t{-1}) : -1;
        // Any difference counts, a stored time above the acknowledged best included.
        lost += stored != a.best;
    }
    state.counters["acknowledged"] = static_cast<double>(acknowledged.load());
    state.counters["refused_behind"] = static_cast<double>(behind.load());
    state.counters["failed"] = static_cast<double>(failed.load());
    state.counters["accounts_lost"] = static_cast<double>(lost);
    // Refused saves count towards the rate too, since the service handled them.
    state.counters["saves_per_s"] = benchmark::Counter(static_cast<double>(acknowledged + behind), benchmark::Counter::kIsRate);
    if (lost > 0 || failed > 0) state.SkipWithError("an acknowledged save was lost or a save failed");
}
// The argument is the length in seconds, and the single iteration makes it one run.
BENCHMARK(BM_CloudSoak)->Arg(30)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
}  // namespace

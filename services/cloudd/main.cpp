// cloudd: the sign-in and player-record service.
//
//   cloudd --db /var/lib/partybattle/cloud.db --host 0.0.0.0 --port 8470
//   cloudd --db postgresql://cloudd@db.internal/partybattle --host 0.0.0.0 --port 8470
//
// A SQLite file serves one cloudd; several behind one load balancer share a PostgreSQL
// database, and with it their sessions and the sign-in throttle.
// Serves plain HTTP; put it behind a TLS-terminating proxy when it faces the internet.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <thread>

#include "core/PlayerRecordChecks.hpp"
#include "platform/services/cloud/CloudService.hpp"
#include "platform/services/cloud/PostgresCloudStore.hpp"
#include "platform/services/cloud/SqliteCloudStore.hpp"
#include "services/StopSignals.hpp"
#include "services/cloudd/CloudServer.hpp"

int main(int argc, char** argv) {
    CLI::App app{"cloudd: the Party Battle sign-in and player-record service"};
    std::string db = "cloud.db";
    std::string host = "127.0.0.1";
    int port = 8470;
    CloudServerOptions limits;
    app.add_option("--db", db,
                   "the SQLite database file (created when missing), or a postgresql:// URL of a database that "
                   "several cloudd share (its tables are created when missing)");
    app.add_option("--host", host, "the address to listen on");
    app.add_option("--port", port, "the port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
    app.add_option("--request-seconds", limits.requestSeconds, "the time a request has to arrive whole")
        ->check(CLI::Range(1, 3600));
    app.add_option("--connections-per-address", limits.connectionsPerAddress,
                   "the connections one client address may hold open at once")
        ->check(CLI::Range(1, 10000));
    CLI11_PARSE(app, argc, argv);

    // SIGINT and SIGTERM end the service; they are taken by a thread of their own.
    const StopSignals stopSignals;
    // A client gone mid-answer is an error on its connection only.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<CloudService> service;
    try {
        std::unique_ptr<CloudStore> store;
        if (PostgresCloudStore::IsUrl(db))
            store = std::make_unique<PostgresCloudStore>(db, limits.threads);
        else
            store = std::make_unique<SqliteCloudStore>(db);
        // Few sign-ins wait for a hash: a waiting one holds a connection's thread, and the threads
        // must stay free for the players already signed in.
        CloudServiceOptions options;
        options.hashesWaiting = 8;
        options.recordCheck = CloudRecordCheck();
        service = std::make_unique<CloudService>(std::move(store), std::move(options));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cloudd: %s\n", e.what());
        return 1;
    }
    CloudServer server(*service, limits);
    const int bound = server.Bind(host, port);
    if (bound < 0) {
        std::fprintf(stderr, "cloudd: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::printf("cloudd listening on http://%s:%d\n", host.c_str(), bound);
    std::fflush(stdout);
    std::thread stopper = stopSignals.OnSignal([&](int) { server.Stop(); });
    stopper.detach();
    server.Listen();
    return 0;
}

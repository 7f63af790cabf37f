// roomd: the multiplayer room service.
//
//   roomd --host 0.0.0.0 --port 8471
//
// Rooms of two players, the master role, relayed remote calls, object streams, networked
// creation and scene sync, over length-prefixed JSON frames on TCP. One I/O thread serves every
// connection; run more roomd processes to serve more players (see the README).
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <thread>

#include "platform/services/RoomServer.hpp"
#include "services/StopSignals.hpp"

int main(int argc, char** argv) {
    CLI::App app{"roomd: the Party Battle multiplayer room service"};
    RoomServerOptions options;
    app.add_option("--host", options.host, "the address to listen on");
    app.add_option("--port", options.port, "the port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
    app.add_option("--max-frame-bytes", options.maxFrameBytes, "the largest message a client may send")
        ->check(CLI::Range(256, 16 * 1024 * 1024));
    app.add_option("--max-messages-per-second", options.maxMessagesPerSecond,
                   "messages a second one client may send before its connection ends")
        ->check(CLI::Range(1, 1'000'000));
    app.add_option("--max-connections", options.maxConnections, "open connections in all");
    app.add_option("--max-connections-per-address", options.maxConnectionsPerAddress,
                   "open connections from one address");
    app.add_option("--idle-seconds", options.idleSeconds, "how long a silent connection stays open")
        ->check(CLI::Range(1.0, 86400.0));
    app.add_option("--stats-seconds", options.statsSeconds,
                   "how often at most a player hears the count of players online (0: at every change)")
        ->check(CLI::Range(0.0, 60.0));
    CLI11_PARSE(app, argc, argv);

    // SIGINT and SIGTERM end the service; they are taken by a thread of their own.
    const StopSignals stopSignals;

    options.log = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    RoomServer server(options);
    const int bound = server.Bind();
    if (bound < 0) {
        std::fprintf(stderr, "roomd: %s\n", server.error().c_str());
        return 1;
    }
    std::printf("roomd listening on tcp://%s:%d\n", options.host.c_str(), bound);
    std::fflush(stdout);
    std::thread stopper = stopSignals.OnSignal([&](int signal) {
        std::printf("roomd: stopping on signal %d\n", signal);
        std::fflush(stdout);
        server.Stop();
    });
    server.Run();
    stopper.join();
    std::printf("roomd stopped\n");
    return 0;
}

// The room service under load: 1,000 rooms of two clients on loopback, each room relaying ten
// remote calls a second, served by one server thread. Reports the relay latency (from the
// sender's write to the other player's read) at p50 and p99, the server thread's CPU and the
// machine's load, with one client thread and with three.
//
//   build/release/bench --benchmark_filter=RoomRelay
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <asio.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "platform/services/RoomServer.hpp"

using asio::ip::tcp;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

double ThreadCpuSeconds(pthread_t thread) {
    clockid_t id;
    if (pthread_getcpuclockid(thread, &id) != 0) return 0;
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A bench client: blocking set-up, then asynchronous reads that note each relayed call's age.
struct Client {
    explicit Client(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    unsigned char header[4] = {};
    std::string body;
    int actor = 0;
    int viewId = 0;
    std::vector<double>* latencies = nullptr;
    bool measuring = false;
    std::deque<std::string> out;
    bool writing = false;

    void SendNow(const RoomMessage& m) { asio::write(socket, asio::buffer(room_wire::Frame(m))); }
    RoomMessage ReadNow(const std::string& type) {
        for (;;) {
            asio::read(socket, asio::buffer(header));
            body.resize(room_wire::ReadLength(header));
            asio::read(socket, asio::buffer(body));
            auto m = room_wire::ParseBody(body, nullptr);
            if (m && m->type == type) return *m;
        }
    }
    void Queue(std::string frame) {
        out.push_back(std::move(frame));
        if (!writing) WriteNext();
    }
    void WriteNext() {
        if (out.empty()) {
            writing = false;
            return;
        }
        writing = true;
        asio::async_write(socket, asio::buffer(out.front()), [this](std::error_code ec, size_t) {
            out.pop_front();
            if (!ec) WriteNext();
        });
    }
    void ReadLoop() {
        asio::async_read(socket, asio::buffer(header), [this](std::error_code ec, size_t) {
            if (ec) return;
            body.resize(room_wire::ReadLength(header));
            asio::async_read(socket, asio::buffer(body), [this](std::error_code ec2, size_t) {
                if (ec2) return;
                auto m = room_wire::ParseBody(body, nullptr);
                if (m && m->type == "rpc" && measuring && m->body.value("sender", 0) != actor) {
                    int64_t sent = m->body["args"][1].get<int64_t>();
                    latencies->push_back(static_cast<double>(NowNs() - sent) * 1e-6);
                }
                ReadLoop();
            });
        });
    }
};

// One client thread's share of the clients: its own io_context, so the reads of 2,000 sockets
// are not queued behind one thread, and its own list of measured latencies.
struct ClientThread {
    asio::io_context io;
    std::vector<Client*> clients;
    std::vector<double> latencies;

    // Starts every client's reads and takes what the set-up left unread (the other player's
    // arrival, the counts of players online), so that the measured calls do not queue behind it.
    void Listen() {
        for (Client* c : clients) c->ReadLoop();
        while (io.poll() > 0) {
        }
    }

    // Sends five calls a second from each of its clients, spread evenly, waiting on the sockets
    // in between (no spinning, so the client threads leave the server its core); then lets the
    // last calls arrive.
    void Run(double seconds) {
        const auto began = Clock::now();
        const auto end = began + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        const auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 / (static_cast<double>(clients.size()) * 5.0)));
        auto next = began;
        size_t turn = 0;
        while (next < end) {
            io.run_until(next);
            const auto now = Clock::now();
            while (next <= now && next < end) {
                Client& c = *clients[turn++ % clients.size()];
                c.Queue(room_wire::Frame(
                    {"rpc", {{"viewId", c.viewId}, {"method", "AutoAttackRPC"}, {"args", {false, NowNs()}}}}));
                next += period;
            }
        }
        io.run_until(Clock::now() + std::chrono::milliseconds(200));
    }
};

// Argument: the number of client threads (the server always has one).
void BM_RoomRelay1000Rooms(benchmark::State& state) {
    const int rooms = 1000;
    const double seconds = 5;
    const int clientThreads = static_cast<int>(state.range(0));
    RoomServerOptions options;
    options.port = 0;
    options.maxConnectionsPerAddress = 2 * rooms + 10;
    options.maxQueuedBytesPerPeer = 4 * 1024 * 1024;
    options.idleSeconds = 600;
    options.log = [](const std::string&) {};
    RoomServer server(options);
    const int port = server.Bind();
    if (port <= 0) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    std::thread serverThread([&] { server.Run(); });

    std::vector<std::unique_ptr<ClientThread>> threads;
    for (int t = 0; t < clientThreads; ++t) threads.push_back(std::make_unique<ClientThread>());
    std::vector<std::unique_ptr<Client>> clients;
    tcp::endpoint end(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    for (int r = 0; r < rooms; ++r) {
        for (int side = 0; side < 2; ++side) {
            // The two players of a room sit on different threads when there are several.
            ClientThread& owner = *threads[clients.size() % threads.size()];
            auto c = std::make_unique<Client>(owner.io);
            c->socket.connect(end);
            c->socket.set_option(tcp::no_delay(true));
            c->latencies = &owner.latencies;
            c->SendNow({"connect", {{"nickname", "bench"}, {"gameVersion", "bench"}}});
            c->ReadNow("connected");
            c->SendNow({side == 0 ? "createRoom" : "joinRandom", side == 0 ? json{{"maxPlayers", 2}} : json::object()});
            c->actor = c->ReadNow("joined").body["actor"].get<int>();
            c->viewId = c->actor * 1000 + 1;
            c->SendNow({"instantiate",
                        {{"template", "BenchUnit"},
                         {"viewIds", {c->viewId}},
                         {"position", {0, 0, 0}},
                         {"rotation", {0, 0, 0, 1}}}});
            owner.clients.push_back(c.get());
            clients.push_back(std::move(c));
        }
    }

    for (auto& t : threads) t->Listen();

    for (auto _ : state) {
        for (auto& t : threads) {
            t->latencies.clear();
            t->latencies.reserve(static_cast<size_t>(rooms * 10 * seconds * 1.2));
        }
        for (auto& c : clients) c->measuring = true;
        const double cpuBefore = ThreadCpuSeconds(serverThread.native_handle());
        const auto began = Clock::now();
        std::vector<std::thread> running;
        for (auto& t : threads) running.emplace_back([&t, seconds] { t->Run(seconds); });
        for (std::thread& r : running) r.join();
        const double cpu = ThreadCpuSeconds(serverThread.native_handle()) - cpuBefore;
        const double wall = std::chrono::duration<double>(Clock::now() - began).count();
        for (auto& c : clients) c->measuring = false;
        std::vector<double> latencies;
        for (auto& t : threads) latencies.insert(latencies.end(), t->latencies.begin(), t->latencies.end());
        std::sort(latencies.begin(), latencies.end());
        auto at = [&](double q) {
            return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<size_t>(q * latencies.size()))];
        };
        double load[1] = {0};
        getloadavg(load, 1);
        state.counters["relayed"] = static_cast<double>(latencies.size());
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["server_cpu_pct"] = 100.0 * cpu / wall;
        state.counters["load"] = load[0];
    }
    for (auto& c : clients) {
        std::error_code ec;
        c->socket.close(ec);
    }
    server.Stop();
    serverThread.join();
}
BENCHMARK(BM_RoomRelay1000Rooms)->Arg(1)->Arg(3)->ArgName("clientThreads")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

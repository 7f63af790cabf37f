// The room service under load: 1,000 rooms of two clients on loopback, each room relaying ten
// remote calls a second, served by one server thread. Reports the relay latency (from the
// sender's write to the other player's read) at p50 and p99 and the server thread's CPU.
//
//   build/release/bench --benchmark_filter=RoomRelay
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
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

void BM_RoomRelay1000Rooms(benchmark::State& state) {
    const int rooms = 1000;
    const double seconds = 5;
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

    asio::io_context io;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<double> latencies;
    tcp::endpoint end(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    for (int r = 0; r < rooms; ++r) {
        for (int side = 0; side < 2; ++side) {
            auto c = std::make_unique<Client>(io);
            c->socket.connect(end);
            c->socket.set_option(tcp::no_delay(true));
            c->latencies = &latencies;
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
            clients.push_back(std::move(c));
        }
    }
    for (auto& c : clients) c->ReadLoop();

    for (auto _ : state) {
        latencies.clear();
        latencies.reserve(static_cast<size_t>(rooms * 10 * seconds * 1.2));
        for (auto& c : clients) c->measuring = true;
        const double cpuBefore = ThreadCpuSeconds(serverThread.native_handle());
        const auto began = Clock::now();
        // Each client calls five times a second (ten a room), spread evenly over the clients.
        const auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 / (clients.size() * 5.0)));
        auto next = began;
        size_t turn = 0;
        while (Clock::now() - began < std::chrono::duration<double>(seconds)) {
            io.poll();
            auto now = Clock::now();
            while (next <= now) {
                Client& c = *clients[turn++ % clients.size()];
                c.Queue(room_wire::Frame(
                    {"rpc", {{"viewId", c.viewId}, {"method", "AutoAttackRPC"}, {"args", {false, NowNs()}}}}));
                next += period;
            }
        }
        // Let the last calls arrive.
        const auto drainUntil = Clock::now() + std::chrono::milliseconds(200);
        while (Clock::now() < drainUntil) io.poll();
        const double cpu = ThreadCpuSeconds(serverThread.native_handle()) - cpuBefore;
        const double wall = std::chrono::duration<double>(Clock::now() - began).count();
        for (auto& c : clients) c->measuring = false;
        std::sort(latencies.begin(), latencies.end());
        auto at = [&](double q) {
            return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<size_t>(q * latencies.size()))];
        };
        state.counters["relayed"] = static_cast<double>(latencies.size());
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["server_cpu_pct"] = 100.0 * cpu / wall;
    }
    for (auto& c : clients) {
        std::error_code ec;
        c->socket.close(ec);
    }
    server.Stop();
    serverThread.join();
}
BENCHMARK(BM_RoomRelay1000Rooms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

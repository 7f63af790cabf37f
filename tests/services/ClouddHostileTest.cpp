// cloudd under attack on loopback, as a process of its own: bodies nested deep, bodies too large
// (with a length and chunked), headers sent a byte at a time, guesses sent at once, a guesser
// trying to lock the owner out, and a flood of sign-ups. Attackers come from addresses of their
// own (127.0.0.2 and up); a well-behaved player on 127.0.0.1 reads and writes their record all
// the while and must be answered within a second every time, and the service must stay under
// 256 MB.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/services/cloud/CloudRules.hpp"
#include "platform/services/cloud/CloudService.hpp"
#include "tests/support/CloudRecords.hpp"
#include "tests/support/ClouddProcess.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A raw connection from a source address of its own.
class RawClient {
public:
    RawClient(const std::string& from, int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in src{};
        src.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &src.sin_addr);
        sockaddr_in dst{};
        dst.sin_family = AF_INET;
        dst.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &dst.sin_addr);
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&src), sizeof src) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&dst), sizeof dst) == 0;
    }
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    // What the server sent until it closed (or `limit` passed).
    std::string ReadAll(std::chrono::seconds limit) {
        std::string got;
        const auto until = Clock::now() + limit;
        char buf[4096];
        while (Clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
    // True once the server has closed the connection; what it sent before is read and dropped.
    bool Closed() {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) continue;
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }

private:
    int fd_;
    bool connected_ = false;
};

struct Player {
    std::string id, token;
};

std::filesystem::path MemoryBackedDir() {
    std::error_code ec;
    if (!std::filesystem::is_directory("/dev/shm", ec)) return FreshTestDir();
    const auto dir = std::filesystem::path("/dev/shm") / ("pb-cloudd-hostile-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// A sanitizer build keeps freed blocks a while to catch their later use: up to 256 MiB in all,
// and up to 1 MiB more in each thread that freed them. What it keeps grows with the requests
// answered and the service's threads that answered them, and so with the machine's load (a
// slow run spreads the same requests over more threads): the peak moved by 30 MiB from run to
// run, past the bound. With its quarantines kept small, the peak is what the service holds;
// a build without the sanitizer ignores the setting.
std::string SmallQuarantines() {
    const char* own = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (own && *own ? std::string(own) + ":" : "") +
           "quarantine_size_mb=16:thread_local_quarantine_size_kb=64";
}

class ClouddHostileTest : public ::testing::Test {
protected:
    // The database lives in memory-backed storage where there is some: this is a test of what
    // hostile clients can do, not of how long a busy shared disk takes to flush.
    std::filesystem::path dir = MemoryBackedDir();
    ClouddProcess cloudd{{"--db", (dir / "cloud.db").string(), "--request-seconds", "3"}, {SmallQuarantines()}};

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::unique_ptr<httplib::Client> From(const std::string& address) {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", cloudd.port());
        c->set_interface(address);
        c->set_connection_timeout(10, 0);
        c->set_read_timeout(30, 0);
        return c;
    }
    static std::string Credentials(const std::string& email, const std::string& password) {
        return json{{"email", email}, {"password", password}}.dump();
    }
    Player SignUp(httplib::Client& c, const std::string& email) {
        auto r = c.Post("/v1/accounts", Credentials(email, "rightPassword"), "application/json");
        EXPECT_TRUE(r && r->status == 201) << (r ? r->body : "no answer");
        if (!r || r->status != 201) return {};
        json j = json::parse(r->body);
        return {j["accountId"], j["token"]};
    }
};

// The well-behaved player: saves and reads back, again and again, timing every answer.
class WellBehavedPlayer {
public:
    WellBehavedPlayer(int port, Player player) : player_(std::move(player)), client_("127.0.0.1", port) {
        client_.set_interface("127.0.0.1");
        client_.set_read_timeout(10, 0);
        thread_ = std::thread([this] { Run(); });
    }
    ~WellBehavedPlayer() { Stop(); }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int answered = 0, failed = 0;
    Clock::duration slowest{};
    std::string firstFailure;
    // What the attackers are doing, and what they were doing at the slowest answer.
    std::atomic<const char*> attack{"none yet"};
    const char* slowestDuring = "";

private:
    void Run() {
        const std::string path = "/v1/records/" + player_.id;
        const httplib::Headers auth{{"Authorization", "Bearer " + player_.token}};
        for (int played = 1; !stop_; ++played) {
            const auto start = Clock::now();
            const char* during = attack.load();
            auto put = client_.Put(path.c_str(), auth, cloud_records::Whole(played, played),
                                   "application/json");
            const auto between = Clock::now();
            auto get = client_.Get(path.c_str(), auth);
            const auto took = std::max(between - start, Clock::now() - between);
            if (took > slowest) {
                slowest = took;
                slowestDuring = during;
            }
            const bool ok = put && put->status == 200 && get && get->status == 200 &&
                            json::parse(get->body, nullptr, false).value("timePlayed", 0) == played;
            ++(ok ? answered : failed);
            if (!ok && firstFailure.empty())
                firstFailure = put ? std::to_string(put->status) + " " + put->body : httplib::to_string(put.error());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    Player player_;
    httplib::Client client_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(ClouddHostileTest, AWellBehavedPlayerIsAnsweredWithinASecondThroughEveryAttack) {
    ASSERT_GT(cloudd.port(), 0) << cloudd.error();
    // What cloudd holds before anyone talks to it (a sanitizer build's own shadow and code are
    // most of it); the attacks are judged by what they add.
    const size_t atStart = cloudd.PeakBytes();
    auto home = From("127.0.0.1");
    const Player owner = SignUp(*home, "owner@mail.com");
    auto attackerHome = From("127.0.0.2");
    const Player attacker = SignUp(*attackerHome, "attacker@mail.com");
    ASSERT_FALSE(owner.token.empty());
    ASSERT_FALSE(attacker.token.empty());
    WellBehavedPlayer player(cloudd.port(), owner);
    const std::string attackerRecord = "/v1/records/" + attacker.id;
    const httplib::Headers attackerAuth{{"Authorization", "Bearer " + attacker.token}};

    {
        SCOPED_TRACE("a record nested 80,000 deep, under the size cap");
        player.attack = "a record nested 80,000 deep, under the size cap";
        const std::string deep = R"({"timePlayed":1,"pad":)" + std::string(80'000, '[') + std::string(80'000, ']') + "}";
        auto r = attackerHome->Put(attackerRecord.c_str(), attackerAuth, deep, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_EQ(cloud::ErrorCodeOf(r->body), "NotARecord");
    }
    {
        SCOPED_TRACE("a body of 100 MB announced with its length");
        player.attack = "a body of 100 MB announced with its length";
        RawClient raw("127.0.0.3", cloudd.port());
        ASSERT_TRUE(raw.connected());
        raw.Send("PUT " + attackerRecord + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + attacker.token +
                 "\r\nContent-Type: application/json\r\nContent-Length: 100000000\r\n\r\n" +
                 std::string(65536, ' '));
        const std::string answer = raw.ReadAll(std::chrono::seconds(10));
        EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 200);
    }
    {
        SCOPED_TRACE("a chunked body of 400 MiB");
        player.attack = "a chunked body of 400 MiB";
        RawClient raw("127.0.0.3", cloudd.port());
        ASSERT_TRUE(raw.connected());
        raw.Send("PUT " + attackerRecord + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + attacker.token +
                 "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
        const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
        int sent = 0;
        while (sent < 6400 && raw.Send(chunk)) ++sent;
        EXPECT_LT(sent, 6400) << "the service read a 400 MiB body to its end";
        const std::string answer = raw.ReadAll(std::chrono::seconds(10));
        if (!answer.empty()) {
            EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 200);
        }
    }
    {
        SCOPED_TRACE("16 clients sending their headers a byte at a time");
        player.attack = "16 clients sending their headers a byte at a time";
        std::vector<std::unique_ptr<RawClient>> slow;
        for (int i = 0; i < 16; ++i) slow.push_back(std::make_unique<RawClient>("127.0.0.4", cloudd.port()));
        const std::string head = "GET /v1/records/" + attacker.id + " HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        const auto start = Clock::now();
        // A byte every quarter second never trips the pause limit; the whole-request deadline
        // (3 s here) ends them all. The wait is capped far above it.
        size_t at = 0;
        int closed = 0;
        while (closed < 16 && Clock::now() - start < std::chrono::seconds(60)) {
            closed = 0;
            for (auto& c : slow) {
                if (c->Closed()) {
                    ++closed;
                    continue;
                }
                c->Send(std::string(1, at < head.size() ? head[at] : 'a'));
            }
            ++at;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        EXPECT_EQ(closed, 16) << "slow connections still held after a minute";
    }
    {
        SCOPED_TRACE("60 guesses at the owner's password at once, from one address");
        player.attack = "60 guesses at the owner's password at once, from one address";
        std::atomic<int> checked{0}, held{0}, other{0};
        std::vector<std::thread> guessers;
        for (int t = 0; t < 6; ++t)
            guessers.emplace_back([&, t] {
                auto c = From("127.0.0.5");
                for (int i = 0; i < 10; ++i) {
                    auto r = c->Post("/v1/sessions", Credentials("owner@mail.com", "guess" + std::to_string(t * 10 + i)),
                                     "application/json");
                    const std::string code = r ? cloud::ErrorCodeOf(r->body) : "";
                    ++(code == "InvalidCredential" ? checked : code == "TooManyRequests" ? held : other);
                }
            });
        for (std::thread& t : guessers) t.join();
        // Five free guesses, and at most one more for every second the clock moves on.
        EXPECT_LE(checked.load(), 8);
        EXPECT_EQ(other.load(), 0);
    }
    {
        SCOPED_TRACE("the owner signs in from home while a guesser keeps failing");
        player.attack = "the owner signs in from home while a guesser keeps failing";
        auto guesser = From("127.0.0.6");
        for (int i = 0; i < 15; ++i)
            guesser->Post("/v1/sessions", Credentials("owner@mail.com", "guess" + std::to_string(i)), "application/json");
        auto r = home->Post("/v1/sessions", Credentials("owner@mail.com", "rightPassword"), "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
        auto unknown = guesser->Post("/v1/sessions", Credentials("nobody@mail.com", "guess"), "application/json");
        auto wrong = From("127.0.0.7")->Post("/v1/sessions", Credentials("attacker@mail.com", "guess"), "application/json");
        ASSERT_TRUE(unknown && wrong);
        EXPECT_EQ(unknown->body, wrong->body);
        EXPECT_EQ(wrong->status, 401);
        EXPECT_EQ(cloud::ErrorCodeOf(wrong->body), "InvalidCredential");
    }
    {
        SCOPED_TRACE("40 sign-ups at once from four addresses");
        player.attack = "40 sign-ups at once from four addresses";
        std::atomic<int> created{0}, refused{0}, other{0};
        std::vector<std::thread> flood;
        for (int i = 0; i < 40; ++i)
            flood.emplace_back([&, i] {
                auto c = From("127.0.0." + std::to_string(10 + i % 4));
                auto r = c->Post("/v1/accounts", Credentials("flood" + std::to_string(i) + "@mail.com", "password"),
                                 "application/json");
                // Refused: told to wait (429), or turned away busy (503, or the connection closed).
                const int status = r ? r->status : 0;
                ++(status == 201 ? created : status == 429 || status == 503 || status == 0 ? refused : other);
            });
        for (std::thread& t : flood) t.join();
        EXPECT_GT(created.load(), 0);
        EXPECT_EQ(other.load(), 0);
    }
    player.Stop();
    EXPECT_EQ(player.failed, 0) << player.firstFailure;
    EXPECT_GT(player.answered, 10);
    EXPECT_LT(player.slowest, std::chrono::seconds(1)) << "the slowest answer came during: " << player.slowestDuring;
    const size_t peak = cloudd.PeakBytes();
    EXPECT_GT(peak, atStart);
    // Two password hashes at once (64 MiB each) and the sanitizer's quarantine of freed blocks,
    // never a body, a queue or a connection count that grows with the attack.
    EXPECT_LT(peak - atStart, size_t{224} << 20)
        << "cloudd grew from " << (atStart >> 20) << " MiB to " << (peak >> 20) << " MiB at its peak";
    EXPECT_TRUE(cloudd.Stop());
}
}  // namespace

// Two cloudd processes on one PostgreSQL database, as behind a load balancer: 50 clients save
// to the same 10 accounts through both at once, and nothing acknowledged is lost or replaced by
// less time played; failed sign-ins through either count once against the account. The test
// makes a bounded number of saves; the half-minute run of the same load is the benchmark
// BM_CloudSoak (bench/CloudBench.cpp).
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/services/cloud/CloudRules.hpp"
#include "platform/services/cloud/CloudService.hpp"
#include "tests/support/CloudRecords.hpp"
#include "tests/support/ClouddProcess.hpp"
#include "tests/support/ThrowawayPostgres.hpp"

namespace {
using nlohmann::json;

struct Account {
    std::string id, token;
    std::atomic<int64_t> nextPlayed{0};
    std::mutex mutex;
    int64_t bestAcknowledged = 0;
    int32_t bestWriter = -1;
};

std::unique_ptr<httplib::Client> To(int port, const std::string& from = "127.0.0.1") {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
    c->set_interface(from);
    c->set_read_timeout(30, 0);
    return c;
}

std::string Credentials(const std::string& email, const std::string& password) {
    return json{{"email", email}, {"password", password}}.dump();
}

TEST(ClouddOnPostgres, TwoProcessesOnOneDatabaseLoseNoSaveAndCountFailedSignInsOnce) {
    const std::string url = ThrowawayPostgres::Shared().FreshDatabase();
    ClouddProcess first({"--db", url}), second({"--db", url});
    ASSERT_GT(first.port(), 0) << first.error();
    ASSERT_GT(second.port(), 0) << second.error();
    const std::array<int, 2> ports{first.port(), second.port()};

    std::array<Account, 10> accounts;
    for (size_t i = 0; i < accounts.size(); ++i) {
        auto c = To(ports[i % 2], "127.0.0." + std::to_string(2 + i % 2));
        auto r = c->Post("/v1/accounts", Credentials("player" + std::to_string(i) + "@mail.com", "rightPassword"),
                         "application/json");
        ASSERT_TRUE(r && r->status == 201) << (r ? r->body : "no answer");
        json j = json::parse(r->body);
        accounts[i].id = j["accountId"];
        accounts[i].token = j["token"];
    }

    constexpr int kClients = 50, kSavesEach = 20;
    std::atomic<int> acknowledged{0}, behind{0}, failed{0};
    std::string firstFailure;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            Account& a = accounts[static_cast<size_t>(c) % accounts.size()];
            // Each client from an address of its own, as players are.
            const std::string from = "127.0.1." + std::to_string(10 + c);
            std::array<std::unique_ptr<httplib::Client>, 2> both{To(ports[0], from), To(ports[1], from)};
            const httplib::Headers auth{{"Authorization", "Bearer " + a.token}};
            const std::string path = "/v1/records/" + a.id;
            for (int n = 0; n < kSavesEach; ++n) {
                const int64_t played = ++a.nextPlayed;
                // Who wrote a save is in its gold.
                const int32_t writer = c * 100 + n;
                auto r = both[static_cast<size_t>(c + n) % 2]->Put(
                    path.c_str(), auth, cloud_records::Whole(static_cast<double>(played), writer), "application/json");
                if (r && r->status == 200) {
                    ++acknowledged;
                    std::lock_guard lock(a.mutex);
                    if (played > a.bestAcknowledged) {
                        a.bestAcknowledged = played;
                        a.bestWriter = writer;
                    }
                } else if (r && r->status == 409) {
                    ++behind;  // a later save got in first
                } else {
                    std::lock_guard lock(a.mutex);
                    if (++failed == 1) firstFailure = r ? std::to_string(r->status) + " " + r->body : httplib::to_string(r.error());
                }
            }
        });
    for (std::thread& t : clients) t.join();
    // A save whose answer was lost on the way is not acknowledged, so it proves nothing either
    // way; there may be a rare one, never many.
    EXPECT_LE(failed.load(), kClients * kSavesEach / 100) << firstFailure;
    EXPECT_EQ(acknowledged.load() + behind.load() + failed.load(), kClients * kSavesEach);
    EXPECT_GT(acknowledged.load(), 0);
    for (Account& a : accounts) {
        SCOPED_TRACE(a.id);
        for (int port : ports) {
            auto r = To(port)->Get(("/v1/records/" + a.id).c_str(), {{"Authorization", "Bearer " + a.token}});
            ASSERT_TRUE(r && r->status == 200);
            json record = json::parse(r->body);
            // The last acknowledged save with the most time played is what both serve.
            EXPECT_EQ(record["timePlayed"], a.bestAcknowledged);
            EXPECT_EQ(record["gold"], a.bestWriter);
        }
    }

    // Failed sign-ins alternate between the processes: counted once, the account waits after
    // five however they were spread (counted apart, each process would check five more).
    int checked = 0;
    std::array<int, 2> held{0, 0};
    for (int i = 0; i < 12; ++i) {
        auto r = To(ports[i % 2], "127.0.0.9")
                     ->Post("/v1/sessions", Credentials("player0@mail.com", "guess" + std::to_string(i)),
                            "application/json");
        ASSERT_TRUE(r);
        const std::string code = cloud::ErrorCodeOf(r->body);
        checked += code == "InvalidCredential";
        held[i % 2] += code == "TooManyRequests";
    }
    // Five, and one more for each second or two the clock moved on meanwhile.
    EXPECT_LE(checked, 7);
    EXPECT_GT(held[0], 0);
    EXPECT_GT(held[1], 0);
    EXPECT_TRUE(first.Stop());
    EXPECT_TRUE(second.Stop());
}
}  // namespace

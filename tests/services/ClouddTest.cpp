// cloudd over HTTP on loopback: another account's token reaches nothing of a record, and the
// database file keeps no password.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/services/CloudClient.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/cloud/CloudRules.hpp"
#include "tests/support/CloudLoopback.hpp"

// Runs cloudd over real HTTP on loopback, first as a server inside the test process and then as
// the built program in a process of its own. The fixture starts a CloudLoopback and a client for
// each test; creating an account gives the id that forms the record path and the token that goes
// into the Bearer header. The program test learns its port from the child's first line of output,
// so that line must be read before any request. The last test sends nothing itself and checks only
// which cloud the settings select.
extern char** environ;

namespace {
using nlohmann::json;

struct Account {
    std::string id, token;
};

class ClouddTest : public ::testing::Test {
protected:
    // Declared before the client, whose initializer reads cloudd.port; the reverse order would
    // read the port before it is set.
    CloudLoopback cloudd;
    httplib::Client client{"127.0.0.1", cloudd.port};

    // A fatal failure in SetUp keeps the test body from running, so no test talks to a server that
    // did not start.
    void SetUp() override { ASSERT_GT(cloudd.port, 0); }

    // ASSERT macros work only in functions returning void, so a missing answer is recorded with
    // EXPECT and handed back as an empty Account.
    Account Create(const std::string& email, const std::string& password) {
        auto r = client.Post("/v1/accounts", json{{"email", email}, {"password", password}}.dump(), "application/json");
        EXPECT_TRUE(r);
        if (!r) return {};
        EXPECT_EQ(r->status, 201) << r->body;
        json j = json::parse(r->body);
        return {j["accountId"], j["token"]};
    }
    httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }
};

TEST_F(ClouddTest, ASecondAccountsTokenNeitherReadsNorWritesTheFirstsRecord) {
    Account ann = Create("ann@mail.com", "annsSecret");
    Account bob = Create("bob@mail.com", "bobsSecret");
    const std::string annRecord = "/v1/records/" + ann.id;
    // The gold of 123 is a marker: the refused read below searches its whole body for these
    // digits.
    auto put = client.Put(annRecord.c_str(), Bearer(ann.token), R"({"gold":123,"timePlayed":50})", "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);

    auto read = client.Get(annRecord.c_str(), Bearer(bob.token));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 403);
    EXPECT_EQ(cloud::ErrorCodeOf(read->body), "Forbidden");
    EXPECT_EQ(read->body.find("123"), std::string::npos);

    // Bob claims 9999 played against Ann's 50, so too little time played cannot be the reason for
    // the refusal; only ownership is left.
    auto write = client.Put(annRecord.c_str(), Bearer(bob.token), R"({"gold":1,"timePlayed":9999})", "application/json");
    ASSERT_TRUE(write);
    EXPECT_EQ(write->status, 403);
    EXPECT_EQ(cloud::ErrorCodeOf(write->body), "Forbidden");

    // No token at all answers 401, while a valid token for the wrong account answers 403.
    auto noToken = client.Get(annRecord.c_str());
    ASSERT_TRUE(noToken);
    EXPECT_EQ(noToken->status, 401);
    EXPECT_EQ(cloud::ErrorCodeOf(noToken->body), "InvalidToken");

    // Read after Bob's refused write: gold of 123, not 1, shows that the write changed nothing.
    auto own = client.Get(annRecord.c_str(), Bearer(ann.token));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 200);
    EXPECT_EQ(json::parse(own->body)["gold"], 123);
    // Bob's own record stays his: empty.
    auto bobs = client.Get(("/v1/records/" + bob.id).c_str(), Bearer(bob.token));
    ASSERT_TRUE(bobs);
    // A 200 here would mean that Bob's refused write had landed under his own account.
    EXPECT_EQ(bobs->status, 404);
}

TEST_F(ClouddTest, TheDatabaseFileHoldsNoPasswordAndNoToken) {
    Account ann = Create("ann@mail.com", "plainPassword1");
    // Signing in issues a token as well, so the search below covers the one from creation and the
    // one from the session.
    auto signIn = client.Post("/v1/sessions", json{{"email", "ann@mail.com"}, {"password", "plainPassword1"}}.dump(),
                              "application/json");
    ASSERT_TRUE(signIn);
    const std::string token = json::parse(signIn->body)["token"];
    // The server goes before the service, so no request is being answered while the database
    // closes.
    cloudd.server.reset();
    cloudd.service.reset();  // closes the database, folding the write-ahead log into the file
    std::string bytes;
    // A side file that does not exist opens as a failed stream and adds no bytes.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::ifstream in(cloudd.dbFile.string() + suffix, std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Searching an empty string finds nothing, so without this the absence checks would pass on a
    // file that was never read.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("plainPassword1"), std::string::npos);
    EXPECT_EQ(bytes.find(ann.token), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    // The hash prefix and the email must be found: they show that the account's row is in the
    // searched bytes.
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
    EXPECT_NE(bytes.find("ann@mail.com"), std::string::npos);
}

TEST_F(ClouddTest, OversizedBodiesAreRefused) {
    Account ann = Create("ann@mail.com", "annsSecret");
    // The body is not JSON either, so 413 shows that its size was judged before its content.
    const std::string big(cloud::kMaxRecordBytes + 8192, 'x');
    auto r = client.Put(("/v1/records/" + ann.id).c_str(), Bearer(ann.token), big, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
}
}  // namespace

// ---------------------------------------------------------------- the program

namespace {
TEST(ClouddProgram, StartsOnAFreePortServesAndEndsOnSigterm) {
    // cloudd is built beside the game.
    const char* game = std::getenv("PB_GAME_BIN");
    if (!game) GTEST_SKIP() << "PB_GAME_BIN is not set (run through ctest)";
    const std::string cloudd = (std::filesystem::path(game).parent_path() / "cloudd").string();
    const char* bin = cloudd.c_str();
    const std::filesystem::path dir = FreshTestDir();
    const std::string db = (dir / "cloud.db").string();
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Port 0 lets the system pick a free port, which the program then prints.
    const char* argv[] = {bin, "--db", db.c_str(), "--host", "127.0.0.1", "--port", "0", nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, bin, &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // "cloudd listening on http://127.0.0.1:<port>"
    std::string line;
    // The parent has closed its write end, so if the child dies before printing, read returns 0
    // and the loop ends instead of blocking.
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    // The last colon is the one before the port: the line also has one after "http". An empty line
    // has none and fails here.
    const size_t colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << line;
    const int port = std::stoi(line.substr(colon + 1));
    httplib::Client client("127.0.0.1", port);
    auto r = client.Post("/v1/accounts", json{{"email", "ann@mail.com"}, {"password", "secret6"}}.dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 201);
    // The program checks records with the game's own record checks.
    const json account = json::parse(r->body);
    // A lone timePlayed is well-formed JSON, so the 400 comes from the record checks and not from
    // parsing.
    auto sparse = client.Put(("/v1/records/" + account["accountId"].get<std::string>()).c_str(),
                             {{"Authorization", "Bearer " + account["token"].get<std::string>()}},
                             R"({"timePlayed": 1e6})", "application/json");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->status, 400);
    EXPECT_EQ(cloud::ErrorCodeOf(sparse->body), "InvalidRecord");
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A process killed by the signal has not exited in the sense of WIFEXITED, so this asks that
    // cloudd handled SIGTERM and returned 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(db));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(CloudSettings, ACloudAddressInSettingsSendsTheGameToCloudd) {
    const std::filesystem::path dir = FreshTestDir();
    {
        Services local(dir);
        EXPECT_TRUE(local.settings.cloudUrl.empty());
        EXPECT_FALSE(local.cloud().remote());
        EXPECT_TRUE(local.cloud().available());
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next Services reads it.
    std::ofstream(dir / "settings.json") << R"({"cloudUrl": "http://127.0.0.1:8470"})";
    Services remote(dir);
    EXPECT_EQ(remote.settings.cloudUrl, "http://127.0.0.1:8470");
    EXPECT_TRUE(remote.cloud().remote());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
}  // namespace

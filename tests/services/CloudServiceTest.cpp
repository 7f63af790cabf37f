// The cloud service core: accounts, sessions, owner-only records, caps and slowed sign-ins,
// through the same requests cloudd and the in-process client hand it, on every store backend.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/services/cloud/CloudRules.hpp"
#include "platform/services/cloud/CloudService.hpp"
#include "tests/support/CloudBackends.hpp"

namespace {
using nlohmann::json;

class CloudServiceTest : public ::testing::TestWithParam<CloudBackend> {
protected:
    int64_t now = 5000;
    CloudStore* store = nullptr;  // owned by the service
    std::unique_ptr<CloudService> owned = Make();
    CloudService& service = *owned;

    std::unique_ptr<CloudService> Make() {
        std::unique_ptr<CloudStore> made = GetParam().make();
        store = made.get();
        CloudServiceOptions o = CloudService::CheapHashing();
        o.clock = [this] { return now; };
        return std::make_unique<CloudService>(std::move(made), o);
    }

    CloudResponse Post(const std::string& path, const std::string& email, const std::string& password,
                       const std::string& client = "") {
        return service.Handle({"POST", path, "", json{{"email", email}, {"password", password}}.dump(), client});
    }
    json Session(const std::string& path, const std::string& email, const std::string& password, int status) {
        CloudResponse r = Post(path, email, password);
        EXPECT_EQ(r.status, status) << r.body;
        return json::parse(r.body);
    }
    static std::string Code(const CloudResponse& r) { return cloud::ErrorCodeOf(r.body); }
};

TEST_P(CloudServiceTest, AnAccountSignsInWithItsPasswordAndGetsItsIdAndAToken) {
    json created = Session("/v1/accounts", " Ann@Mail.com ", "secret6", 201);
    EXPECT_EQ(created["email"], "ann@mail.com");
    EXPECT_TRUE(cloud::IsAccountId(created["accountId"].get<std::string>()));
    EXPECT_TRUE(cloud::IsToken(created["token"].get<std::string>()));
    json signedIn = Session("/v1/sessions", "ann@mail.com", "secret6", 200);
    EXPECT_EQ(signedIn["accountId"], created["accountId"]);
    EXPECT_NE(signedIn["token"], created["token"]);
}

TEST_P(CloudServiceTest, RefusalsNameTheirCodeWithAFixedText) {
    Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    struct Case {
        const char* path;
        const char* email;
        const char* password;
        int status;
        const char* code;
    } cases[] = {
        {"/v1/accounts", "ann@mail.com", "other66", 409, "EmailAlreadyInUse"},
        {"/v1/accounts", "ANN@mail.com", "other66", 409, "EmailAlreadyInUse"},
        {"/v1/accounts", "bob@mail.com", "five5", 400, "WeakPassword"},
        {"/v1/accounts", "not-an-address", "secret6", 400, "InvalidEmail"},
        {"/v1/accounts", "a b@mail.com", "secret6", 400, "InvalidEmail"},
        {"/v1/sessions", "ann@mail.com", "wrong66", 401, "InvalidCredential"},
        {"/v1/sessions", "nobody@mail.com", "secret6", 401, "InvalidCredential"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.email);
        CloudResponse r = Post(c.path, c.email, c.password);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(Code(r), c.code);
        // The answer never repeats what was sent.
        EXPECT_EQ(r.body.find(c.email), std::string::npos);
        EXPECT_EQ(r.body.find(c.password), std::string::npos);
    }
    EXPECT_EQ(Code(service.Handle({"POST", "/v1/sessions", "", "{not json"})), "BadRequest");
    EXPECT_EQ(Code(service.Handle({"POST", "/v1/sessions", "", std::string(5000, ' ')})), "TooLarge");
    EXPECT_EQ(Code(service.Handle({"GET", "/v1/sessions", "", ""})), "MethodNotAllowed");
    EXPECT_EQ(Code(service.Handle({"GET", "/v1/elsewhere", "", ""})), "NotFound");
}

TEST_P(CloudServiceTest, ARecordIsReadAndWrittenOnlyWithItsOwnersToken) {
    json ann = Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    json bob = Session("/v1/accounts", "bob@mail.com", "secret6", 201);
    const std::string annPath = "/v1/records/" + ann["accountId"].get<std::string>();
    const std::string annToken = ann["token"], bobToken = bob["token"];
    EXPECT_EQ(Code(service.Handle({"GET", annPath, annToken, ""})), "NoRecord");
    EXPECT_EQ(service.Handle({"PUT", annPath, annToken, R"({"gold":5,"timePlayed":10})"}).status, 200);
    CloudResponse read = service.Handle({"GET", annPath, annToken, ""});
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(json::parse(read.body)["gold"], 5);

    struct Case {
        const char* method;
        std::string token;
        int status;
        const char* code;
    } cases[] = {
        {"GET", bobToken, 403, "Forbidden"},
        {"PUT", bobToken, 403, "Forbidden"},
        {"GET", "", 401, "InvalidToken"},
        {"PUT", std::string(64, 'a'), 401, "InvalidToken"},
        {"GET", annToken + "x", 401, "InvalidToken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.token);
        CloudResponse r = service.Handle({c.method, annPath, c.token, R"({"gold":999,"timePlayed":99})"});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(Code(r), c.code);
        EXPECT_EQ(r.body.find("gold"), std::string::npos);
    }
    EXPECT_EQ(json::parse(service.Handle({"GET", annPath, annToken, ""}).body)["gold"], 5);
    // Keys are account ids: other texts never reach the store.
    EXPECT_EQ(Code(service.Handle({"GET", "/v1/records/annXATXmail", annToken, ""})), "NotFound");
    EXPECT_EQ(Code(service.Handle({"GET", annPath + "0", annToken, ""})), "NotFound");
}

TEST_P(CloudServiceTest, SessionsExpire) {
    json ann = Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    const std::string path = "/v1/records/" + ann["accountId"].get<std::string>();
    now += 30 * 24 * 3600;
    EXPECT_EQ(Code(service.Handle({"GET", path, ann["token"], ""})), "InvalidToken");
}

TEST_P(CloudServiceTest, RecordsAreCappedMustBeObjectsAndNeverLoseTimePlayed) {
    json ann = Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    const std::string path = "/v1/records/" + ann["accountId"].get<std::string>();
    const std::string token = ann["token"];
    auto put = [&](const std::string& body) { return service.Handle({"PUT", path, token, body}); };
    EXPECT_EQ(put(R"({"timePlayed":100,"gold":1})").status, 200);
    EXPECT_EQ(Code(put(R"({"timePlayed":99.5,"gold":2})")), "LessTimePlayed");
    EXPECT_EQ(put(R"({"timePlayed":100,"gold":3})").status, 200);
    EXPECT_EQ(Code(put("[1,2]")), "NotARecord");
    EXPECT_EQ(Code(put("{broken")), "NotARecord");
    EXPECT_EQ(Code(put("{\"name\":\"\xff\"}")), "NotARecord");
    std::string big = R"({"timePlayed":200,"pad":")" + std::string(cloud::kMaxRecordBytes, 'x') + "\"}";
    EXPECT_EQ(Code(put(big)), "TooLarge");
    EXPECT_EQ(json::parse(service.Handle({"GET", path, token, ""}).body)["gold"], 3);
}

TEST_P(CloudServiceTest, RepeatedFailedSignInsOfOneAccountAreSlowedTwiceAsLongEachTime) {
    Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    Session("/v1/accounts", "bob@mail.com", "secret6", 201);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Code(Post("/v1/sessions", "ann@mail.com", "wrong66")), "InvalidCredential");
    // Now every attempt waits: 1 s after the fifth failure, the right password included.
    CloudResponse slowed = Post("/v1/sessions", "ann@mail.com", "secret6");
    EXPECT_EQ(slowed.status, 429);
    EXPECT_EQ(Code(slowed), "TooManyRequests");
    EXPECT_EQ(slowed.retryAfterSeconds, 1);
    // Another account is not held up.
    Session("/v1/sessions", "bob@mail.com", "secret6", 200);
    now += 1;
    EXPECT_EQ(Code(Post("/v1/sessions", "ann@mail.com", "wrong66")), "InvalidCredential");  // sixth: 2 s
    now += 1;
    EXPECT_EQ(Post("/v1/sessions", "ann@mail.com", "secret6").retryAfterSeconds, 1);
    now += 1;
    Session("/v1/sessions", "ann@mail.com", "secret6", 200);
    // A success starts the count again.
    EXPECT_EQ(Code(Post("/v1/sessions", "ann@mail.com", "wrong66")), "InvalidCredential");
    Session("/v1/sessions", "ann@mail.com", "secret6", 200);
}

TEST_P(CloudServiceTest, NoSuchAccountAndAWrongPasswordGetOneAnswer) {
    Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    CloudResponse wrong = Post("/v1/sessions", "ann@mail.com", "wrong66");
    CloudResponse nobody = Post("/v1/sessions", "nobody@mail.com", "wrong66");
    EXPECT_EQ(wrong.status, nobody.status);
    EXPECT_EQ(wrong.body, nobody.body);
    // And an address with no account is slowed like one with an account.
    for (int i = 0; i < 4; ++i) {
        Post("/v1/sessions", "nobody@mail.com", "wrong66");
        Post("/v1/sessions", "ann@mail.com", "wrong66");
    }
    CloudResponse slowedAnn = Post("/v1/sessions", "ann@mail.com", "wrong66");
    CloudResponse slowedNobody = Post("/v1/sessions", "nobody@mail.com", "wrong66");
    EXPECT_EQ(slowedAnn.status, 429);
    EXPECT_EQ(slowedAnn.body, slowedNobody.body);
    EXPECT_EQ(slowedAnn.retryAfterSeconds, slowedNobody.retryAfterSeconds);
}

TEST_P(CloudServiceTest, AGuesserLocksOutOnlyItsOwnAddressNotTheOwner) {
    Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    const std::string guesser = "203.0.113.9", owner = "198.51.100.7";
    int refusedAtOnce = 0;
    for (int i = 0; i < 15; ++i) refusedAtOnce += Post("/v1/sessions", "ann@mail.com", "guess" + std::to_string(i), guesser).status == 429;
    EXPECT_GT(refusedAtOnce, 0);
    // The guesser's own address waits, right password or not.
    CloudResponse fromGuesser = Post("/v1/sessions", "ann@mail.com", "secret6", guesser);
    EXPECT_EQ(fromGuesser.status, 429);
    EXPECT_GT(fromGuesser.retryAfterSeconds, 0);
    // The owner, from an address that has not failed, signs in at once.
    EXPECT_EQ(Post("/v1/sessions", "ann@mail.com", "secret6", owner).status, 200);
    // An address that has not failed still gets no free run at a held account: one wrong try
    // and it waits too.
    Post("/v1/sessions", "ann@mail.com", "wrong66", guesser);
    for (int i = 0; i < 5; ++i) Post("/v1/sessions", "ann@mail.com", "wrong" + std::to_string(i), guesser);
    EXPECT_EQ(Code(Post("/v1/sessions", "ann@mail.com", "wrong66", "192.0.2.1")), "InvalidCredential");
    EXPECT_EQ(Post("/v1/sessions", "ann@mail.com", "secret6", "192.0.2.1").status, 429);
}

TEST_P(CloudServiceTest, AnAddressThatFailsAtManyAccountsWaits) {
    const std::string guesser = "203.0.113.9";
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Code(Post("/v1/sessions", "user" + std::to_string(i) + "@mail.com", "secret6", guesser)),
                  "InvalidCredential");
    Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    EXPECT_EQ(Code(Post("/v1/sessions", "ann@mail.com", "secret6", guesser)), "TooManyRequests");
    EXPECT_EQ(Post("/v1/sessions", "ann@mail.com", "secret6", "198.51.100.7").status, 200);
}

TEST_P(CloudServiceTest, GuessesSentAtOnceAreEachCountedBeforeTheirCheck) {
    Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    std::atomic<int> checked{0}, slowed{0};
    std::vector<std::thread> guessers;
    for (int i = 0; i < 60; ++i)
        guessers.emplace_back([&, i] {
            const std::string code = Code(Post("/v1/sessions", "ann@mail.com", "guess" + std::to_string(i), "203.0.113.9"));
            if (code == "InvalidCredential") ++checked;
            if (code == "TooManyRequests") ++slowed;
        });
    for (std::thread& t : guessers) t.join();
    // The clock stands still: only the free attempts are checked, the rest wait.
    EXPECT_EQ(checked.load(), 5);
    EXPECT_EQ(slowed.load(), 55);
}

TEST_P(CloudServiceTest, SignUpsOfOneAddressAreCountedPerHour) {
    const std::string flood = "203.0.113.9";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Post("/v1/accounts", "new" + std::to_string(i) + "@mail.com", "secret6", flood).status, 201);
    CloudResponse refused = Post("/v1/accounts", "new10@mail.com", "secret6", flood);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.retryAfterSeconds, 3600);
    EXPECT_EQ(Post("/v1/accounts", "ann@mail.com", "secret6", "198.51.100.7").status, 201);
    now += 3600;
    EXPECT_EQ(Post("/v1/accounts", "new10@mail.com", "secret6", flood).status, 201);
}

// The game's own in-process calls carry no address: one player's sign-ups and failed sign-ins
// at other accounts are not held as an address's would be (the account's own wait still holds).
TEST_P(CloudServiceTest, TheGamesInProcessCallsAreNotHeldByTheLimitsOfAnAddress) {
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Post("/v1/accounts", "new" + std::to_string(i) + "@mail.com", "secret6").status, 201);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(Code(Post("/v1/sessions", "user" + std::to_string(i) + "@mail.com", "secret6")), "InvalidCredential");
    EXPECT_EQ(Post("/v1/sessions", "new0@mail.com", "secret6").status, 200);
}

TEST_P(CloudServiceTest, BodiesNestedDeeperThanARecordAreRefusedBeforeAnythingWalksThem) {
    json ann = Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    const std::string path = "/v1/records/" + ann["accountId"].get<std::string>();
    const std::string token = ann["token"];
    const size_t depth = 80'000;
    const std::string deep = R"({"timePlayed":1,"pad":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    ASSERT_LT(deep.size(), cloud::kMaxRecordBytes);
    EXPECT_EQ(Code(service.Handle({"PUT", path, token, deep})), "NotARecord");
    EXPECT_EQ(Code(service.Handle({"POST", "/v1/sessions", "", R"({"email":)" + std::string(2000, '[') + "}"})),
              "BadRequest");
    // A record of the game's own depth is kept.
    const std::string shallow = R"({"timePlayed":2,"roster":[{"items":[{"stats":{"a":[1]}}]}]})";
    EXPECT_EQ(service.Handle({"PUT", path, token, shallow}).status, 200);
    EXPECT_EQ(json::parse(service.Handle({"GET", path, token, ""}).body)["timePlayed"], 2);
}

// The store itself: what the service relies on it to do in one step.
TEST_P(CloudServiceTest, TheStoreReplacesAStoredTextFoundToBeNoRecordOnlyWhileItIsStillThatText) {
    ASSERT_TRUE(store->PutRecord("acct", R"({"timePlayed":900})", 900, std::nullopt));
    // Another writer changed the record after the caller read it: the comparison holds as usual.
    EXPECT_FALSE(store->PutRecord("acct", R"({"timePlayed":5})", 5, std::string(R"({"timePlayed":1})")));
    EXPECT_EQ(store->Record("acct"), R"({"timePlayed":900})");
    // Still the text the caller judged: its time played holds nothing back.
    EXPECT_TRUE(store->PutRecord("acct", R"({"timePlayed":5})", 5, std::string(R"({"timePlayed":900})")));
    EXPECT_EQ(store->Record("acct"), R"({"timePlayed":5})");
}

TEST_P(CloudServiceTest, TheStoreDeletesExpiredSessionsAndComparesTimePlayedAsItWrites) {
    store->AddSession("old", "acct", 100);
    store->AddSession("live", "acct", 300);
    EXPECT_EQ(store->SessionAccount("old", 50), "acct");
    store->DeleteExpired(200, 0);
    EXPECT_FALSE(store->SessionAccount("old", 50));  // gone, not merely out of date
    EXPECT_EQ(store->SessionAccount("live", 200), "acct");

    EXPECT_TRUE(store->PutRecord("acct", R"({"timePlayed":100})", 100, std::nullopt));
    EXPECT_FALSE(store->PutRecord("acct", R"({"timePlayed":50})", 50, std::nullopt));
    EXPECT_TRUE(store->PutRecord("acct", R"({"timePlayed":100,"gold":1})", 100, std::nullopt));
    EXPECT_EQ(store->Record("acct"), R"({"timePlayed":100,"gold":1})");

    store->ChangeCounts({"b", "a"}, [](std::vector<ThrottleCount>& c) {
        EXPECT_EQ(c.size(), 2u);
        c[0] = {3, 150};
    });
    store->ChangeCounts({"a", "b"}, [](std::vector<ThrottleCount>& c) {
        EXPECT_EQ(c[0].count, 0);
        EXPECT_EQ(c[1].count, 3);
        EXPECT_EQ(c[1].lastAt, 150);
    });
    store->DeleteExpired(200, 151);
    store->ChangeCounts({"b"}, [](std::vector<ThrottleCount>& c) { EXPECT_EQ(c[0].count, 0); });
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudServiceTest, ::testing::ValuesIn(CloudBackends()),
                         [](const ::testing::TestParamInfo<CloudBackend>& p) { return std::string(p.param.name); });

TEST(CloudRules, AddressesAndPasswords) {
    EXPECT_EQ(cloud::NormaliseEmail("  Ann.Lee@Mail.COM\t"), "ann.lee@mail.com");
    for (const char* good : {"ann@mail.com", "a.b+c@mail.co.uk", "x@y.io"}) EXPECT_TRUE(cloud::IsValidEmail(good)) << good;
    for (const char* bad : {"", "ann", "@mail.com", "ann@", "ann@mail", "ann@@mail.com", "a@b@mail.com", "an n@mail.com",
                            ".ann@mail.com", "ann.@mail.com", "ann@mail..com", "ann@.mail.com", "ann@mail.com.",
                            "a\x01@mail.com", "<ann>@mail.com"})
        EXPECT_FALSE(cloud::IsValidEmail(bad)) << bad;
    EXPECT_FALSE(cloud::IsValidEmail(std::string(250, 'a') + "@b.com"));
    EXPECT_FALSE(cloud::IsAcceptablePassword("five5"));
    EXPECT_TRUE(cloud::IsAcceptablePassword("six666"));
    EXPECT_TRUE(cloud::IsAcceptablePassword("äöüßéè"));  // six characters, twelve bytes
    EXPECT_TRUE(cloud::IsAcceptablePassword(std::string(128, 'p')));
    EXPECT_FALSE(cloud::IsAcceptablePassword(std::string(129, 'p')));
}
}  // namespace

// The cloud service core: accounts, sessions, owner-only records, caps and slowed sign-ins,
// through the same requests cloudd and the in-process client hand it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services/cloud/CloudRules.hpp"
#include "platform/services/cloud/CloudService.hpp"
#include "platform/services/cloud/SqliteCloudStore.hpp"

namespace {
using nlohmann::json;

class CloudServiceTest : public ::testing::Test {
protected:
    int64_t now = 5000;
    CloudService service{std::make_unique<SqliteCloudStore>(""), [this] {
                             CloudServiceOptions o = CloudService::CheapHashing();
                             o.clock = [this] { return now; };
                             return o;
                         }()};

    CloudResponse Post(const std::string& path, const std::string& email, const std::string& password) {
        return service.Handle({"POST", path, "", json{{"email", email}, {"password", password}}.dump()});
    }
    json Session(const std::string& path, const std::string& email, const std::string& password, int status) {
        CloudResponse r = Post(path, email, password);
        EXPECT_EQ(r.status, status) << r.body;
        return json::parse(r.body);
    }
    static std::string Code(const CloudResponse& r) { return cloud::ErrorCodeOf(r.body); }
};

TEST_F(CloudServiceTest, AnAccountSignsInWithItsPasswordAndGetsItsIdAndAToken) {
    json created = Session("/v1/accounts", " Ann@Mail.com ", "secret6", 201);
    EXPECT_EQ(created["email"], "ann@mail.com");
    EXPECT_TRUE(cloud::IsAccountId(created["accountId"].get<std::string>()));
    EXPECT_TRUE(cloud::IsToken(created["token"].get<std::string>()));
    json signedIn = Session("/v1/sessions", "ann@mail.com", "secret6", 200);
    EXPECT_EQ(signedIn["accountId"], created["accountId"]);
    EXPECT_NE(signedIn["token"], created["token"]);
}

TEST_F(CloudServiceTest, RefusalsNameTheirCodeWithAFixedText) {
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
        {"/v1/sessions", "ann@mail.com", "wrong66", 401, "WrongPassword"},
        {"/v1/sessions", "nobody@mail.com", "secret6", 404, "UserNotFound"},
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

TEST_F(CloudServiceTest, ARecordIsReadAndWrittenOnlyWithItsOwnersToken) {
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

TEST_F(CloudServiceTest, SessionsExpire) {
    json ann = Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    const std::string path = "/v1/records/" + ann["accountId"].get<std::string>();
    now += 30 * 24 * 3600;
    EXPECT_EQ(Code(service.Handle({"GET", path, ann["token"], ""})), "InvalidToken");
}

TEST_F(CloudServiceTest, RecordsAreCappedMustBeObjectsAndNeverLoseTimePlayed) {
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

TEST_F(CloudServiceTest, RepeatedFailedSignInsOfOneAccountAreSlowedTwiceAsLongEachTime) {
    Session("/v1/accounts", "ann@mail.com", "secret6", 201);
    Session("/v1/accounts", "bob@mail.com", "secret6", 201);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Code(Post("/v1/sessions", "ann@mail.com", "wrong66")), "WrongPassword");
    // Now every attempt waits: 1 s after the fifth failure, the right password included.
    CloudResponse slowed = Post("/v1/sessions", "ann@mail.com", "secret6");
    EXPECT_EQ(slowed.status, 429);
    EXPECT_EQ(Code(slowed), "TooManyRequests");
    EXPECT_EQ(slowed.retryAfterSeconds, 1);
    // Another account is not held up.
    Session("/v1/sessions", "bob@mail.com", "secret6", 200);
    now += 1;
    EXPECT_EQ(Code(Post("/v1/sessions", "ann@mail.com", "wrong66")), "WrongPassword");  // sixth: 2 s
    now += 1;
    EXPECT_EQ(Post("/v1/sessions", "ann@mail.com", "secret6").retryAfterSeconds, 1);
    now += 1;
    Session("/v1/sessions", "ann@mail.com", "secret6", 200);
    // A success starts the count again.
    EXPECT_EQ(Code(Post("/v1/sessions", "ann@mail.com", "wrong66")), "WrongPassword");
    Session("/v1/sessions", "ann@mail.com", "secret6", 200);
}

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

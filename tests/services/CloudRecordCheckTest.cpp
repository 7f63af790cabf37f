// The cloud service with the game's record checks (what cloudd and the in-process service
// run): only a whole player record is stored, and a stored value that is no record (kept from
// before the checks) holds back no later save.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/PlayerData.hpp"
#include "core/PlayerRecordChecks.hpp"
#include "platform/services/cloud/CloudRules.hpp"
#include "platform/services/cloud/CloudService.hpp"
#include "platform/services/cloud/SqliteCloudStore.hpp"
#include "tests/support/CorruptSaves.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
using nlohmann::json;

class CloudRecordCheckTest : public ::testing::Test {
protected:
    std::filesystem::path dir = FreshTestDir();
    std::filesystem::path db = dir / "cloud.db";
    std::unique_ptr<CloudService> checked = Service(true);
    std::string path, token;

    std::unique_ptr<CloudService> Service(bool check) {
        CloudServiceOptions options = CloudService::CheapHashing();
        if (check) options.recordCheck = CloudRecordCheck();
        return std::make_unique<CloudService>(std::make_unique<SqliteCloudStore>(db), options);
    }
    void SetUp() override {
        CloudResponse r = checked->Handle({"POST", "/v1/accounts", "", R"({"email":"ann@mail.com","password":"secret6"})"});
        ASSERT_EQ(r.status, 201) << r.body;
        const json j = json::parse(r.body);
        path = "/v1/records/" + j["accountId"].get<std::string>();
        token = j["token"];
    }
    void TearDown() override {
        checked.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    CloudResponse Put(CloudService& service, const std::string& body) { return service.Handle({"PUT", path, token, body}); }
    static std::string Whole(float timePlayed, int32_t gold) {
        PlayerData d = corrupt_saves::FullRecord("ann@mail.com");
        d.timePlayed = timePlayed;
        d.gold = gold;
        return PlayerDataToJsonText(d);
    }
};

TEST_F(CloudRecordCheckTest, OnlyAWholeRecordThatPassesTheGamesChecksIsStored) {
    json sparse = json::parse(Whole(100, 5));
    sparse.erase("char4class");
    json outOfRange = json::parse(Whole(100, 5));
    outOfRange["levelsCleared"] = 41;
    const std::string refused[] = {R"({"timePlayed": 1e6})", R"({"timePlayed": 1e308, "gold": 1})", sparse.dump(),
                                   outOfRange.dump(), Whole(2.0e9f, 5)};
    for (const std::string& body : refused) {
        SCOPED_TRACE(body.substr(0, 60));
        CloudResponse r = Put(*checked, body);
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(cloud::ErrorCodeOf(r.body), "InvalidRecord");
        EXPECT_EQ(checked->Handle({"GET", path, token, ""}).status, 404);
    }
    EXPECT_EQ(Put(*checked, Whole(100, 5)).status, 200);
    EXPECT_EQ(PlayerDataFromJsonText(checked->Handle({"GET", path, token, ""}).body).gold, 5);
}

// A stolen token once stored a time played of 1e308, and every later save was refused as
// having less time played. Such a stored value is no record and blocks nothing now; a stored
// record with more time played still wins.
TEST_F(CloudRecordCheckTest, AStoredValueThatIsNoRecordHoldsBackNoSave) {
    std::unique_ptr<CloudService> unchecked = Service(false);
    ASSERT_EQ(Put(*unchecked, R"({"timePlayed": 1e308})").status, 200);
    EXPECT_EQ(Put(*checked, Whole(100, 7)).status, 200);
    EXPECT_EQ(PlayerDataFromJsonText(checked->Handle({"GET", path, token, ""}).body).gold, 7);
    CloudResponse behind = Put(*checked, Whole(50, 8));
    EXPECT_EQ(behind.status, 409);
    EXPECT_EQ(cloud::ErrorCodeOf(behind.body), "LessTimePlayed");
}

}  // namespace

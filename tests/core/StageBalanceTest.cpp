// A stage's balance band as its scene file carries it: a good band is read as written, a broken
// one refuses the scene file with a message naming the file, the key and what was expected, and
// every campaign stage of the real content carries one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/BuildInfo.hpp"

using nlohmann::json;

namespace {

// A minimal scene with no objects, so errors can come only from the band passed in. Its build
// index 5 is the one the lookup below uses.
json StageWith(json band) {
    return {{"name", "StageX"}, {"buildIndex", 5}, {"objects", json::array()}, {"balance", std::move(band)}};
}

// An empty result means the scene was accepted, so callers check the size before reading the first
// error. Exceptions other than ContentError pass through and fail the test.
std::vector<std::string> ErrorsOf(json band) {
    try {
        Content::Builder().Scene("StageX.json", StageWith(std::move(band))).Build(false);
    } catch (const ContentError& e) {
        return e.errors();
    }
    return {};
}

}  // namespace

TEST(StageBalance, AGoodBandIsReadAsWritten) {
    auto content = Content::Builder()
                       .Scene("StageX.json", StageWith({{"result", "won"},
                                                        {"fightMin", 95.5},
                                                        {"fightMax", 130},
                                                        {"standingAtLeast", 4}}))
                       .Build(false);
    const std::optional<StageBalance> band = StageBalance::Of(*content->FindScene(5));
    ASSERT_TRUE(band.has_value());
    EXPECT_EQ(band->result, StageBalance::Result::Won);
    // Exact comparison holds because 95.5 has an exact float form; fightMax is written as an
    // integer and still arrives as a float.
    EXPECT_EQ(band->fightMin, 95.5f);
    EXPECT_EQ(band->fightMax, 130.0f);
    EXPECT_EQ(band->standingAtLeast, 4);
}

TEST(StageBalance, ASceneWithoutABandHasNone) {
    auto content = Content::Builder()
                       .Scene("Menu.json", {{"name", "Menu"}, {"buildIndex", 1}, {"objects", json::array()}})
                       .Build(false);
    // A missing band is an empty optional and not a load error, so scenes such as menus may leave
    // it out.
    EXPECT_FALSE(StageBalance::Of(*content->FindScene(1)).has_value());
}

TEST(StageBalance, ABrokenBandRefusesTheSceneFileAndSaysWhy) {
    const json good = {{"result", "won"}, {"fightMin", 10}, {"fightMax", 20}, {"standingAtLeast", 5}};
    // Works on a copy of the good band, so each case differs from it in one key and the cases do
    // not affect each other.
    auto with = [&](const char* key, json value) {
        json b = good;
        b[key] = std::move(value);
        return b;
    };
    auto without = [&](const char* key) {
        json b = good;
        b.erase(key);
        return b;
    };
    struct Case {
        const char* what;
        json band;
        std::string message;  // a part of the one error
    };
    // Some cases break a rule between two keys while each value is fine alone: fightMin 30 against
    // the good fightMax 20, and "lost" against the good standingAtLeast 5.
    const std::vector<Case> cases = {
        {"not an object", json::array({1, 2}), "a balance band must be an object"},
        {"result misspelt", with("result", "win"), "\"result\" must be \"won\" or \"lost\", not \"win\""},
        {"result as a number", with("result", 1), "needs \"result\": \"won\" or \"lost\""},
        {"no result", without("result"), "needs \"result\""},
        {"no fightMax", without("fightMax"), "needs \"fightMax\""},
        {"fightMin as text", with("fightMin", "ten"), "\"fightMin\" must be a number of seconds"},
        {"negative time", with("fightMin", -1), "\"fightMin\" must be a number of seconds, 0 or more"},
        {"min above max", with("fightMin", 30), "\"fightMin\" (30.0) is above \"fightMax\" (20.0)"},
        {"standing as a fraction", with("standingAtLeast", 2.5), "\"standingAtLeast\": a whole number"},
        {"standing above ten", with("standingAtLeast", 11), "from 0 to 10"},
        {"lost with heroes standing", with("result", "lost"), "a lost band cannot keep heroes standing"},
        {"unknown key", with("fightMean", 15), "unknown key 'fightMean'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> errors = ErrorsOf(c.band);
        // One mistake must give one error, with no follow-on complaints: a missing fightMax, for
        // instance, must not also be reported as a failed comparison with fightMin. The check is
        // fatal because errors[0] is read next, so a failure also ends the remaining cases.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("StageX.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("balance"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

TEST(StageBalance, AnyOtherRootKeyIsStillRefused) {
    // This lost band is valid, with nobody required to stand, so the misspelt root key is the only
    // possible error.
    json scene = StageWith({{"result", "lost"}, {"fightMin", 0}, {"fightMax", 1}, {"standingAtLeast", 0}});
    scene["balence"] = json::object();
    try {
        Content::Builder().Scene("StageX.json", scene).Build(false);
        FAIL() << "the misspelt key was accepted";
    } catch (const ContentError& e) {
        ASSERT_EQ(e.errors().size(), 1u);
        EXPECT_NE(e.errors()[0].find("unknown key 'balence'"), std::string::npos) << e.errors()[0];
    }
}

// The result is empty for an outcome inside the band, otherwise one line per miss in the order
// result, time, standing. Both time limits are inclusive: 100 and 130 pass, 99.9 and 130.1 do not.
TEST(StageBalance, MissesNamesEveryPartOfTheOutcomeOutsideTheBand) {
    StageBalance b;
    b.result = StageBalance::Result::Won;
    b.fightMin = 100;
    b.fightMax = 130;
    b.standingAtLeast = 4;
    EXPECT_EQ(b.Misses(true, 100, 4), "");
    EXPECT_EQ(b.Misses(true, 130, 5), "");
    EXPECT_EQ(b.Misses(true, 99.9f, 4), "fight 99.9 s, the band is 100.0 to 130.0 s\n");
    EXPECT_EQ(b.Misses(true, 130.1f, 3), "fight 130.1 s, the band is 100.0 to 130.0 s\n3 standing, the band asks at least 4\n");
    // 120 s lies within 100 to 130, so no time line appears between the other two, although the
    // battle was lost.
    EXPECT_EQ(b.Misses(false, 120, 0), "result lost, the band says won\n0 standing, the band asks at least 4\n");
}

TEST(StageBalance, EveryCampaignStageCarriesABand) {
    auto content = Content::LoadDirectory(BuiltInContentDir());
    for (int index = scenes::kFirstStage; index <= scenes::kLastStage; ++index) {
        const SceneSpec* scene = content->FindScene(index);
        // Fatal, since the scene is dereferenced next; the band check below is not, so one run
        // names every stage that lacks a band.
        ASSERT_NE(scene, nullptr) << index;
        EXPECT_TRUE(StageBalance::Of(*scene).has_value()) << scene->name << " carries no balance band";
    }
}

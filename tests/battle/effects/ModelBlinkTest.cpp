// The model blink: the eye material's offset runs through the frames and back every 2 to 4 s,
// shared by every model that wears the material, and stops for good with a deactivation; its
// waits draw on a stream of their own, and every hero template's eyes blink.
#include <gtest/gtest.h>

#include <vector>

#include "battle/effects/ModelBlink.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

struct Eyes {
    HeroBattle b;
    GameObject* model = nullptr;
    Blink* blink = nullptr;
    explicit Eyes(int32_t frames, uint64_t seed = 3) : b(seed) {
        model = b.world->CreateObject("Model");
        model->AddComponent<MeshRenderer>()->materials = {"Skin", "Eyes"};
        blink = model->AddComponent<Blink>();
        blink->frameCount = frames;
    }
    float Offset() {
        World::Scope scope(*b.world);
        return MeshRenderer::Shared("Eyes").GetTextureOffset("_MainTex").y;
    }
    // The offsets shown, each with the frame it first showed in, over some seconds.
    std::vector<std::pair<int, float>> Record(float seconds) {
        std::vector<std::pair<int, float>> out;
        float last = Offset();
        for (int f = 1; f <= static_cast<int>(seconds * 60.0f); ++f) {
            b.Frames(1);
            float now = Offset();
            if (now != last) out.emplace_back(f, now);
            last = now;
        }
        return out;
    }
};

std::vector<float> Values(const std::vector<std::pair<int, float>>& changes) {
    std::vector<float> out;
    for (auto& c : changes) out.push_back(c.second);
    return out;
}

}  // namespace

TEST(ModelBlink, ThreeFramesGoUpAndBackDownInAFewSteps) {
    Eyes eyes(3);
    std::vector<std::pair<int, float>> changes = eyes.Record(5.5f);
    ASSERT_GE(changes.size(), 4u);
    changes.resize(4);
    EXPECT_EQ(Values(changes), (std::vector<float>{0.666f, 0.333f, 0.666f, 0.0f}));
    // The first blink comes after 2 to 4 whole seconds and one step.
    EXPECT_GE(changes[0].first, 2 * 60 + 3);
    EXPECT_LE(changes[0].first, 4 * 60 + 3 + 4);
    // Frame 1 to the final frame 0: five steps of 0.05 s.
    EXPECT_NEAR(changes[3].first - changes[0].first, 15, 1);
}

TEST(ModelBlink, FrameCountsOtherThanThree) {
    struct Case {
        int32_t frames;
        std::vector<float> shown;
    };
    const Case cases[] = {
        {0, {}},
        // Frames 3 and above show offset 0.
        {5, {0.666f, 0.333f, 0.0f, 0.333f, 0.666f, 0.0f}},
        {2, {0.666f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Eyes eyes(c.frames);
        std::vector<std::pair<int, float>> changes = eyes.Record(5.5f);
        // Without frames the offset never changes, however long the blinks run.
        if (c.shown.empty()) {
            EXPECT_TRUE(changes.empty()) << changes.size() << " changes";
            continue;
        }
        ASSERT_GE(changes.size(), c.shown.size());
        changes.resize(c.shown.size());
        EXPECT_EQ(Values(changes), c.shown);
    }
}

TEST(ModelBlink, EveryModelWearingTheEyesShowsTheSameFrame) {
    Eyes eyes(3);
    GameObject* other = eyes.b.world->CreateObject("Other");
    other->AddComponent<MeshRenderer>()->materials = {"Skin", "Eyes"};
    eyes.Record(5.5f);
    World::Scope scope(*eyes.b.world);
    EXPECT_EQ(other->GetComponent<MeshRenderer>()->SharedMaterial(1), eyes.model->GetComponent<MeshRenderer>()->SharedMaterial(1));
    EXPECT_EQ(eyes.model->GetComponent<MeshRenderer>()->SharedMaterial(2), nullptr);
}

TEST(ModelBlink, ADeactivatedModelStopsBlinkingForGood) {
    Eyes eyes(3);
    eyes.b.Frames(2);
    eyes.model->SetActive(false);
    eyes.b.Frames(2);
    eyes.model->SetActive(true);
    EXPECT_TRUE(eyes.Record(9.0f).empty());
}

TEST(ModelBlink, BlinkingDrawsNothingFromTheBattlesRolls) {
    // Two worlds of one seed, one with a blinking model: the battle's stream stays in step.
    Eyes eyes(3, 21);
    HeroBattle plain(21);
    eyes.Record(12.0f);
    plain.Frames(12 * 60);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(eyes.b.world->random().NextBits(), plain.world->random().NextBits()) << i;
}

TEST(ModelBlink, EveryHeroTemplatesEyesBlink) {
    for (const char* name : {"Knight", "Priest", "Berserker", "Mage", "FrostMage", "Archer", "Monk", "Paladin", "Druid"}) {
        SCOPED_TRACE(name);
        HeroBattle b(5);
        World::Scope scope(*b.world);
        const ObjectSpec* spec = b.world->content().FindTemplate(name);
        ASSERT_NE(spec, nullptr);
        GameObject* hero = b.world->Instantiate(Prefab(spec));
        std::vector<Blink*> blinks = hero->GetComponentsInChildren<Blink>();
        ASSERT_EQ(blinks.size(), 1u) << "one blink drives the pair of eyes";
        // Both eyes wear the blink's eye material, so both show each frame.
        const std::string eyesMaterial = blinks[0]->GetComponent<MeshRenderer>()->materials.at(1);
        std::vector<MeshRenderer*> eyes = hero->GetComponentsInChildren<MeshRenderer>();
        ASSERT_EQ(eyes.size(), 2u);
        for (MeshRenderer* r : eyes) {
            EXPECT_EQ(r->materials.at(1), eyesMaterial);
            EXPECT_NE(r->GetComponent<Model>(), nullptr) << "each eye is drawn";
        }
        std::vector<float> shown;
        for (int f = 0; f < 5 * 60; ++f) {
            b.Frames(1);
            const float y = MeshRenderer::Shared(eyesMaterial).GetTextureOffset("_MainTex").y;
            if (shown.empty() ? y != 0.0f : y != shown.back()) shown.push_back(y);
        }
        EXPECT_EQ(shown, (std::vector<float>{0.666f, 0.333f, 0.666f, 0.0f}));
    }
}

// The target choice of a computer-controlled hero among the player's formation.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

// A formation of `slots` heroes; every slot not listed in `standing` is down or, when listed in
// `empty`, has no hero at all. A fallen hero has its hero component disabled; with markDead, the
// even slots among them are only marked dead instead.
struct Formation {
    HeroBattle b{17};
    std::vector<GameObject*> heroes;
    GameObject* picker = nullptr;

    Formation(size_t slots, const std::set<int>& standing, const std::set<int>& empty = {}, bool markDead = true) {
        for (size_t k = 0; k < slots; ++k) {
            if (empty.count(static_cast<int>(k))) {
                heroes.push_back(nullptr);
                b.bm->party.push_back({});
                continue;
            }
            GameObject* hero = b.Hero("Knight", {static_cast<float>(k), 0, -4});
            heroes.push_back(hero);
            b.bm->party.push_back(hero);
        }
        picker = b.Hero("Mage", {0, 0, 4});
        b.Frames(1);
        for (size_t k = 0; k < slots; ++k) {
            if (!heroes[k] || standing.count(static_cast<int>(k))) continue;
            if (markDead && k % 2 == 0)
                heroes[k]->GetComponent<PlayerCharHealth>()->dead = true;
            else
                HeroBattle::Unit(heroes[k])->SetEnabled(false);
        }
    }
    int SlotOf(GameObject* chosen) const {
        for (size_t k = 0; k < heroes.size(); ++k)
            if (heroes[k] && heroes[k] == chosen) return static_cast<int>(k);
        return -1;
    }
    // The slots chosen over many calls.
    std::set<int> Picks(bool tenMan, int calls = 60) {
        std::set<int> seen;
        auto* unit = HeroBattle::Unit(picker);
        for (int i = 0; i < calls; ++i) seen.insert(SlotOf(tenMan ? unit->PickTarget10Man() : unit->PickTarget()));
        return seen;
    }
};

}  // namespace

TEST(PickTarget, TheFrontSlotFirstThenThePairsThenTheFirstStanding) {
    struct Case {
        std::set<int> standing;
        std::set<int> picks;  // -1: nobody
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, {0}},  {{0}, {0}},         {{0, 4}, {0}},     {{1, 2, 3, 4}, {1, 2}},
        {{1, 4}, {1, 4}},        {{1, 3, 4}, {1, 4}}, {{2, 3}, {2, 3}}, {{2, 3, 4}, {2, 3}},
        {{3, 4}, {3, 4}},        {{2, 4}, {2}},       {{1, 3}, {1}},    {{3}, {3}},
        {{4}, {4}},              {{}, {-1}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (int s : c.standing) name += std::to_string(s) + " ";
        SCOPED_TRACE("standing: " + name);
        Formation f(5, c.standing);
        EXPECT_EQ(f.Picks(false), c.picks);
    }
}

TEST(PickTarget, EmptyFormationSlotsCountAsFallen) {
    Formation f(5, {0, 1, 2, 3, 4}, {0, 2});
    EXPECT_EQ(f.Picks(false), (std::set<int>{1, 4}));
}

TEST(PickTarget, AShortFormationListIsReadAsFarAsItReaches) {
    Formation f(2, {1});
    EXPECT_EQ(f.Picks(false), std::set<int>{1});
}

TEST(PickTarget, ATenHeroBattleChoosesInTheFirstGroupWithAStandingHero) {
    struct Case {
        std::set<int> standing;
        std::set<int> picks;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1}},  // slot 0 fallen, slot 1 standing: always slot 1
        {{0, 1, 5, 9}, {0, 1}},
        {{2, 3, 4, 5, 6, 7, 8, 9}, {2, 3, 4, 5}},
        {{5, 8}, {5}},
        {{6, 9}, {6, 9}},
        {{}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standing.size());
        Formation f(10, c.standing, {}, false);
        f.b.bm->tenManBoss = true;
        EXPECT_EQ(f.Picks(false, 120), c.picks);  // PickTarget hands over to the ten-hero choice
        EXPECT_EQ(f.Picks(true, 120), c.picks);
    }
}

TEST(PickTarget, ATenHeroGroupMemberCountsWhileItsHeroComponentIsEnabled) {
    // The ten-hero choice looks at the hero component only: a hero marked dead with its
    // component still enabled is still chosen.
    Formation f(10, {}, {2, 3, 4, 5, 6, 7, 8, 9});
    f.b.bm->tenManBoss = true;
    EXPECT_EQ(f.Picks(true), std::set<int>{0});
}

#pragma once
// Runs one campaign battle headless on the real content: the title screen (which creates the
// persistent controller, the roster and the wallet), a roster of the given heroes in the
// five-hero formation, the stage scene, then fixed frames until the battle is won or the party
// has fallen. Used by the whole-battle and balance tests and by the benchmarks; it needs no
// test framework.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/World.hpp"

namespace stage_run {

constexpr float kFrame = 1.0f / 60.0f;

struct Hero {
    std::string className;
    int32_t level = 1;
};

struct Result {
    bool won = false;
    bool lost = false;
    // The fight clock when the completion began (or when the party fell).
    float fightTime = 0;
    // Experience gained by each formation slot's hero, front slot first.
    std::vector<int32_t> experience;
    // Gold the wallet gained.
    int32_t gold = 0;
    int32_t frames = 0;
    // Heroes still standing at the end.
    int standing = 0;
};

// The title screen has loaded and its persistent components have started; the version check
// is stopped so nothing but the battle runs. step runs one frame.
inline void EnterTitle(World& world, const std::function<void()>& step) {
    world.LoadSceneNow("TitleScreen");
    for (int i = 0; i < 2; ++i) step();
    if (GameController* gc = GameController::gameController.get()) gc->StopAllRoutines();
}

// Roster entries 1.. hold the heroes (entry 1 keeps the free Knight when the first hero is a
// Knight at level 1), and the five-hero formation lists the first five front to back (the
// ten-hero formation lists all of them when there are ten).
inline void SetRoster(const std::vector<Hero>& heroes) {
    PartyManager* pm = PartyManager::pm.get();
    GameController* gc = GameController::gameController.get();
    for (size_t i = 0; i < heroes.size() && i < 10; ++i) {
        RosterEntry e = pm->entry(static_cast<int>(i) + 1);
        if (e.charClass != heroes[i].className) {
            e.charClass = heroes[i].className;
            e.name = "";
            e.unitID = 0;
            e.exp = 0;
        }
        e.level = heroes[i].level;
        // Experience that matches the level, so the first frame raises nothing.
        if (heroes[i].level > 1) e.exp = Character1Stats::LevelThreshold(heroes[i].level - 1);
    }
    pm->FixNoIDForCharacter();
    gc->formation5Man.clear();
    for (int n = 1; n <= 5; ++n) gc->formation5Man.push_back(pm->entry(n).unitID);
    if (heroes.size() >= 10) {
        gc->formation10Man.clear();
        for (int n = 1; n <= 10; ++n) gc->formation10Man.push_back(pm->entry(n).unitID);
    }
}

inline bool PartyFallen(const BattleManager& bm) {
    bool any = false;
    for (const Ref<GameObject>& hero : bm.party)
        if (GameObject* h = hero.get()) {
            any = true;
            if (auto* health = h->GetComponent<PlayerCharHealth>(); health && !health->dead) return false;
        }
    return any;
}

// Follows a battle to its end, one look a frame: the fight clock when the completion begins;
// won once the completion has hidden the result banner (and paid the award); lost when the
// party has fallen before any completion, which ends the run with the fight clock at the fall
// unless `lossEnds` is off. Decided is true once the run should stop.
struct EndWatch {
    bool completionSeen = false;
    template <class R>
    bool Decided(const BattleManager& bm, R& r, bool lossEnds = true) {
        if (bm.complete && !completionSeen) {
            completionSeen = true;
            r.fightTime = bm.fightTimer;
        }
        if (bm.complete && bm.flyInTextLeft && !bm.flyInTextLeft->activeSelf()) return r.won = true;
        if (bm.complete || !PartyFallen(bm)) return false;
        r.lost = true;
        if (lossEnds) r.fightTime = bm.fightTimer;
        return lossEnds;
    }
};

// The formation's heroes still standing.
inline int Standing(const BattleManager& bm) {
    int n = 0;
    for (const Ref<GameObject>& hero : bm.party)
        if (GameObject* h = hero.get())
            if (auto* health = h->GetComponent<PlayerCharHealth>(); health && !health->dead) ++n;
    return n;
}

// Loads the battle scene of that build index and steps until a result or maxFrames. prepare,
// when given, may change the battle (its waves and enemies) before its first frame.
inline Result RunScene(World& world, int buildIndex, const std::function<void()>& step, int maxFrames = 60 * 60 * 10,
                       const std::function<void(BattleManager&)>& prepare = {}) {
    Result r;
    MoneyManager* wallet = MoneyManager::mm.get();
    const int32_t goldBefore = wallet ? wallet->currentGold : 0;
    world.LoadSceneNow(buildIndex);
    BattleManager* bm = BattleManager::bm.get();
    if (prepare) prepare(*bm);
    std::vector<Ref<Character1Stats>> stats;
    std::vector<int32_t> expBefore;
    for (const Ref<GameObject>& hero : bm->party) {
        Character1Stats* s = hero ? hero->GetComponent<Character1Stats>() : nullptr;
        stats.push_back(s);
        expBefore.push_back(s ? s->currentExp : 0);
    }
    EndWatch end;
    while (r.frames < maxFrames) {
        step();
        ++r.frames;
        if (end.Decided(*bm, r)) break;
    }
    for (size_t i = 0; i < stats.size(); ++i)
        r.experience.push_back(stats[i] ? stats[i]->currentExp - expBefore[i] : 0);
    r.gold = (wallet ? wallet->currentGold : 0) - goldBefore;
    r.standing = Standing(*bm);
    return r;
}

constexpr int kCampaignStages = 40;

// The campaign's party: one of each of the five first classes, all at the given level.
inline std::vector<Hero> CampaignParty(int32_t level) {
    return {{"Knight", level}, {"Priest", level}, {"Berserker", level}, {"Mage", level}, {"Archer", level}};
}

// The enemyLevel the object tree gives its battle manager (the last setting wins), or 0.
inline int32_t LevelIn(const ObjectSpec& o) {
    int32_t found = 0;
    for (const ComponentSpec& c : o.components)
        if (c.type == "BattleManager")
            for (const auto& set : c.fieldSets)
                if (set.fields().contains("enemyLevel")) found = set.fields()["enemyLevel"].get<int32_t>();
    for (const ObjectSpec& child : o.children)
        if (int32_t l = LevelIn(child)) found = l;
    return found;
}

// The level the stage's battle fights at, read from its scene.
inline int32_t StageLevel(World& w, int stage) {
    const SceneSpec* scene = w.content().FindScene(stage + 4);
    int32_t found = 0;
    if (scene)
        for (const ObjectSpec& o : scene->objects)
            if (int32_t l = LevelIn(o)) found = l;
    return found > 0 ? found : 1;
}

// The campaign stage (build index stage + 4).
inline Result RunStage(World& world, int stage, const std::function<void()>& step, int maxFrames = 60 * 60 * 10,
                       const std::function<void(BattleManager&)>& prepare = {}) {
    return RunScene(world, stage + 4, step, maxFrames, prepare);
}

}  // namespace stage_run

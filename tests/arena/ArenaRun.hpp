#pragma once
// An arena battle as a player reaches it: the title screen, a roster at a level, the main
// menu as a returning player, the menu's arena button and its level control for the next arena
// level, then fixed frames until the battle is won or the party has fallen, and the battle's
// back control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyController.hpp"
#include "frontend/story/StoryManager.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace arena_run {

struct Outcome {
    stage_run::Result result;
    int scene = 0;
    int32_t arenaLevel = 0;
    int opponents = 0;
    // Opponents the player may choose once the line stands.
    int choosable = 0;
    int32_t arenaCleared = 0;
    int32_t arenaClearedAfterBack = 0;
    int sceneAfterBack = 0;
};

// Stages cleared that open both arena buttons of the main menu.
constexpr int32_t kBothArenasOpen = 20;

// The arena level control of the menu the arena button opens.
inline std::string LevelControl(bool tenHeroes, int32_t level) {
    return std::string(tenHeroes ? "RaidArenaCanvas" : "ArenaCanvas") + "/Levels/Level" + std::to_string(level);
}

inline std::vector<stage_run::Hero> PartyAt(int32_t level, bool tenHeroes) {
    std::vector<stage_run::Hero> party = stage_run::CampaignParty(level);
    if (tenHeroes)
        for (const char* c : {"Paladin", "Priest", "Monk", "Frost Mage", "Mage"}) party.push_back({c, level});
    return party;
}

// A returning player at the main menu with a roster at a level (ten heroes with tenHeroes) who
// has cleared arenaCleared arena levels before, and the campaign far enough (2-10) that both
// arenas are open.
inline void AtTheMainMenu(GameWorld& w, bool tenHeroes, int32_t heroLevel, int32_t arenaCleared,
                          bool autoSpells = true) {
    stage_run::EnterTitle(*w, [&] { w.Frames(1); });
    GameController* gc = GameController::gameController.get();
    gc->autoSpells = autoSpells;
    gc->hasCheckedForUpdates = true;
    if (StoryManager* sm = StoryManager::sm.get()) sm->currentScene = 2;
    stage_run::SetRoster(PartyAt(heroLevel, tenHeroes));
    PartyManager::pm->arenaLevelsCleared = arenaCleared;
    PartyManager::pm->levelsCleared = kBothArenasOpen;
    w->LoadSceneNow(scenes::kMainMenu);
    w.Frames(2);
}

inline Outcome FightFromMenu(GameWorld& w, const char* button, int32_t heroLevel, int32_t arenaCleared,
                             bool autoSpells = true, int maxFrames = 60 * 60 * 10) {
    auto step = [&] { w.Frames(1); };
    Outcome o;
    const bool tenHeroes = std::string(button) == "RaidArenaButton";
    AtTheMainMenu(w, tenHeroes, heroLevel, arenaCleared, autoSpells);
    GameController* gc = GameController::gameController.get();
    EXPECT_TRUE(ui::ClickPath(*w, std::string("Canvas/Buttons/") + button)) << button;
    w.Frames(1);
    EXPECT_TRUE(ui::ClickPath(*w, LevelControl(tenHeroes, arenaCleared + 1))) << button;
    w.Frames(2);
    o.scene = w->activeSceneIndex();
    o.arenaLevel = gc->pvpLevel;
    BattleManager* bm = BattleManager::bm.get();
    if (!bm) return o;
    w.FramesUntil([&] { return !bm->targets.empty(); }, 60);
    w.Frames(1);
    for (const Ref<GameObject>& t : bm->targets)
        if (t) {
            ++o.opponents;
            if (auto* unit = t->GetComponent<EnemyController>(); unit && unit->targetable) ++o.choosable;
        }
    stage_run::EndWatch end;
    stage_run::Result& r = o.result;
    while (r.frames < maxFrames) {
        step();
        ++r.frames;
        if (end.Decided(*bm, r)) break;
    }
    r.standing = stage_run::Standing(*bm);
    o.arenaCleared = PartyManager::pm->arenaLevelsCleared;
    // The way out, as a player leaves after the result.
    w.Frames(60 * 5);
    if (GameObject* back = w->Find("Battle/Canvas/BackButton"))
        if (auto* b = back->GetComponent<Button>()) b->Press();
    w.Frames(2);
    o.sceneAfterBack = w->activeSceneIndex();
    o.arenaClearedAfterBack = PartyManager::pm->arenaLevelsCleared;
    return o;
}

}  // namespace arena_run

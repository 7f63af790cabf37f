// The controller's spell operations: the class defaults of the spell bar, the spells each live
// hero takes from its roster entry, and the banner that announces a newly learned spell (or an
// achievement reward).
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "flow/PartyFlow.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/ClassSpells.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

int32_t flow::DefaultSpell1(const GameObject* partyMember) {
    return ClassSpellsOf(partyMember).defaultSpell1;
}

int32_t flow::DefaultSpell2(const GameObject* partyMember) {
    return ClassSpellsOf(partyMember).defaultSpell2;
}

void flow::AssignSpells(GameController& gc) {
    gc.partyManager = PartyManager::pm;
    PartyManager* pm = gc.partyManager.get();
    if (!pm) {
        gc.world().services().Log("AssignSpells: no roster manager");
        return;
    }
    for (int n = 1; n <= 10; ++n) {
        GameObject* hero = gc.partySlot(n).get();
        if (!hero) continue;
        auto* unit = hero->GetComponent<BaseCharacterClass>();
        if (!unit) continue;  // a pet has no spells
        RosterEntry e = pm->entry(n);
        // A hero that never chose takes its class defaults, and so does everyone when players
        // may not choose; the roster keeps them for the next save.
        if (e.spell1ID == 0 && e.spell2ID == 0) {
            e.spell1ID = DefaultSpell1(hero);
            e.spell2ID = DefaultSpell2(hero);
        }
        if (!gc.enableAdvancedSpells) {
            e.spell1ID = DefaultSpell1(hero);
            e.spell2ID = DefaultSpell2(hero);
        }
        unit->Spell1ID = e.spell1ID;
        unit->Spell2ID = e.spell2ID;
        // The roster's stored level decides; the flags are only ever set here.
        if (e.level >= gc.passiveLearnLevel) unit->passiveSpellLearned = true;
        if (e.level >= gc.thirdSpellLearnLevel) unit->spell3Learned = true;
    }
}

FIELD_CHILD_CONTRACT(GameController, "rewardMessagePrefab", "0/0/0", "Image");

void flow::DisplayReward(GameController& gc, const std::string& message, int32_t rewardID, bool newSpell) {
    AchievementManager* am = AchievementManager::am.get();
    GameObject* canvas = am ? am->newSpellLearnedCanvas.get() : nullptr;
    if (!canvas || !gc.rewardMessagePrefab) {
        gc.world().services().Log("DisplayReward: no reward banner or banner canvas for \"" + message + "\"");
        return;
    }
    GameObject* banner = gc.world().Instantiate(gc.rewardMessagePrefab, canvas);
    // The banner's icon sits three levels down. A learned spell shows the spell book's icon;
    // anything else shows its reward picture.
    GameObject* iconObject = banner->GetChild(0) ? banner->GetChild(0)->GetChild(0) : nullptr;
    iconObject = iconObject ? iconObject->GetChild(0) : nullptr;
    if (Image* icon = iconObject ? iconObject->GetComponent<Image>() : nullptr) {
        if (newSpell)
            icon->sprite = spellbook::IconSprite(rewardID);
        else if (rewardID >= 0 && static_cast<size_t>(rewardID) < am->rewardImages.size())
            icon->sprite = am->rewardImages[static_cast<size_t>(rewardID)];
    }
    if (Text* label = banner->GetComponentInChildren<Text>(true)) label->text = message;
    gc.StartRoutine(am->FadeAchievement(banner));
}

#include "frontend/tutorial/TutorialHelpers.hpp"

#include <algorithm>

#include "battle/BattleControls.hpp"
#include "battle/BattleManager.hpp"
#include "battle/GameOverPanel.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/SpellButton.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(TutorialHelper) {}
REGISTER_COMPONENT(Tutorial2Helper) {}
REGISTER_COMPONENT(Tutorial3Helper) {
    t.Field("ultButton", &Tutorial3Helper::ultButton)
        .Doc("The ultimate button the stage-30 pop-up points at.");
}

namespace {
SpellBarManager* FindSpellBar(World& world) {
    GameObject* g = world.FindWithTag("SpellBarManager");
    return g ? g->GetComponent<SpellBarManager>() : nullptr;
}

// Looked up again while missing: the bar may come after the helper.
SpellBarManager* SpellBarOf(World& world, Ref<SpellBarManager>& field) {
    if (!field) field = FindSpellBar(world);
    return field.get();
}

// Element n of the first hero's frame: 0 the name, 1 the first skill, 2 the second. The bar
// builds that frame from a class's button set; the tutorial's first hero is a Knight.
FIELD_CHILD_CONTRACT(SpellBarManager, "tankButtons", "2", "");

void ShowFrameElement(SpellBarManager* bar, size_t n, bool on) {
    GameObject* frame = bar ? bar->frame1.get() : nullptr;
    if (GameObject* e = frame ? frame->GetChild(n) : nullptr) e->SetActive(on);
}

void NextStage(TutorialManager& tm, int32_t stage) {
    tm.tutorialStage = stage;
    tm.StartNextDialogue();
    BattleLock::Freeze();
}
}  // namespace

// ---------------------------------------------------------------- first battle

void TutorialHelper::Awake() {
    TutorialManager* tm = TutorialManager::tm.get();
    if (tm && tm->tutorialStage > 30) {
        world().Destroy(gameObject());
        return;
    }
    // Only on the tutorial's way in (stage 2, set by the stage's GO).
    if (tm && tm->tutorialStage == 2) tm->tutorialMode = true;
    spellBar = FindSpellBar(world());
}

void TutorialHelper::Update() {
    timer += world().deltaTime();
    TutorialManager* tm = TutorialManager::tm.get();
    if (!tm) return;
    // Without a spell bar the steps that read it wait for one.
    SpellBarManager* bar = SpellBarOf(world(), spellBar);
    const int32_t stage = tm->tutorialStage;
    // The hero's frame is built with the party, after this helper; until the skills have been
    // introduced they stay out of sight. Only on the tutorial's way in (stage 2, set by the
    // stage's GO): a first battle entered otherwise keeps its skills.
    if (stage == 2)
        for (size_t n = 0; n < 3; ++n) ShowFrameElement(bar, n, false);

    if (stage == 2 && timer > 3.0f && !GameController::frozen) {
        NextStage(*tm, 3);
        ShowFrameElement(bar, 0, true);
        ShowFrameElement(bar, 1, true);
    }
    if (bar && tm->tutorialStage == 4 && bar->globalCDTimer >= 0.4f && !globalCooldownExplanationStarted) {
        NextStage(*tm, 5);
        globalCooldownExplanationStarted = true;
    }
    if (tm->tutorialStage == 6 || tm->tutorialStage == 9 || tm->tutorialStage == 11) BattleLock::Freeze();
    if (bar && tm->tutorialStage == 7 && bar->globalCDTimer >= 1.0f) {
        GameController* gc = GameController::gameController.get();
        GameObject* knight = gc ? gc->party1.get() : nullptr;
        const BaseCharacterClass* unit = knight ? knight->GetComponent<BaseCharacterClass>() : nullptr;
        const Character1Stats* stats = knight ? knight->GetComponent<Character1Stats>() : nullptr;
        if (unit && stats && unit->swingTimer >= 0.7f * stats->swingTime) NextStage(*tm, 8);
    }
    if (tm->tutorialStage == 9) ShowFrameElement(bar, 2, true);
    if (bar && tm->tutorialStage == 10 && bar->globalCDTimer >= 1.0f) NextStage(*tm, 11);
}

// ---------------------------------------------------------------- the two rows

void Tutorial2Helper::Awake() {
    if (TutorialManager* tm = TutorialManager::tm.get(); tm && tm->tutorialStage <= 27) tm->tutorialMode = true;
    spellBar = FindSpellBar(world());
}

void Tutorial2Helper::Update() {
    timer += world().deltaTime();
    TutorialManager* tm = TutorialManager::tm.get();
    if (!tm) return;
    if (tm->tutorialStage == 24 && timer > 3.0f && !GameController::frozen) NextStage(*tm, 25);
    if (tm->tutorialStage == 26 || tm->tutorialStage == 27) BattleLock::Freeze();
    if (tm->tutorialStage == 28) tm->tutorialMode = false;
}

// ---------------------------------------------------------------- the ultimate

void Tutorial3Helper::Awake() {
    spellBar = FindSpellBar(world());
    if (SpellBarManager* bar = spellBar.get()) bar->ultsEnabled = true;
    const TutorialManager* tm = TutorialManager::tm.get();
    if (tm && tm->tutorialStage <= 30) {
        // This helper starts the scene's story itself.
        for (PlayStoryDialogue* p : world().FindObjectsOfType<PlayStoryDialogue>(true)) world().Destroy(p->gameObject());
    } else {
        world().Destroy(gameObject());
    }
}

void Tutorial3Helper::Start() {
    bm = BattleManager::bm.get();
    timer = 0;
    const TutorialManager* tm = TutorialManager::tm.get();
    if (GameController* gc = GameController::gameController.get(); gc && tm && tm->tutorialStage <= 30) gc->autoSpells = false;
}

void Tutorial3Helper::Update() {
    timer += world().deltaTime();
    TutorialManager* tm = TutorialManager::tm.get();
    StoryManager* sm = StoryManager::sm.get();
    BattleManager* battle = bm.get();
    SpellBarManager* bar = SpellBarOf(world(), spellBar);
    if (!tm) return;
    // Once the battle is over (won, or the game-over panel up) the controls stay as the end
    // left them: hidden.
    const bool ended = (battle && battle->complete) || world().FindObjectOfType<GameOverPanel>();
    auto setShown = [&](bool on, bool keepTooltipHidden) {
        if (on && ended) return;
        if (bar) bar->gameObject()->SetActive(on);
        if (!battle) return;
        for (const Ref<GameObject>& r : battle->stuffToHideAtTheEnd)
            if (GameObject* g = r.get(); g && !(keepTooltipHidden && g->name == "SpellDescriptionTooltip")) g->SetActive(on);
    };
    if (timer > 0.05f && timer < 2.0f) setShown(false, false);
    if (timer >= 4.0f && !storyHasStarted && sm) {
        sm->ShowDialogue();
        storyHasStarted = true;
        BattleLock::Freeze();
    }
    if (sm && sm->peopleAreTalkingDammit) {
        BattleLock::Freeze();
    } else {
        if (timer > 4.0f) {
            setShown(true, true);
            GameController* gc = GameController::gameController.get();
            if (gc && !gc->autoSpells)
                if (AutoSpellsButton* a = world().FindObjectOfType<AutoSpellsButton>(true))
                    if (GameObject* parent = a->gameObject()->parent()) parent->SetActive(false);
        }
        if (tm->tutorialStage == 28 && timer > 4.0f) {
            std::vector<SpellButtonGeneric*> all = world().FindObjectsOfType<SpellButtonGeneric>(true);
            std::reverse(all.begin(), all.end());
            std::vector<Ref<SpellButtonGeneric>> list(all.begin(), all.end());
            for (SpellButtonGeneric* b : all) b->allButtons = list;
            NextStage(*tm, 29);
        }
    }
    if (tm->tutorialStage == 30 && bar) {
        if (!GameController::frozen) {
            bar->ultsEnabled = true;
            if (GameObject* g = bar->ultBar.get()) g->SetActive(true);
            bar->GainUltimatePoints(1);
        }
        GameObject* ult = bar->ultimateButton.get();
        if (!ult || !ult->activeSelf()) bar->GainUltimatePoints(1);
        BattleLock::Freeze();
    }
}

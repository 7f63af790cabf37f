/*
 * Turns the story table in content into lists of lines and plays them one at a time. Read checks
 * each written line, and BuildTable fills in names and portraits when the component is created.
 * After that the main menu, a scene trigger or a battle calls ShowDialogue, which hands the
 * current entry to ShowLine or, for a break, to CarryOutBreak. The pair currentScene and
 * storyStage is the only cursor, so whoever starts a scene sets both before calling.
 * peopleAreTalkingDammit is up while a line is on screen, and waitForCutscene makes a break close
 * the panel without releasing the battle.
 */
#include "frontend/story/StoryManager.hpp"

#include <map>

#include "battle/BattleManager.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

WorldLocal<Ref<StoryManager>> StoryManager::sm;
PB_STATIC_RESET([] { StoryManager::sm.reset(); });

namespace {
// The battle and the units reach the world's story player through its link.
[[maybe_unused]] const bool kLinkSet = StoryLink::SetFinder([](World& w) -> StoryLink* {
    // sm holds one value per world, so w has to be the current world while it is read.
    World::Scope scope(w);
    return StoryManager::sm.get();
});
}  // namespace

// Of the running state only currentScene is registered. The table, the line number and the typing
// flags are rebuilt or reset while running.
REGISTER_COMPONENT(StoryManager) {
    using S = StoryManager;
    t.Field("nameOfTheKing", &S::nameOfTheKing)
        .Doc("The speaker name shown for the king's lines.")
        .Field("nameOfYourAssistant", &S::nameOfYourAssistant)
        .Doc("The speaker name shown for the assistant's lines.")
        .Field("nameOfYourRival", &S::nameOfYourRival)
        .Doc("The speaker name shown for the rival's lines.")
        .Field("undeadGeneralName", &S::undeadGeneralName)
        .Doc("The speaker name shown for the undead general's lines.")
        .Field("textThrottle", &S::textThrottle)
        .Doc("Seconds between two typed letters of a story line.")
        .Field("currentScene", &S::currentScene)
        .Doc("The story scene in progress: 0 before the story begins, 14 once the last scene has ended.")
        .Field("allSprites", &S::allSprites)
        .Doc("The speakers' portraits in the order king, assistant, rival, undead general, Caira Maeve.")
        .Field("storyDialoguePanel", &S::storyDialoguePanel)
        .Doc("The panel that holds the story dialogue; shown while a line is on screen.")
        .Field("SpeakerText", &S::SpeakerText)
        .Doc("The label that shows who is speaking.")
        .Field("dialogueText", &S::dialogueText)
        .Doc("The label the story line is typed into.")
        .Field("triangle", &S::triangle)
        .Doc("The marker that shows the line is finished and a tap goes on.")
        .Field("characterPortait", &S::characterPortait)
        .Doc("The image that shows the speaker's portrait.")
        .Field("dialogueBox", &S::dialogueBox)
        .Doc("The dialogue box's rect, sized for the speaker of each line.")
        .Field("theTablet", &S::theTablet)
        .Doc("The illustration template shown during story scene 6.")
        .Method("ButtonPress", &S::ButtonPress)
        .Method("IncrementAndShowDialogue", &S::IncrementAndShowDialogue);
}
REGISTER_COMPONENT(PlayStoryDialogue) {
    t.Field("sceneNumber", &PlayStoryDialogue::sceneNumber)
        .Doc("The story scene this trigger plays when its scene loads, if that scene is the one in progress.");
}
REGISTER_COMPONENT(StoryScene) {
    t.Field("sceneNumber", &StoryScene::sceneNumber)
        .Doc("The number of this story scene in the story table.")
        .Field("lines", &StoryScene::lines)
        .Doc("The scene's lines and breaks, in the order they are shown.");
}

namespace {
// BuildTable makes lists for 1 to 13 only, so a StoryScene with any other number is ignored.
constexpr int kLastScene = 13;
// One past the table: with currentScene at 14 ShowDialogue finds no scene and falls back to a
// break. The counter stops here.
constexpr int kStoryOver = 14;

// Names must match exactly, including the spelling "Incomming". An unknown name throws, so a
// misspelled mode is reported and not taken for "leave the camera alone".
CameraModes CameraByName(const std::string& name) {
    static const std::map<std::string, CameraModes> modes{
        {"Incomming", CameraModes::Incomming},     {"Swing", CameraModes::Swing},
        {"Revolve", CameraModes::Revolve},         {"Still", CameraModes::Still},
        {"Manual", CameraModes::Manual},           {"Focus", CameraModes::Focus},
        {"FocusBehind", CameraModes::FocusBehind}, {"SpellView", CameraModes::SpellView},
        {"CharMenu", CameraModes::CharMenu},       {"Lineup", CameraModes::Lineup},
        {"PvpPlayer2End", CameraModes::PvpPlayer2End}, {"ActorTalking", CameraModes::ActorTalking},
        {"dynamicActorFocus", CameraModes::dynamicActorFocus}, {"Nullish", CameraModes::Nullish},
    };
    auto it = modes.find(name);
    if (it == modes.end()) throw FieldError("unknown camera mode '" + name + "'");
    return it->second;
}

void SetActive(const Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get()) g->SetActive(on);
}

// Matches the registered type name on the holder itself, not on its children, and skips components
// that are about to be destroyed.
Component* ComponentOfType(GameObject* holder, const std::string& type) {
    if (!holder) return nullptr;
    for (auto& c : holder->components())
        if (!c->destroyPending() && c->typeName() == type) return c.get();
    return nullptr;
}

// The end hooks of the story battles, by (build index, story scene); at most one matches.
struct EndHook {
    // Compared with StoryManager::scene, the scene loaded last.
    int buildIndex;
    int storyScene;
    const char* boss;
    // The boss is the battle's current target; otherwise the first one in the scene.
    bool isTarget;
    // Seconds between the cut-scene's start and the 0.3 seconds that come before every completion.
    double wait;
};
// For example, a win in build index 14 during story scene 3 starts the BlindSwordsman cut-scene
// and completes the battle 0.4 + 0.3 = 0.7 seconds later; in build index 34 with scene 9 it takes
// 6.3 seconds.
constexpr EndHook kEndHooks[] = {
    {14, 3, "BlindSwordsman", true, 0.4},
    {24, 7, "EvilGirlBoss", true, 0.4},
    {34, 9, "Falker", false, 6.0},
    {44, 12, "MagicKnightBoss", false, 6.0},
};
}  // namespace

// Leaves portraitSprite empty and the speaker as written. BuildTable resolves both later, because
// the names and sprites belong to the story player.
void Read(const nlohmann::json& j, StoryDialogue& out, LoadContext&) {
    if (!j.is_object()) throw FieldError("expected a story line object");
    // Unknown keys are refused because "side" and "camera" are optional: a misspelled one would
    // otherwise silently give the default.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "speaker" && it.key() != "side" && it.key() != "text" && it.key() != "camera")
            throw FieldError("unknown key '" + it.key() + "' in a story line");
    // Clears what out held before, so a key left out gives its default and not an older line's
    // value.
    out = StoryDialogue();
    if (j.contains("speaker")) {
        if (!j["speaker"].is_string()) throw FieldError("speaker: expected a text");
        out.speaker = j["speaker"].get<std::string>();
    }
    if (j.contains("text")) {
        if (!j["text"].is_string()) throw FieldError("text: expected a text");
        out.dialogue = j["text"].get<std::string>();
    }
    if (j.contains("side")) {
        if (!j["side"].is_number_integer()) throw FieldError("side: expected 0, 1 or 2");
        out.showOnRightBinaryBool = j["side"].get<int32_t>();
        if (out.showOnRightBinaryBool < 0 || out.showOnRightBinaryBool > 2)
            throw FieldError("side: expected 0, 1 or 2, got " + std::to_string(out.showOnRightBinaryBool));
    }
    if (j.contains("camera")) {
        if (!j["camera"].is_string()) throw FieldError("camera: expected a camera mode name");
        out.cameraAngle = CameraByName(j["camera"].get<std::string>());
    }
    // A break may still name a camera mode; ShowDialogue applies it before carrying out the break.
    if (out.speaker.empty() && !out.dialogue.empty()) throw FieldError("a break (no speaker) carries no text");
}

// Compares with the names as displayed, not with keys such as "nameOfTheKing", so keys must be
// replaced first. Without a story player the result is empty.
std::string StoryPortraitFor(const std::string& speaker) {
    const StoryManager* s = StoryManager::sm.get();
    if (!s || speaker.empty()) return {};
    // A later match replaces an earlier one.
    int index = -1;
    if (speaker == s->nameOfTheKing) index = 0;
    if (speaker == s->nameOfYourAssistant) index = 1;
    if (speaker == s->nameOfYourRival) index = 2;
    if (speaker == s->undeadGeneralName) index = 3;
    if (speaker == "Caira Maeve") index = 4;
    // A short sprite list means no portrait: with three sprites the undead general, index 3, gets
    // an empty name.
    if (index < 0 || static_cast<size_t>(index) >= s->allSprites.size()) return {};
    return s->allSprites[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- the table

void StoryManager::Awake() {
    // Must come before BuildTable: every line built there looks up its portrait through sm, and
    // without it all portraits would be empty.
    sm = this;
    BuildTable();
}

void StoryManager::Start() {
    // Keeps the unmirrored scale that ShowLine starts from for each line.
    if (Image* portrait = characterPortait.get()) startScale = portrait->gameObject()->transform.localScale;
    SetActive(storyDialoguePanel, peopleAreTalkingDammit);
}

void StoryManager::BuildTable() {
    // The empty list 0 lets a scene number serve directly as the index. Assigning also drops an
    // earlier table, so building again does not double the lines.
    scenes.assign(1, {});
    std::vector<StoryScene*> written = gameObject()->GetComponentsInChildren<StoryScene>(true);
    const PartyManager* pm = PartyManager::pm.get();
    // The name is copied into the text here, so a later change of char1Name does not show until
    // the table is built again. Without a party manager the placeholder is replaced by nothing.
    const std::string knightName = pm ? pm->char1Name : std::string();
    for (int n = 1; n <= kLastScene; ++n) {
        // A number with no StoryScene keeps an empty list, which ShowDialogue treats as a break.
        // Several objects with the same number add their lines one after another.
        scenes.emplace_back();
        for (StoryScene* s : written) {
            if (s->sceneNumber != n) continue;
            for (const StoryDialogue& raw : s->lines) {
                std::string speaker = raw.speaker;
                // A speaker that is none of these four keys is kept as a literal name.
                if (speaker == "nameOfTheKing") speaker = nameOfTheKing;
                else if (speaker == "nameOfYourAssistant") speaker = nameOfYourAssistant;
                else if (speaker == "nameOfYourRival") speaker = nameOfYourRival;
                else if (speaker == "undeadGeneralName") speaker = undeadGeneralName;
                // The king's knight line names the first roster entry's hero.
                std::string text = raw.dialogue;
                for (size_t at = text.find("{knight}"); at != std::string::npos; at = text.find("{knight}"))
                    text.replace(at, 8, knightName);
                // The constructor looks up the portrait from the speaker, so the key must already
                // have been replaced by the name.
                scenes[static_cast<size_t>(n)].emplace_back(raw.showOnRightBinaryBool, speaker, text, raw.cameraAngle);
            }
        }
    }
}

// ---------------------------------------------------------------- starting scenes

void StoryManager::OnSceneLoaded(int buildIndex) {
    scene = buildIndex;
    // A line left on screen by the scene before must not hold the new one.
    if (isTyping || peopleAreTalkingDammit) {
        // Stops every routine of this component, so a cut-scene or a pending completion ends along
        // with the typing.
        StopAllRoutines();
        isTyping = cancelledTyping = false;
        peopleAreTalkingDammit = false;
    }
    // Cleared even when no line was showing: a hold left over from a scene quit during a cut-scene
    // would make each later break return before it unfreezes the battle.
    waitForCutscene = false;
    SetActive(storyDialoguePanel, false);
    if (GameObject* art = illustration.get()) world().Destroy(art);
    if (buildIndex == scenes::kMainMenu && currentScene == 0) {
        // Moving from 0 to 1 makes this start happen once; later visits to the main menu skip it.
        currentScene = 1;
        storyStage = 0;
        ShowDialogue();
    }
}

void PlayStoryDialogue::Start() {
    scene = world().activeSceneIndex();
    StoryManager* s = StoryManager::sm.get();
    if (!s) return;
    // With currentScene at 5, a trigger for 4 removes itself, one for 5 plays, and one for 6 stays
    // in the scene without doing anything.
    if (sceneNumber < s->currentScene) {
        world().Destroy(gameObject());
        return;
    }
    if (sceneNumber == s->currentScene) StartRoutine(WaitToPlay());
}

Routine PlayStoryDialogue::WaitToPlay() {
    const bool menuOrMap = scene == scenes::kMainMenu || scene == scenes::kWorldMap;
    while (!menuOrMap && GameController::frozen) co_await NextFrame();
    // Looked up again because the wait may have lasted many frames.
    if (StoryManager* s = StoryManager::sm.get()) {
        s->storyStage = 0;
        s->ShowDialogue();
    }
}

// ---------------------------------------------------------------- showing lines

void StoryManager::ShowDialogue() {
    // Lines play at normal speed whatever the battle speed is; CarryOutBreak restores gameSpeed in
    // a battle.
    world().timeScale = 1.0f;
    const bool sceneExists = currentScene >= 1 && static_cast<size_t>(currentScene) < scenes.size();
    if (!sceneExists || storyStage < 0 ||
        static_cast<size_t>(storyStage) >= scenes[static_cast<size_t>(currentScene)].size()) {
        // Nothing asks for such a line in the story's own flow; whoever did gets a break, so the
        // game is handed back instead of being left frozen.
        world().services().Log("Story: scene " + std::to_string(currentScene) + " has no line " +
                               std::to_string(storyStage) + "; treated as a break");
        // On the menu and the map this also moves currentScene on, as a written break would.
        CarryOutBreak();
        return;
    }
    const StoryDialogue& line = scenes[static_cast<size_t>(currentScene)][static_cast<size_t>(storyStage)];
    // Done before the break is told apart, so that a break can move the camera too.
    if (line.cameraAngle != CameraModes::Nullish)
        if (MainCamera* cam = MainCamera::Find(world())) cam->cameraMode = line.cameraAngle;
    if (line.isBreak())
        CarryOutBreak();
    else
        ShowLine(line);
}

// The tablet illustration goes under the first child.
CHILD_CONTRACT(StoryManager, "0", "");

void StoryManager::ShowLine(const StoryDialogue& line) {
    peopleAreTalkingDammit = true;
    SetActive(storyDialoguePanel, true);
    if (Text* name = SpeakerText.get()) name->text = line.speaker;
    if (Image* portrait = characterPortait.get()) {
        GameObject* p = portrait->gameObject();
        portrait->sprite = line.portraitSprite;
        // The panel lays its children out left to right: the portrait's place decides its side.
        if (line.showOnRightBinaryBool != 2) p->SetSiblingIndex(line.showOnRightBinaryBool);
        // A speaker without a sprite only has the image switched off and the object stays active,
        // whereas side 2 deactivates the object itself.
        portrait->SetEnabled(!line.portraitSprite.empty());
        // Taken from startScale and not from the current scale: otherwise a second right-hand line
        // in a row would turn -1 back into 1 and lose its mirroring.
        Vector3 scale = startScale;
        if (line.showOnRightBinaryBool == 1) scale.x = -scale.x;
        p->transform.localScale = scale;
        p->SetActive(line.showOnRightBinaryBool != 2);
        const bool general = line.speaker == undeadGeneralName;
        // The general's portrait is 70 wider than the others, and the text box below gives up 35
        // in return.
        if (auto* rect = p->GetComponent<RectTransform>()) rect->sizeDelta = general ? Vector2{270, 400} : Vector2{200, 400};
        if (RectTransform* box = dialogueBox.get()) box->sizeDelta = general ? Vector2{490, 150} : Vector2{525, 150};
    }
    // Two typing routines would write into the same label, so the old one is stopped first. The
    // new one finds its text through currentScene and storyStage, which must not change before it
    // starts.
    StopRoutine(typing_);
    typing_ = StartRoutine(AutoTyping());
    // Runs for each line of scene 6; the check on illustration keeps it to one copy until a break
    // or a scene load destroys it.
    if (currentScene == 6 && !illustration && theTablet && gameObject()->GetChild(0)) {
        GameObject* art = world().Instantiate(theTablet, gameObject()->GetChild(0));
        art->SetSiblingIndex(0);
        illustration = art;
    }
}

void StoryManager::CarryOutBreak() {
    StopRoutine(typing_);
    // A stopped routine cannot clear its own flags. With isTyping left on, the next tap would be
    // taken as a request to finish the typing.
    isTyping = cancelledTyping = false;
    if (scene == scenes::kWorldMap || scene == scenes::kMainMenu) {
        storyStage = 0;
        if (currentScene < kStoryOver) currentScene += 1;
    } else if (!waitForCutscene) {
        world().timeScale = GameController::gameSpeed;
    }
    if (GameObject* art = illustration.get()) world().Destroy(art);
    illustration = {};
    SetActive(storyDialoguePanel, false);
    peopleAreTalkingDammit = false;
    // During a cut-scene the panel closes, but the battle stays frozen, its controls stay hidden
    // and no completion starts.
    if (waitForCutscene) return;

    GameController* gc = GameController::gameController.get();
    BattleManager* bm = BattleManager::bm.get();
    if (gc && gc->inCombat) {
        if (bm)
            for (const Ref<GameObject>& r : bm->stuffToHideAtTheEnd) {
                GameObject* g = r.get();
                if (!g || g->name == "SpellDescriptionTooltip") continue;
                // The auto-spell control comes back only if auto battle is allowed; the tooltip
                // skipped above keeps its state.
                g->SetActive(g->name == "AutoSpells" ? gc->allowAutoBattle : true);
            }
        BattleLock::Unfreeze();
    }
    // A break after the last wave finishes the battle: wave 3 of 3 with no enemies left starts the
    // completion, while wave 2 of 3 just resumes play.
    if (world().activeSceneIndex() >= scenes::kFirstStage && scene != scenes::kWorldMap && bm && bm->waveNumber >= bm->waves &&
        bm->enemyCount == 0)
        StartRoutine(WaitAndComplete());
    checkForTutorialDialogues();
}

Routine StoryManager::AutoTyping() {
    // Lifted by CarryOutBreak, so the battle stands still from the first line up to the break.
    if (GameController* gc = GameController::gameController.get(); gc && gc->inCombat) BattleLock::Freeze();
    // Copied, so the routine keeps its own text over the waits.
    const std::string text =
        currentScene >= 1 && static_cast<size_t>(currentScene) < scenes.size() && storyStage >= 0 &&
                static_cast<size_t>(storyStage) < scenes[static_cast<size_t>(currentScene)].size()
            ? scenes[static_cast<size_t>(currentScene)][static_cast<size_t>(storyStage)].dialogue
            : std::string();
    if (Text* t = dialogueText.get()) t->text.clear();
    isTyping = true;
    SetActive(triangle, false);
    // The first letter shows at once and each further one an interval later; the last comes
    // with the whole text, so n letters take n - 1 intervals.
    size_t typed = 0;
    // With "Hey", H and e are typed with a wait after each, then the whole text is set. Writing
    // typed + 1 instead of size() - 1 keeps an empty text from wrapping around; it ends at once.
    while (isTyping && !cancelledTyping && typed + 1 < text.size()) {
        if (Text* t = dialogueText.get()) t->text += text[typed];
        ++typed;
        co_await Wait(textThrottle);
    }
    SetActive(triangle, true);
    // Finished and cut-short typing both end here. A tap takes effect when the current wait is
    // over, at most one interval later.
    if (Text* t = dialogueText.get()) t->text = text;
    isTyping = false;
    // Left on, it would make the next line appear without typing.
    cancelledTyping = false;
}

// A tap during typing only raises the flag and leaves storyStage alone, so a second tap is needed
// to go on. Going past a scene's last entry is handled by ShowDialogue as a break.
void StoryManager::ButtonPress() {
    if (isTyping) {
        cancelledTyping = true;
        return;
    }
    storyStage += 1;
    ShowDialogue();
}

// Unlike ButtonPress it does not wait for the typing: a line still being typed is replaced.
void StoryManager::IncrementAndShowDialogue() {
    storyStage += 1;
    ShowDialogue();
}

void StoryManager::SceneComplete() {
    // Stops at 14, so completing a scene after the story's end changes nothing.
    if (currentScene < kStoryOver) currentScene += 1;
    storyStage = 0;
}

// ---------------------------------------------------------------- end of a story battle

bool StoryManager::StartCutscene(GameObject* holder, const std::string& componentType) {
    const Cutscene* cutscene = FindCutscene(componentType);
    Component* boss = ComponentOfType(holder, componentType);
    if (!cutscene || !boss) return false;
    // The routine runs on the story player and not on the boss, so OnSceneLoaded can stop it.
    StartRoutine((*cutscene)(*boss));
    return true;
}

void StoryManager::BattleWon() {
    bool storyBattle = false;
    // Matches are collected first, so several triggers for the same scene complete it once.
    for (PlayStoryDialogue* trigger : world().FindObjectsOfType<PlayStoryDialogue>(true))
        storyBattle |= trigger->sceneNumber == currentScene;
    if (storyBattle) SceneComplete();
    // Tutorial3Helper destroys the scene's triggers while its tutorial is running, so the loop
    // above cannot recognise that battle and the helper itself is looked for.
    if (currentScene == 2)
        for (auto& o : world().objects())
            for (auto& c : o->components())
                if (!o->destroyPending() && c->typeName() == "Tutorial3Helper") {
                    SceneComplete();
                    // Leaves after the first helper, so a second one cannot complete another
                    // scene.
                    return;
                }
}

bool StoryManager::StartCutsceneInScene(const std::string& componentType) {
    // The first active holder decides the result; later ones are not tried, even if its cut-scene
    // cannot start.
    for (auto& o : world().objects())
        if (!o->destroyPending() && o->activeInHierarchy() && ComponentOfType(o.get(), componentType))
            return StartCutscene(o.get(), componentType);
    return false;
}

Routine StoryManager::WaitAndComplete() {
    for (const EndHook& hook : kEndHooks) {
        // Both numbers must match, so the same stage won at another point of the story completes
        // after just 0.3 seconds.
        if (scene != hook.buildIndex || currentScene != hook.storyScene) continue;
        bool started = false;
        if (hook.isTarget) {
            BattleManager* bm = BattleManager::bm.get();
            started = StartCutscene(bm ? bm->target.get() : nullptr, hook.boss);
        }
        // The player may have chosen another target, or none: the boss is then found in the scene.
        if (!started) started = StartCutsceneInScene(hook.boss);
        if (!started)
            world().services().Log(std::string("Story: no ") + hook.boss + " to end story scene " +
                                   std::to_string(currentScene) + " with");
        // Waited even when no cut-scene could be started.
        co_await Wait(hook.wait);
        break;
    }
    co_await Wait(0.3);
    // Started on the battle manager, so stopping the story player's routines does not cut the
    // completion short.
    if (BattleManager* bm = BattleManager::bm.get()) bm->StartRoutine(bm->Complete(false, false));
}

void StoryManager::checkForTutorialDialogues() {
    TutorialManager* tm = TutorialManager::tm.get();
    const PartyManager* pm = PartyManager::pm.get();
    // Needs at least 10 cleared levels, and the world map as the scene loaded last; breaks
    // elsewhere pass through without effect.
    if (!tm || !pm || scene != scenes::kWorldMap || pm->levelsCleared <= 9) return;
    // The stage is read again below, so if this click brings it to 32 the next block runs in the
    // same call.
    if (tm->tutorialStage == 31) tm->TutorialButtonClicked();
    // A stage-32 notice left unread is shown again.
    if (tm->tutorialStage == 32) {
        tm->HideBlocker();
        tm->DestroyInstances();
        tm->StartNextDialogue();
        BattleLock::Unfreeze();
    }
}

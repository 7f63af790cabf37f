#include "battle/BattleManager.hpp"

#include "core/SceneIndex.hpp"
#include "platform/ui/Pointer.hpp"
#include "battle/PassiveBuffDisplay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "battle/FrozenAcrossNetwork.hpp"
#include "battle/HealthFramesOnScreen.hpp"
#include "battle/LootManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/Simulator.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/SyncJoinRPC.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "core/StoryLink.hpp"
#include "core/TutorialLink.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Room.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/TextFormat.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/WorldCanvas.hpp"

WorldLocal<Ref<BattleManager>> BattleManager::bm;
PB_STATIC_RESET([] { BattleManager::bm.reset(); });

REGISTER_COMPONENT(BattleManager) {
    using B = BattleManager;
    t.Field("party", &B::party).Doc("The heroes in formation order, front slot first; the party spawn fills it.")
        .Field("enemies", &B::enemies)
        .NonEmpty()
            .Doc("Enemy templates: the fixed wave when staticEnemies is on, otherwise the pool each wave draws from.")
        .Field("finalWave", &B::finalWave)
        .NonEmpty()
            .Doc("Fixed enemy templates of the last wave, used instead of enemies when not empty.")
        .Field("creeperPrefab", &B::creeperPrefab)
            .Doc("Swarm spawner template used for the first wave, or every wave when creepers is on.")
        .Field("positions", &B::positions).Doc("Spawn points: point i hosts the i-th enemy of a wave.")
        .Field("evilSpawn", &B::evilSpawn).Doc("Effect template played where an enemy appears.")
        .Field("waves", &B::waves, {1, 100}).Doc("How many waves the stage sends.")
        .Field("enemiesPerWave", &B::enemiesPerWave, {0, 20})
            .Doc("Enemies in a wave: how many the random pool draws and how many must fall.")
        .Field("creepersPerWave", &B::creepersPerWave, {0, 1000})
            .Doc("How many creepers a swarm wave releases and must see fall.")
        .Field("enemyLevel", &B::enemyLevel, {1, 1000}).Doc("Level of the spawned enemies; hard mode adds 10.")
        .Field("staticEnemies", &B::staticEnemies)
            .Doc("Each wave spawns the enemies list in order instead of drawing from it at random.")
        .Field("creepers", &B::creepers).Doc("Every wave is a swarm wave from the creeper spawner.")
        .Field("tenManBoss", &B::tenManBoss).Doc("The battle is the ten-hero boss fight.")
        .Field("pvpBattle", &B::pvpBattle)
            .Doc("The battle is an online versus battle against another player's heroes.")
        .Field("coopBattle", &B::coopBattle).Doc("The battle is an online battle fought together with another player.")
        .Field("progressiveEnemies", &B::progressiveEnemies).Doc("The enemies' level rises by 1 with each wave.")
        .Field("simulatorMode", &B::simulatorMode).Doc("The battle is a damage test measured by the simulator.")
        .Field("mainLight", &B::mainLight).Doc("The scene's main light, switched off while an ultimate plays.")
        .Field("targetCursorPrefab", &B::targetCursorPrefab)
            .Doc("Template of the cursor shown over the current target.")
        .Field("flyInTextLeft", &B::flyInTextLeft)
            .Doc("Left banner: its child 1 shows the wave line, its child 2 the result line.")
        .Field("flyInTextRight", &B::flyInTextRight).Doc("Right banner; its child 1 shows the wave count.")
        .Field("fanfareMusicObject", &B::fanfareMusicObject).Doc("Object switched on to play the victory fanfare.")
        .Field("moneyText", &B::moneyText).Doc("Label the wallet writes the gold total to.")
        .Field("goldText", &B::goldText).Doc("Label for the gold the battle brought.")
        .Field("expText", &B::expText).Doc("Label for the experience the battle brought.")
        .Field("enemyText", &B::enemyText)
            .Doc("The fight clock offline; online, the name of the player who is not the first.")
        .Field("enemyTextLeft", &B::enemyTextLeft).Doc("Online: the first player's name.")
        .Field("hpText", &B::hpText).Doc("Label for the current target's health.")
        .Field("stuffToHideAtTheEnd", &B::stuffToHideAtTheEnd).Doc("Objects hidden when the battle ends.")
        .Field("newBestTimeIndicator", &B::newBestTimeIndicator)
            .Doc("Object shown when the fight beats the stage's best time.")
        .Field("messageBox", &B::messageBox)
            .Doc("The online waiting box, removed when the battle starts; may be left empty.")
        .Field("cannotTargetIndicator", &B::cannotTargetIndicator)
            .Doc("Object shown while fewer than two enemies can be chosen as target.")
        .Method("SwapTargetButton", &B::SwapTargetButton)
        .Rpc("PvpBattleCompleteRPC", &B::PvpBattleCompleteRPC, RpcFrom::Anyone);
}

namespace {

GameController* Controller() { return GameController::gameController.get(); }

bool Exists(const Ref<GameObject>& r) { return r.get() != nullptr; }

void SetActive(const Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get()) g->SetActive(on);
}

void SetChildActive(GameObject* parent, size_t index, bool on) {
    if (!parent) return;
    if (GameObject* c = parent->GetChild(index)) c->SetActive(on);
}

Text* TextOf(GameObject* g) { return g ? g->GetComponentInChildren<Text>(true) : nullptr; }

// The banners' fly-in: the animation controller plays while "Playing" is on.
void PlayBanner(const Ref<GameObject>& banner) {
    if (GameObject* g = banner.get())
        if (auto* anim = g->GetComponent<Animator>()) {
            anim->SetBool("Playing", true);
            anim->SetTrigger("FlyIn");
        }
}
void StopBanner(const Ref<GameObject>& banner) {
    if (GameObject* g = banner.get())
        if (auto* anim = g->GetComponent<Animator>()) anim->SetBool("Playing", false);
}

void SetCameraMode(World& world, CameraModes mode) {
    if (MainCamera* cam = MainCamera::Find(world)) cam->cameraMode = mode;
}

bool StoryHoldsTheBattle(World& world) {
    StoryLink* story = StoryLink::Of(world);
    return story && story->peopleAreTalkingDammit;
}

}  // namespace

// ---------------------------------------------------------------- creation and start

void BattleManager::Awake() {
    bm = this;
    lootManager = LootManager::Find(world());
    GameController* gc = Controller();
    if (gc) {
        gc->mainLight = mainLight;
        gc->goldText = goldText;
        gc->expText = expText;
        gc->enemyText = enemyText;
    }
    if (MoneyManager* wallet = MoneyManager::mm.get()) wallet->moneyText = moneyText;
    if (tenManBoss && gc) {
        gc->tenManBossFight = true;
        gc->globalCooldownLengthSeconds = 0.5f;
    }
    if (gc && gc->pvpLevel == 10 && world().activeSceneIndex() == scenes::kFiveHeroArena) enemiesPerWave = 4;
    if (GameObject* bar = world().FindWithTag("SpellBarManager")) spellMngr = bar->GetComponent<SpellBarManager>();
    // A versus battle creates the players' heroes over the network and nothing else.
    Ref<BattleManager> self(this);
    World* w = &world();
    world().services().room().creationPolicy = [self, w](const std::string& templateName) -> std::string {
        BattleManager* battle = self.get();
        if (!battle || !battle->pvpBattle) return "";
        const ObjectSpec* spec = w->hasContent() ? w->content().FindTemplate(templateName) : nullptr;
        if (spec)
            for (const auto& c : spec->components)
                if (c.type == "Character1Stats" || c.type == "FrozenAcrossNetwork") return "";
        return "a versus battle creates heroes and the pause synchroniser only";
    };
}

void BattleManager::OnSceneLoaded(int /*buildIndex*/) { BeginBattle(); }

void BattleManager::BeginBattle() {
    GameController* gc = Controller();
    if (gc) gc->inCombat = true;
    if (PartyManager* pm = PartyManager::pm.get()) pm->GiveFreeKnight();
    if (online()) {
        ReportReady();
    } else {
        if (gc) gc->BattleStart();
        enemyCount = 0;
        // The first step of the spawn runs inside this call: the first wave appears while the
        // wave counter still reads 0, without the pause and banner of later waves.
        StartRoutine(SpawnEnemy());
        waitToSpawn = false;
        waveNumber = 1;
        StartPartyAuras();
    }
    SetCameraMode(world(), CameraModes::Incomming);
}

void BattleManager::StartPartyAuras() {
    if (auto* auras = gameObject()->GetComponentInChildren<PassiveBuffDisplay>(true))
        auras->StartRoutine(auras->StartPassiveBuffs());
}

// ---------------------------------------------------------------- online start

void BattleManager::ReportReady() {
    // Each peer's synchroniser keeps the two battles' action locks in step.
    if (pvpBattle)
        world().services().room().NetworkInstantiate(FrozenAcrossNetwork::kTemplate, Vector3::zero(),
                                                     Quaternion::identity());
    // The report travels on this peer's join object, which came along from the menu, to every
    // peer, this one included; a peer whose battle has not loaded yet keeps it until it has.
    GameObject* join = SyncJoinRPC::Mine(world());
    auto* view = join ? join->GetComponent<NetworkView>() : nullptr;
    if (view)
        view->Rpc("PlayerIsReadyRPC", static_cast<int32_t>(world().services().room().localActorNumber()));
    else
        world().services().Log("PlayerIsReadyRPC: this peer has no join object");
}

Routine BattleManager::DelayedStartBattle() {
    RoomClient& room = world().services().room();
    if (room.localActorNumber() == 1)
        if (GameObject* box = messageBox.get()) world().Destroy(box);
    co_await Wait(2.0);
    PlayBanner(flyInTextLeft);
    PlayBanner(flyInTextRight);
    GameController* gc = Controller();
    if (gc) gc->BattleStart();
    enemyCount = 0;
    if (!pvpBattle) StartRoutine(SpawnEnemy());
    waveNumber = 1;
    waitToSpawn = false;
    if (gc && gc->enableAdvancedSpells) StartPartyAuras();
    if (pvpBattle) StartRoutine(FindEnemyPlayers());
    if (pvpBattle) waveInPlace_ = true;
    BattleLock::Unfreeze();
}

Routine BattleManager::FindEnemyPlayers() {
    co_await Wait(2.0);
    Services& services = world().services();
    std::vector<GameObject*> players = world().FindGameObjectsWithTag("Player");
    if (!players.empty()) services.Log("Found all players... ");
    std::vector<Ref<GameObject>> found;
    for (GameObject* p : players) {
        auto* view = p->GetComponent<NetworkView>();
        if (view && view->IsMine()) continue;
        auto* unit = p->GetComponent<BaseCharacterClass>();
        auto* health = p->GetComponent<PlayerCharHealth>();
        if (!unit || !unit->enabled() || !health || health->dead) continue;
        services.Log(p->name + " Is Mine");
        found.push_back(p);
    }
    targets = found;
    if (!targets.empty()) services.Log("Finished finding targets.");
}

// ---------------------------------------------------------------- waves

GameObject* BattleManager::SpawnAt(const Prefab& prefab, size_t positionIndex) {
    if (!prefab) return nullptr;
    GameObject* point = positionIndex < positions.size() ? positions[positionIndex].get() : nullptr;
    if (!point) {
        world().services().Log("SpawnEnemy: no spawn point " + std::to_string(positionIndex));
        return nullptr;
    }
    return world().Instantiate(prefab, point->transform.position());
}

void BattleManager::PrepareSpawnedEnemy(GameObject* enemy, size_t positionIndex, int32_t slot) {
    GameController* gc = Controller();
    if (auto* unit = enemy->GetComponent<EnemyController>()) {
        unit->level = enemyLevel + (gc && gc->hardMode ? 10 : 0);
        unit->targetingSlot = slot;
    }
    if (evilSpawn && positionIndex < positions.size())
        if (GameObject* point = positions[positionIndex].get()) {
            Vector3 at = point->transform.position() + gameObject()->transform.up() * 0.1f;
            GameObject* effect = world().Instantiate(evilSpawn, at, Quaternion::Euler(-90, 0, 55));
            world().Destroy(effect, 5.0f);
        }
}

// The right banner's child 1 shows the wave count.
FIELD_CHILD_CONTRACT(BattleManager, "flyInTextRight", "1", "Text");

Routine BattleManager::SpawnEnemy() {
    // The wave holds the battle from its pause until its opening ends; a spawn that ends early
    // (the battle manager gone) gives the battle back.
    BattleLock lock;
    waveSpawning_ = true;
    waveInPlace_ = false;
    SimulatorManager::SetTracking(world(), false);  // a damage test measures fighting time only
    GameController* gc = Controller();
    if (waitToSpawn) {
        // Every wave after a kill: a pause, then the wave banner.
        lock.Take();
        co_await Wait(4.0);
        waitToSpawn = false;
        for (const Ref<GameObject>* banner : {&flyInTextLeft, &flyInTextRight}) {
            SetChildActive(banner->get(), 0, false);
            SetChildActive(banner->get(), 1, true);
        }
        if (GameObject* right = flyInTextRight.get())
            if (Text* t = TextOf(right->GetChild(1))) t->text = std::to_string(waveNumber) + "/" + std::to_string(waves);
        PlayBanner(flyInTextLeft);
        PlayBanner(flyInTextRight);
    }
    if (progressiveEnemies) enemyLevel += 1;

    const bool swarmWave = creepers || (creeperPrefab && waveNumber == 0);
    if (staticEnemies) {
        const bool last = !finalWave.empty() && waveNumber == waves;
        const std::vector<Prefab>& list = last ? finalWave : enemies;
        int32_t spawned = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            GameObject* enemy = SpawnAt(list[i], i);
            if (!enemy) continue;
            ++spawned;
            PrepareSpawnedEnemy(enemy, i, static_cast<int32_t>(i));
        }
        if (last) enemiesPerWave = spawned;
    } else if (swarmWave) {
        // The swarm spawner releases the wave's creepers itself, in batches; it is placed and
        // given the battle's level here.
        if (GameObject* spawner = SpawnAt(creeperPrefab, 0))
            if (auto* unit = spawner->GetComponent<EnemyController>())
                unit->level = enemyLevel + (gc && gc->hardMode ? 10 : 0);
    } else if (!enemies.empty()) {
        for (int32_t b = 1; b <= enemiesPerWave; ++b) {
            int32_t pick = world().random().Range(0, static_cast<int32_t>(enemies.size()));
            GameObject* enemy = SpawnAt(enemies[static_cast<size_t>(pick)], static_cast<size_t>(b - 1));
            if (enemy) PrepareSpawnedEnemy(enemy, static_cast<size_t>(b - 1), b);
        }
    }

    enemyCount = enemiesPerWave;
    if (creeperPrefab && waveNumber == 0) enemyCount = creepersPerWave;
    if (creepers) enemyCount = creepersPerWave;
    waveSpawning_ = false;

    targets.clear();
    for (GameObject* e : world().FindGameObjectsWithTag("Enemy")) targets.push_back(e);
    current = 0;

    if (gc) {
        gc->updated = false;
        gc->StartOfBattle();
    }
    for (SpellBarManager* bar : gameObject()->GetComponentsInChildren<SpellBarManager>(true)) bar->SpawnButtons();
    RestoreExploreHealth();

    // The new enemies show their bars only after a moment; the battle holds for 5 s in all.
    for (const Ref<GameObject>& t : targets)
        if (GameObject* g = t.get())
            for (GameObject* c : g->children()) c->SetActive(false);
    lock.Take();
    co_await Wait(2.0);
    if (!falkerSceneIsPlaying)
        for (const Ref<GameObject>& t : targets)
            if (GameObject* g = t.get())
                for (GameObject* c : g->children()) c->SetActive(true);
    waveInPlace_ = true;
    lock.Take();
    CheckForTargetable();
    co_await Wait(3.0);
    if (StoryHoldsTheBattle(world()))
        lock.HandOver();  // the story releases it
    else
        lock.Release();
    SimulatorManager::SetTracking(world(), true);
}

void BattleManager::RestoreExploreHealth() {
    // Health carried over from the explore mode is put back on the first wave only: later
    // waves keep what the fight and the wave heal made of it.
    GameController* gc = Controller();
    PartyManager* pm = PartyManager::pm.get();
    if (!gc || !pm || !gc->useExploreMode || pm->partyHealth.empty() || waveNumber != 0) return;
    // The list is in roster order: each formation hero takes the entry of its own roster place.
    for (int n = 1; n <= 10 && static_cast<size_t>(n) <= pm->partyHealth.size(); ++n) {
        GameObject* hero = gc->partySlot(n).get();
        if (!hero) continue;
        if (auto* health = hero->GetComponent<PlayerCharHealth>()) health->currentHealth = pm->partyHealth[n - 1];
    }
}

// ---------------------------------------------------------------- every frame

void BattleManager::Update() {
    if (player1Ready && player2Ready && !startNetworkBattle) {
        startNetworkBattle = true;
        StartRoutine(DelayedStartBattle());
    }
    if (StoryHoldsTheBattle(world()))
        for (const Ref<GameObject>& g : stuffToHideAtTheEnd) SetActive(g, false);
    if (online()) {
        UpdateOnlineNames();
        EndWhenTheOpponentIsGone();
    } else
        UpdateFightClock();
    HandleTouch();
    FallbackTarget();
    GameObject* t = target.get();
    enemyHealth = t ? t->GetComponent<EnemyHealth>() : nullptr;
    UpdateTargetCursor();
    UpdateHealthLabel();
    GameController* gc = Controller();
    if (!target.get() || !gc || !gc->inCombat)
        if (GameObject* cursor = targetCursor.get()) {
            world().Destroy(cursor);
            targetCursor = {};
        }
}

namespace {
void AppendFightClock(std::string& out, float seconds) {
    // One floored count of whole seconds gives both parts, so the clock never reads ":60"; the
    // best time stores the same count.
    int whole = BattleManager::BestTimeSeconds(seconds);
    out += "Time: ";
    ui::AppendTwoDigits(out, whole / 60);
    out += ':';
    ui::AppendTwoDigits(out, whole % 60);
}
}  // namespace

std::string BattleManager::FightClockText(float seconds) {
    std::string text;
    AppendFightClock(text, seconds);
    return text;
}

void BattleManager::UpdateFightClock() {
    GameController* gc = Controller();
    if (gc && gc->inCombat) fightTimer += world().deltaTime();
    if (Text* t = enemyText.get()) {
        // Built in one buffer each frame; the label's own keeps its place.
        thread_local std::string clock;
        clock.clear();
        AppendFightClock(clock, fightTimer);
        ui::SetInPlace(t->text, clock);
    }
}

void BattleManager::EndWhenTheOpponentIsGone() {
    if (!pvpBattle || !startNetworkBattle || pvpCompleted_ || complete) return;
    RoomClient& room = world().services().room();
    const bool lost = !room.connected();
    if (!lost && room.inRoom() && room.playerCount() >= 2) return;
    // The other player closed the game or left: the battle ends here, with no gold (it was not
    // won in the fight). A peer that lost its connection ends it as lost.
    pvpCompleted_ = true;
    world().services().Log(lost ? "The connection to the battle was lost" : "The opponent left the battle");
    StartRoutine(Complete(!lost, lost));
}

void BattleManager::UpdateOnlineNames() {
    for (const RoomPlayer& p : world().services().room().players()) {
        Text* label = p.actorNumber == 1 ? enemyTextLeft.get() : enemyText.get();
        if (label) label->text = p.nickname;
    }
}

void BattleManager::HandleTouch() {
    Input& input = world().input();
    if (input.touchCount() == 0 || input.GetTouch(0).phase != TouchPhase::Began) return;
    // A press on the interface (a spell button, the controls) is no tap on the battlefield.
    if (GameObject* hit = ui::WorldTapAt(world(), input.GetTouch(0).position)) TargetTapped(hit);
}

void BattleManager::TargetTapped(GameObject* hit) {
    if (!hit) return;
    if (hit->tag == "Player") {
        // Online, an opponent's hero may be tapped; one's own heroes never.
        auto* view = hit->GetComponent<NetworkView>();
        if (!online() || !view || view->IsMine()) return;
        if (auto* unit = hit->GetComponent<BaseCharacterClass>(); unit && unit->targetable) target = hit;
        return;
    }
    if (hit->tag != "Enemy") return;
    if (auto* unit = hit->GetComponent<EnemyController>(); unit && unit->targetable) {
        target = hit;
        return;
    }
    // The arena's enemy heroes.
    if (auto* unit = hit->GetComponent<BaseCharacterClass>(); unit && unit->targetable) target = hit;
}

void BattleManager::FallbackTarget() {
    if (targets.empty()) return;
    const int32_t count = static_cast<int32_t>(targets.size());
    if (!target.get() && current >= 0 && current < count) target = targets[static_cast<size_t>(current)];
    if (!target.get() && current < count) ++current;
    if (pvpBattle && current >= 0 && current < count)
        if (GameObject* t = target.get())
            if (auto* unit = t->GetComponent<BaseCharacterClass>(); unit && !unit->enabled()) {
                // The opponent's hero is down: try the next one.
                target = targets[static_cast<size_t>(current)];
                if (current < count - 1) ++current;
            }
}

void BattleManager::UpdateTargetCursor() {
    GameObject* t = target.get();
    TutorialLink* tm = TutorialLink::Of(world());
    if (!targetCursor.get() && t && !(tm && tm->tutorialMode) && targetCursorPrefab) {
        Vector3 at = t->transform.position() + Vector3::up() * 2.68f - Vector3::forward() * 0.1f;
        targetCursor = world().Instantiate(targetCursorPrefab, at);
    }
    if (GameObject* cursor = targetCursor.get(); cursor && t) {
        auto* health = t->GetComponent<EnemyHealth>();
        float height = health && health->tallEnemy ? 3.68f : 2.08f;
        cursor->transform.SetPosition(t->transform.position() + Vector3::up() * height - Vector3::forward() * 0.1f);
    }
}

namespace {
// The fight clock's text reaches this far down from the top of the screen, with a margin.
constexpr float kFightClockBand = 90.0f;

// Whether the label at labelAt lies on the body of a unit standing behind the target.
bool LiesOnAUnitBehind(World& world, ui::WorldCanvasPlacer& placer, HealthFramesOnScreen& frames,
                       std::initializer_list<TagListLookup*> units, const Camera& cam, GameObject& target,
                       const RectTransform& rect, Vector2 labelAt) {
    Vector2 screen;
    float targetDepth = 0;
    if (!cam.WorldToScreenPoint(target.transform.position(), screen, &targetDepth)) return false;
    const float left = labelAt.x - rect.sizeDelta.x * rect.pivot.x, bottom = labelAt.y - rect.sizeDelta.y * rect.pivot.y;
    const float right = left + rect.sizeDelta.x, top = bottom + rect.sizeDelta.y;
    for (TagListLookup* tagged : units)
        for (GameObject* unit : tagged->Of(world)) {
            float depth = 0;
            if (unit == &target || !unit->activeInHierarchy()) continue;
            if (!cam.WorldToScreenPoint(unit->transform.position(), screen, &depth) || depth <= targetDepth) continue;
            // The unit's body: from its feet up to its health frame, as wide as the frame. Feet
            // above the label leave it clear whatever the frame.
            if (!(screen.y < top)) continue;
            Rect body{};
            if (!frames.Of(cam, placer, *unit, body)) continue;
            if (left < body.x + body.width && body.x < right && bottom < body.y) return true;
        }
    return false;
}
}  // namespace

void BattleManager::UpdateHealthLabel() {
    Text* label = hpText.get();
    if (!label) return;
    GameObject* t = target.get();
    Camera* cam = Camera::Main(world());
    if (!targetCursor.get() || !t || !cam) {
        label->text.clear();
        return;
    }
    Vector2 screen;
    float depth = 0;
    bool inFront = cam->WorldToScreenPoint(t->transform.position(), screen, &depth);
    const Vector2 size = Camera::ScreenSize();
    float vx = screen.x / size.x, vy = screen.y / size.y;
    if (inFront && vx > 0 && vx < 1 && vy > 0 && vy < 1) {
        int32_t cur = 0, max = 0;
        if (auto* eh = t->GetComponent<EnemyHealth>()) {
            cur = eh->currentHealth;
            max = eh->startingHealth;
        } else if (auto* ph = t->GetComponent<PlayerCharHealth>()) {
            cur = ph->currentHealth;
            max = ph->startingHealth;
        }
        thread_local std::string amounts;
        amounts.clear();
        ui::AppendInt(amounts, cur);
        amounts += '/';
        ui::AppendInt(amounts, max);
        ui::SetInPlace(label->text, amounts);
    } else {
        label->text.clear();
    }
    // The label sits just above the target's own health frame, so that it never lies on the
    // bar of a unit standing in front of the target; without a frame, at its feet.
    Vector2 labelAt;
    Rect frame{};
    ui::WorldCanvasPlacer placer(*cam);
    bool placed = frames_.Of(*cam, placer, *t, frame);
    auto* rect = label->GetComponent<RectTransform>();
    if (placed) {
        labelAt = {frame.x + frame.width / 2, frame.y + frame.height};
        if (rect) labelAt.y += rect->sizeDelta.y * (rect->pivot.y) + 2;
    } else if (!cam->WorldToScreenPoint(t->transform.position() - Vector3::up() * 0.5f, labelAt)) {
        return;
    }
    if (rect) {
        // Never up into the fight clock's band at the top of the screen.
        const float highest = Camera::ScreenSize().y - kFightClockBand - rect->sizeDelta.y * (1 - rect->pivot.y);
        if (placed) LiftOverTheMarkersLine(*cam, *rect, highest, labelAt);
        labelAt.y = std::min(labelAt.y, highest);
        // Above a target in front, the label would lie on a unit standing behind it (the second
        // player of a versus battle sees the opponent's heroes in front of its own): it goes
        // to the target's feet instead.
        if (placed &&
            LiesOnAUnitBehind(world(), placer, frames_, {&players_, &enemies_}, *cam, *t, *rect, labelAt) &&
            !cam->WorldToScreenPoint(t->transform.position() - Vector3::up() * 0.5f, labelAt))
            return;
        rect->anchoredPosition = labelAt;
    }
}

// Over a unit that stands taller than the marker (a boss), the top of its health frame reaches
// the marker's "Target" line: the label then goes above that line instead.
void BattleManager::LiftOverTheMarkersLine(const Camera& cam, const RectTransform& rect, float highest,
                                           Vector2& labelAt) const {
    GameObject* cursor = targetCursor.get();
    static const std::string kMarker = "Marker";
    GameObject* marker = cursor ? cursor->Find(kMarker) : nullptr;
    if (!marker) return;
    const Model* model = marker->GetComponent<Model>();
    const float half = model ? model->size.y * marker->transform.localScale.y / 2 : 0;
    Vector2 top;
    if (!cam.WorldToScreenPoint(marker->transform.position() + Vector3::up() * half, top)) return;
    const float below = rect.sizeDelta.y * rect.pivot.y;
    const float lineTop = top.y + kTargetLineHeight;
    auto onTheLine = [&](float y) { return y - below < lineTop && y - below + rect.sizeDelta.y > top.y; };
    if (onTheLine(labelAt.y)) labelAt.y = lineTop + below + 2;
    // A marker near the top of the screen leaves no room above its line: the label goes beside it.
    if (labelAt.y > highest && onTheLine(highest))
        labelAt.x = top.x + kTargetLineHalfWidth + rect.sizeDelta.x * rect.pivot.x + 2;
}

// ---------------------------------------------------------------- targetable rows

void BattleManager::SetTargetable(size_t index) {
    if (index >= targets.size()) return;
    if (GameObject* g = targets[index].get())
        if (auto* unit = g->GetComponent<EnemyController>()) unit->targetable = true;
}

void BattleManager::NextRowTargetable(int32_t slotNumber) {
    if (tenManBoss && world().activeSceneIndex() == scenes::kTenHeroArena) {
        TenManNextRow(slotNumber);
        return;
    }
    if (!targets.empty() && Exists(targets[0])) {
        SetTargetable(1);
        SetTargetable(2);
    }
    if (slotNumber == 3) SetTargetable(4);
    if (slotNumber == 2) SetTargetable(3);
    CheckForTargetable();
}

void BattleManager::TenManNextRow(int32_t slotNumber) {
    // Slot numbers of the arena's heroes run from 1 to 10.
    if (slotNumber >= 1 && static_cast<size_t>(slotNumber) <= targets.size()) targets[slotNumber - 1] = {};
    auto group = [this](size_t from, size_t to) {
        std::vector<GameObject*> members;
        for (size_t i = from; i <= to && i < targets.size(); ++i)
            if (GameObject* g = targets[i].get()) members.push_back(g);
        return members;
    };
    auto first = group(0, 1), second = group(2, 5), third = group(6, 9);
    auto makeTargetable = [](const std::vector<GameObject*>& members) {
        for (GameObject* g : members)
            if (auto* unit = g->GetComponent<EnemyController>()) unit->targetable = true;
    };
    if (first.empty() && !second.empty()) makeTargetable(second);
    if (!second.empty()) return;
    makeTargetable(third);
}

void BattleManager::CheckForTargetable() {
    int choosable = 0;
    for (const Ref<GameObject>& r : targets) {
        GameObject* g = r.get();
        if (!g) continue;
        auto* unit = g->GetComponent<EnemyController>();
        auto* health = g->GetComponent<EnemyHealth>();
        if (unit && unit->targetable && health && health->currentHealth > 0) ++choosable;
    }
    SetActive(cannotTargetIndicator, choosable < 2);
}

void BattleManager::SwapTargetButton() {
    GameObject* t = target.get();
    if (!t) return;
    std::vector<GameObject*> present;
    for (const Ref<GameObject>& r : targets)
        if (GameObject* g = r.get()) present.push_back(g);
    auto at = std::find(present.begin(), present.end(), t);
    int index = at == present.end() ? -1 : static_cast<int>(at - present.begin());
    world().services().Log("target is at index: " + std::to_string(index) + "Count: " + std::to_string(present.size()));
    // The search runs on from the current target and wraps around, so every targetable entry
    // is reached in turn (a search from the head of the list would never reach a third enemy).
    const size_t n = present.size();
    const size_t from = index < 0 ? 0 : static_cast<size_t>(index) + 1;
    for (size_t k = 0; k < n; ++k) {
        GameObject* g = present[(from + k) % n];
        auto* unit = g->GetComponent<EnemyController>();
        if (unit && unit->targetable && g != t) {
            target = g;
            return;
        }
    }
    if (present.size() > 1)
        if (SpellBarManager* bar = spellMngr.get()) bar->CannotChangeTarget();
}

void BattleManager::NewTargetsSpawned() {
    std::vector<Ref<GameObject>> collected;
    // Summoned units are found by the names their templates give their copies.
    for (const char* name : {"Creeper(Clone)", "SandWyrm(Clone)"})
        for (const auto& o : world().objects())
            if (!o->destroyPending() && o->name == name) collected.push_back(o.get());
    targets = collected;
    current = 0;
}

// ---------------------------------------------------------------- kills

void BattleManager::EnemyKilled() {
    waitToSpawn = true;
    enemyCount -= 1;
    // A count driven below 0 by an extra report still ends the wave.
    if (enemyCount > 0) return;
    // Reports that arrive while the next wave is on its way belong to no wave.
    if (waveSpawning_) return;
    StartRoutine(SlowTimeOnDeath());
    if (waveNumber < waves) {
        waveNumber += 1;
        StartRoutine(SpawnEnemy());
        return;
    }
    GameObject* t = target.get();
    EnemyHealth* health = t ? t->GetComponent<EnemyHealth>() : nullptr;
    GameController* gc = Controller();
    if (!health) {
        StartRoutine(Complete(false, false));
        return;
    }
    StoryLink* sm = StoryLink::Of(world());
    const bool storyScene = sm && health->storyStage == sm->currentScene;
    if (health->hasDialogue && (storyScene || health->cinematicDeath)) {
        // The story line or the boss's cut-scene starts the completion later.
        if (gc) gc->inCombat = false;
        BattleLock::Freeze();
        return;
    }
    StartRoutine(Complete(false, false));
    if (health->cinematicDeath) {
        if (gc) gc->inCombat = false;
        BattleLock::Freeze();
    }
}

Routine BattleManager::SlowTimeOnDeath() {
    const float scale = world().timeScale;
    if (scale < 1.0f || scale > 3.0f) co_return;
    co_await Wait(0.3);
    world().timeScale = 0.1f;
    co_await Wait(0.2);
    world().timeScale = scale;
}

// ---------------------------------------------------------------- completion

int BattleManager::RecordIndexForScene(int buildIndex, size_t recordCount) {
    // Every battle scene keeps its best time at its scene index - 4, as far as the list reaches
    // (position 0 belongs to no stage).
    int index = buildIndex - 4;
    if (index < 1 || static_cast<size_t>(index) >= recordCount) return -1;
    return index;
}

int32_t BattleManager::BestTimeSeconds(float seconds) {
    // The whole seconds the fight clock shows, so the record and the clock agree.
    return seconds > 0 ? static_cast<int32_t>(std::floor(seconds)) : 0;
}

// The left banner's child 2 shows the result.
FIELD_CHILD_CONTRACT(BattleManager, "flyInTextLeft", "2", "Text");

Routine BattleManager::Complete(bool pvpWin, bool pvpLose) {
    if (complete) co_return;
    complete = true;
    GameController* gc = Controller();
    if (gc) {
        gc->inCombat = false;
        gc->ulting = true;
    }
    // An ability's banner belongs to the fight: it goes as the fight ends, whoever cast it.
    if (SpellAnnouncer* announcer = SpellAnnouncer::Find(world())) announcer->Hide();
    co_await Wait(1.0);

    KeepTheBestTime();

    if (GameObject* left = flyInTextLeft.get()) {
        SetChildActive(left, 0, false);
        SetChildActive(left, 1, false);
        SetChildActive(left, 2, true);
        if (Text* result = TextOf(left->GetChild(2))) {
            if (pvpWin) result->text = "WIN!";
            if (pvpLose) result->text = "LOSE";
        }
    }
    PlayBanner(flyInTextLeft);
    world().timeScale = 1.0f;
    const bool secondPlayer = online() && world().services().room().localActorNumber() == 2;
    SetCameraMode(world(), secondPlayer ? CameraModes::PvpPlayer2End : CameraModes::Revolve);
    co_await Wait(0.5);

    SetActive(fanfareMusicObject, true);
    co_await Wait(1.5);

    if (LootManager* display = lootManager.get()) display->StartRoutine(display->ShowBattleLootDisplay());

    if (GameObject* barObject = world().FindWithTag("SpellBarManager"))
        if (auto* bar = barObject->GetComponent<SpellBarManager>()) bar->globalCDTimer = 1;
    for (const Ref<GameObject>& g : stuffToHideAtTheEnd) SetActive(g, false);
    fightControlsPutAway = true;
    co_await Wait(1.0);

    StopBanner(flyInTextLeft);
    co_await Wait(4.0);

    SetActive(flyInTextLeft, false);
    if (pvpWin || pvpLose) LogVersusEnd(pvpWin);
    SettleTheEnd();
}

void BattleManager::KeepTheBestTime() {
    // Once per battle: a second into the completion, or at once when the player leaves first.
    if (timed_ || online()) return;
    timed_ = true;
    PartyManager* pm = PartyManager::pm.get();
    const int i = pm ? RecordIndexForScene(world().activeSceneIndex(), pm->records.size()) : -1;
    if (i < 0) return;
    const int32_t t = BestTimeSeconds(fightTimer);
    int32_t& best = pm->records[static_cast<size_t>(i)];
    if (t < best || best == 0) {
        SetActive(newBestTimeIndicator, true);
        best = t;
    }
}

void BattleManager::SettleTheEnd() {
    // Once per battle, at the end of its closing show or when the player leaves before it ends:
    // a Back, Replay or Next tapped as the result shows must not cost the battle's pay, its
    // best time or the story's step.
    if (!complete || settled_) return;
    settled_ = true;
    KeepTheBestTime();
    GameController* gc = Controller();
    if (gc) {
        if (tenManBoss) gc->globalCooldownLengthSeconds = 1.0f;
        gc->NewEndOfBattle();
        gc->UpdateUI();
    }
    // A story battle moves the story on: the scene's trigger names the scene it plays, and the
    // ultimate-attack tutorial battle plays scene 2.
    if (StoryLink* story = StoryLink::Of(world())) story->BattleWon();
}

void BattleManager::LogVersusEnd(bool won) {
    // Both peers write this line when the result has settled: two logs that differ show where
    // the peers' battles parted.
    std::vector<std::pair<int, std::string>> heroes;
    for (PlayerCharHealth* health : world().FindObjectsOfType<PlayerCharHealth>(true))
        if (auto* view = health->GetComponent<NetworkView>())
            heroes.emplace_back(view->viewId, health->gameObject()->name + " of actor " +
                                                  std::to_string(view->ownerActorNumber()) + " " +
                                                  std::to_string(health->currentHealth) + "/" +
                                                  std::to_string(health->startingHealth));
    std::sort(heroes.begin(), heroes.end());
    std::string line = "The versus battle is over: actor " +
                       std::to_string(world().services().room().localActorNumber()) + (won ? " won;" : " lost;");
    for (const auto& [id, hero] : heroes) line += " view " + std::to_string(id) + ": " + hero + ";";
    world().services().Log(line);
}

bool BattleManager::SideStands(int actor) {
    for (PlayerCharHealth* health : world().FindObjectsOfType<PlayerCharHealth>())
        if (auto* view = health->GetComponent<NetworkView>(); view && view->ownerActorNumber() == actor && !health->dead &&
                                                             health->gameObject()->tag != "Enemy")
            return true;
    return false;
}

void BattleManager::PvpBattleCompleteRPC() {
    RoomClient& room = world().services().room();
    // The battle ends once, and only the side that has fallen may say so.
    if (pvpCompleted_) return (void)RefuseRemote(*this, "PvpBattleCompleteRPC", "the battle is over already");
    if (SideStands(room.currentSender()))
        return (void)RefuseRemote(*this, "PvpBattleCompleteRPC", "a hero of that side still stands");
    pvpCompleted_ = true;
    if (room.currentSender() != room.localActorNumber()) {
        if (GameController* gc = Controller()) gc->goldThisBattle = 500;
        StartRoutine(Complete(true, false));
    } else {
        StartRoutine(Complete(false, true));
    }
}

// ---------------------------------------------------------------- helpers for the units

int32_t BattleManager::ExperiencePerEnemy(float levelExperience) const {
    // A battle without waves or enemies shares nothing (and never divides by zero).
    if (waves == 0 || enemiesPerWave == 0) return 0;
    return RoundToInt(levelExperience / static_cast<float>(waves) / static_cast<float>(enemiesPerWave));
}

void BattleManager::OnSerializeView(ViewStream& /*stream*/, bool /*writing*/) {}

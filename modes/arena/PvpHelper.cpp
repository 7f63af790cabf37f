/*
 * Sets up the arena battle and runs the one cooldown shared by its opponents. Awake passes the
 * level and places to the battle manager, Start takes the cooldown's length from the game
 * controller, and Update fills the timer and draws it. Opponents find this object by its tag, ask
 * Ready and call Spend when they begin a spell.
 */
#include "modes/arena/PvpHelper.hpp"

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(PvpHelper) {
    t.Field("cooldownSpiral", &PvpHelper::cooldownSpiral)
        .Doc("The image whose fill shows the shared cooldown; the image on this object.")
        .Field("cooldown", &PvpHelper::cooldown, {0.01, 100})
        .Doc("Seconds every opponent waits after any opponent's spell before the next spell begins.")
        .Field("spawnPoints", &PvpHelper::spawnPoints)
        .Doc("The places of the arena's own line, handed to the battle manager; empty keeps the battle's.");
}

PvpHelper* PvpHelper::Find(World& world) {
    GameObject* holder = world.FindWithTag("PVPHelper");
    return holder ? holder->GetComponent<PvpHelper>() : nullptr;
}

void PvpHelper::Awake() {
    if (GameObject* o = world().FindWithTag("BattleManager")) bm = o->GetComponent<BattleManager>();
    const int scene = world().activeSceneIndex();
    if (scene == scenes::kFiveHeroArena || scene == scenes::kTenHeroArena) SetEnemyLevelAndCount();
}

void PvpHelper::SetEnemyLevelAndCount() {
    const GameController* gc = GameController::gameController.get();
    BattleManager* battle = bm.get();
    // Without a battle manager there is nobody to receive the values; without a game controller
    // only the level is left as it was.
    if (!battle) return;
    if (gc) battle->enemyLevel = gc->pvpLevel;
    if (!spawnPoints.empty()) battle->positions = spawnPoints;
}

void PvpHelper::Start() {
    // The controller's length replaces the field's value, which counts only when no controller
    // exists.
    if (const GameController* gc = GameController::gameController.get()) cooldown = gc->globalCooldownLengthSeconds;
    cooldownSpiral = GetComponent<Image>();
    // Full, so the first opponent spell may begin at once.
    cooldownTimer = cooldown;
}

void PvpHelper::Update() {
    if (!GameController::frozen) cooldownTimer += world().deltaTime() * GameController::battleSpeed;
    // Capped so that the fill below stays within 1: 0.5 s of a 2 s cooldown shows 0.25.
    if (cooldownTimer > cooldown) cooldownTimer = cooldown;
    if (Image* spiral = cooldownSpiral.get(); spiral && spiral->enabled())
        spiral->fillAmount = cooldown > 0 ? cooldownTimer / cooldown : 1.0f;
}

/*
 * Carries one encounter across two scene loads from an object that outlives them. EnemyEncountered
 * only notes the foe and the scene; the next Update stores and removes the other foes, hides the
 * dungeon and loads the battle, and OnSceneLoaded later undoes this through RestoreAfterEncounter.
 * startEncounter and pendingReturn mark the stage, and both must be clear before another touch
 * counts.
 */
#include "modes/explore/OverworldManager.hpp"

#include "battle/BattleManager.hpp"
#include "core/SceneIndex.hpp"
#include "modes/explore/ExploreActors.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

WorldLocal<Ref<OverworldManager>> OverworldManager::owm;

REGISTER_COMPONENT(OverworldManager) {
    t.Field("enemyPrefab", &OverworldManager::enemyPrefab)
        .Doc("The foe made again at each remembered place after an encounter.");
}

// A tagged object without the marker in its name is neither remembered nor removed.
bool OverworldManager::IsExploreFoe(const GameObject& g) {
    return g.tag == "Enemy" && g.name.find(kFoeMarker) != std::string::npos;
}

void OverworldManager::Awake() {
    if (owm.value()) {
        world().Destroy(gameObject());
        return;
    }
    owm = Ref<OverworldManager>(this);
    world().DontDestroyOnLoad(gameObject());
}

void OverworldManager::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the reference to the manager that stays.
    if (owm.value().get() == this) owm = Ref<OverworldManager>();
}

void OverworldManager::EnemyEncountered(GameObject* enemy, int fightIndex) {
    if (startEncounter || pendingReturn || !enemy) return;  // the first touch of the frame wins
    contact = enemy;
    loadIndex = fightIndex;
    startEncounter = true;
}

// The touched foe is left out, as RestoreAfterEncounter deals with it separately. The others
// survive only as a position and a rotation, from which enemyPrefab builds new ones.
void OverworldManager::RememberEnemyPositions() {
    positions.clear();
    rotations.clear();
    for (GameObject* g : world().FindGameObjectsWithTag("Enemy")) {
        if (g == contact.get() || !IsExploreFoe(*g)) continue;
        positions.push_back(g->transform.position());
        rotations.push_back(g->transform.rotation());
        world().Destroy(g);
    }
}

void OverworldManager::Update() {
    // The win is noted while the battle's manager can be read; the restore looks only at this
    // flag.
    if (pendingReturn && !encounterWon)
        if (BattleManager* bm = BattleManager::bm.get(); bm && bm->complete) encounterWon = true;
    if (!startEncounter) return;
    // RestoreAfterEncounter takes the same 4 units off again after a loss, so the two must match.
    if (GameObject* c = contact.get()) c->transform.SetPosition(c->transform.position() + Vector3::up() * 4.0f);
    RememberEnemyPositions();
    if (GameObject* root = dungeonParent.get()) root->SetActive(false);
    world().LoadScene(loadIndex);
    startEncounter = false;
    pendingReturn = true;
    encounterWon = false;
}

void OverworldManager::OnSceneLoaded(int buildIndex) {
    if (buildIndex != scenes::kExploreMode || !pendingReturn) return;
    pendingReturn = false;
    RestoreAfterEncounter();
}

void OverworldManager::RestoreAfterEncounter() {
    GameObject* root = dungeonParent.get();
    if (GameObject* c = contact.get()) {
        if (encounterWon) {
            world().Destroy(c);
        } else {
            // A lost battle clears no way: the foe stands again where it was, still for a while.
            c->transform.SetPosition(c->transform.position() - Vector3::up() * 4.0f);
            if (auto* foe = c->GetComponent<ExploreModeEnemy>()) {
                foe->waitToAttackTimer = 0;
                foe->aggroed = false;
            }
        }
    }
    contact = {};
    if (root) root->SetActive(true);
    if (!enemyPrefab || !root) return;
    for (size_t i = 0; i < positions.size(); ++i)
        world().Instantiate(enemyPrefab, positions[i], i < rotations.size() ? rotations[i] : Quaternion::identity(),
                            root);
}

#pragma once
#include "platform/engine/WorldLocal.hpp"
// The manager of one battle scene: it sets the battle up when the scene has loaded, spawns the
// enemies wave by wave, keeps the player's target and the fight clock, counts the kills and runs
// the completion with its best time and result banner. The current battle is reached through
// BattleManager::bm. Online battles start once both players have reported ready; their branches
// are kept in the functions marked "online".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/LookupMemo.hpp"
#include "platform/services/NetworkView.hpp"
#include "battle/HealthFramesOnScreen.hpp"
#include "platform/ui/WorldCanvas.hpp"

class EnemyHealth;
class LootManager;
class SpellBarManager;
class Text;

class Camera;
class RectTransform;

class BattleManager : public Component, public StreamObserver {
public:
    static WorldLocal<Ref<BattleManager>> bm;
    // How far the target marker's "Target" line reaches above the marker, in screen units.
    static constexpr float kTargetLineHeight = 44.0f;
    // How far the line reaches to either side of the marker's middle, in screen units.
    static constexpr float kTargetLineHalfWidth = 40.0f;

    // ---- scene configuration
    // The heroes in formation order, front slot first; an empty formation slot holds an empty
    // entry. Filled by the party spawn, reordered by tank swaps.
    std::vector<Ref<GameObject>> party;
    // The static wave list, or the random pool.
    std::vector<Prefab> enemies;
    // Static list of the last wave, used instead of enemies when not empty.
    std::vector<Prefab> finalWave;
    // Swarm spawner used for the first wave (every wave with creepers set).
    Prefab creeperPrefab;
    // Spawn points: point i hosts the i-th enemy of a wave.
    std::vector<Ref<GameObject>> positions;
    // Effect played where an enemy appears.
    Prefab evilSpawn;
    int32_t waves = 0;
    // Enemies per wave: the random pool's draw count and the wave's kill count.
    int32_t enemiesPerWave = 0;
    int32_t creepersPerWave = 0;
    int32_t enemyLevel = 0;
    bool staticEnemies = false;
    bool creepers = false;
    bool tenManBoss = false;
    bool pvpBattle = false;
    bool coopBattle = false;
    bool progressiveEnemies = false;
    bool simulatorMode = false;

    // ---- display objects
    Ref<GameObject> mainLight;
    Prefab targetCursorPrefab;
    // Banners with an animation and three children: as the scene sets it, the wave line, the
    // result line. The right banner's second child holds the wave count text.
    Ref<GameObject> flyInTextLeft;
    Ref<GameObject> flyInTextRight;
    Ref<GameObject> fanfareMusicObject;
    Ref<Text> moneyText, goldText, expText;
    // The fight clock offline; online the name of the player who is not actor 1.
    Ref<Text> enemyText;
    // Online: actor 1's name.
    Ref<Text> enemyTextLeft;
    // The target's health label.
    Ref<Text> hpText;
    std::vector<Ref<GameObject>> stuffToHideAtTheEnd;
    Ref<GameObject> newBestTimeIndicator;
    // The online waiting box; may be empty.
    Ref<GameObject> messageBox;
    // Shown while fewer than two enemies can be chosen as target.
    Ref<GameObject> cannotTargetIndicator;

    // ---- battle state
    int32_t enemyCount = 0;
    int32_t waveNumber = 0;
    float fightTimer = 0;
    bool waitToSpawn = false;
    int32_t priestRessurectionsAvailable = 0;
    std::vector<Ref<GameObject>> targets;
    Ref<GameObject> target;
    int32_t current = 0;
    Ref<GameObject> targetCursor;
    Ref<EnemyHealth> enemyHealth;
    bool player1Ready = false;
    bool player2Ready = false;
    bool startNetworkBattle = false;
    bool complete = false;
    // Set when the closing show has put the fight's controls away (the spell bar among them):
    // the result buttons wait for it, so they never sit on the bar.
    bool fightControlsPutAway = false;
    bool falkerSceneIsPlaying = false;

    // The battle's loot record (object tagged "LootDisplay") and spell bar, found at creation.
    Ref<LootManager> lootManager;
    Ref<SpellBarManager> spellMngr;

    // ---- hooks
    void Awake() override;
    void OnSceneLoaded(int buildIndex) override;
    void Update() override;

    // ---- set-up and waves
    // The offline start, or the ready report online. Runs once the scene has loaded.
    void BeginBattle();
    Routine SpawnEnemy();
    Routine DelayedStartBattle();
    Routine FindEnemyPlayers();

    // ---- targeting
    // A tap on the battlefield hit this object: an enemy (or an opponent's hero online) that may
    // be chosen becomes the target. Anything else changes nothing.
    void TargetTapped(GameObject* hit);
    void NextRowTargetable(int32_t slotNumber);
    void CheckForTargetable();
    void SwapTargetButton();
    void NewTargetsSpawned();

    // ---- kills and completion
    void EnemyKilled();
    Routine SlowTimeOnDeath();
    Routine Complete(bool pvpWin, bool pvpLose);
    // The pay and the story's step of a completed battle, once: the end of Complete, or a leave
    // before it got there.
    void SettleTheEnd();
    // The fight clock as the stage's best time when it beats the one kept (not online).
    void KeepTheBestTime();
    // Online versus: the side whose party has fallen tells every peer.
    void PvpBattleCompleteRPC();
    // The party's class auras (the aura panel among this object's children).
    void StartPartyAuras();

    // The fight clock as shown: "Time: mm:ss".
    static std::string FightClockText(float seconds);
    // The best-time slot of a battle scene, or -1 when the scene keeps no best time.
    static int RecordIndexForScene(int buildIndex, size_t recordCount);
    // The whole seconds of a fight time that the clock shows and the best time stores.
    static int32_t BestTimeSeconds(float seconds);

    // Experience of one enemy under the per-battle formula: the level's experience shared by every
    // enemy of the battle (waves x enemiesPerWave); 0 when the battle has no waves or enemies.
    int32_t ExperiencePerEnemy(float levelExperience) const;

    // The state stream carries nothing.
    void OnSerializeView(ViewStream& stream, bool writing) override;

    bool online() const { return pvpBattle || coopBattle; }
    // The battle's opponents stand at their places with their bars shown: the first wave once
    // its units have appeared, the opposing players once an online battle has started.
    bool waveInPlace() const { return waveInPlace_; }

private:
    bool settled_ = false;  // SettleTheEnd has run
    bool timed_ = false;    // KeepTheBestTime has run
    GameObject* SpawnAt(const Prefab& prefab, size_t positionIndex);
    void PrepareSpawnedEnemy(GameObject* enemy, size_t positionIndex, int32_t slot);
    void UpdateFightClock();
    void UpdateOnlineNames();
    void EndWhenTheOpponentIsGone();
    void HandleTouch();
    void FallbackTarget();
    void UpdateTargetCursor();
    void UpdateHealthLabel();
    void LiftOverTheMarkersLine(const Camera& cam, const RectTransform& rect, float highest, Vector2& labelAt) const;
    // The health frames the label is placed by, each worked out again only when it may have
    // changed.
    HealthFramesOnScreen frames_;
    // The units the label keeps clear of.
    TagListLookup players_{"Player"}, enemies_{"Enemy"};
    void SetTargetable(size_t index);
    void TenManNextRow(int32_t slotNumber);
    void ReportReady();
    void RestoreExploreHealth();

    // Between the start of a wave's spawn and its kill count being set.
    bool waveSpawning_ = false;
    bool waveInPlace_ = false;
    // The versus battle's end has been played.
    bool pvpCompleted_ = false;
    // One log line with the result and every hero's health, for comparing the peers' logs.
    void LogVersusEnd(bool won);
    // Whether a hero of that actor's side is standing in this world.
    bool SideStands(int actor);
};

#pragma once
#include "platform/engine/WorldLocal.hpp"
// The persistent game controller: created with the title screen, it survives every scene load
// and is the meeting point of the subsystems (battle flags, formations, live heroes, tuning).
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Signal.hpp"
#include "platform/services/Room.hpp"

class World;

class PartyManager;
class BattleManager;
class SpellBarManager;
class Character1Stats;
class PostGameStats;
class Text;
class HttpGet;

class GameController : public RoomCallbacks {
public:
    // ---- class-wide
    static WorldLocal<Ref<GameController>> gameController;
    static WorldLocal<std::string> username;
    // The battle's one-action lock; set and cleared only through BattleLock (core/BattleLock.hpp).
    static const WorldLocal<bool>& frozen;
    static WorldLocal<float> battleSpeed;
    static WorldLocal<float> gameSpeed;

    // ---- fields
    bool offlineMode = false;
    std::string gameVersion;
    bool wrongGameVersion = false;
    bool tenManBossFight = false;
    bool hardMode = false;
    bool useMageSkin1 = false;
    std::vector<Ref<GameObject>> enemies;
    std::vector<Ref<GameObject>> slotPositions5Man;
    std::vector<Ref<GameObject>> slotPositions10Man;
    std::vector<Ref<GameObject>> menuSlotPositions;
    std::vector<int32_t> formation5Man;
    std::vector<int32_t> formation10Man;
    Prefab ghostKnight, ghostMonk, ghostBerserker, ghostMage, ghostArcher, ghostSupport, ghostFrostMage, ghostPaladin;
    Ref<GameObject> fpsDisplay;
    Ref<Text> levelText1, levelText2, levelText3, levelText4, levelText5, levelText6, levelText7, levelText8,
        levelText9, levelText10;
    Prefab simpleMessagePrefab;
    Prefab confirmBoxPrefab;
    Prefab rewardMessagePrefab;
    Ref<GameObject> mainLight;
    Prefab postBattleCanvas;
    Ref<GameObject> pbCanvas;
    Prefab gameOverScreen;
    Ref<Text> versionText;
    Ref<Text> goldText, expText, enemyText;
    Ref<GameObject> party1, party2, party3, party4, party5, party6, party7, party8, party9, party10;
    std::vector<Ref<GameObject>> startingPartyOrder;
    int32_t pvpLevel = 0;
    bool ulting = false;
    bool inCombat = false;
    bool autoSpells = false;
    bool useRandomizedDamage = true;
    bool rezAfterWave = false;
    int32_t healAfterWavePercent = 0;
    int32_t shopRefillTimeMinutes = 60;
    float globalCooldownLengthSeconds = 1.0f;
    int32_t goldThisBattle = 0;
    float multiplyPlayerHealthBy = 1.0f;
    int32_t enemyBaseXP = 0, bossBaseXP = 0;
    float enemyExpExponent = 1.0f, bossExpExponent = 1.0f;
    bool enableAdvancedSpells = true;
    bool enableSpellQueueing = true;
    bool enableDescriptions = true;
    bool useExploreMode = false;
    bool allowAutoBattle = false;
    bool allow10xSpeed = false;
    int32_t passiveLearnLevel = 10;
    int32_t thirdSpellLearnLevel = 20;
    bool useAlternateMenuTheme = false;
    bool enableRubies = true;
    bool firstGameOver = false;
    Ref<Character1Stats> stats1, stats2, stats3, stats4, stats5, stats6, stats7, stats8, stats9, stats10;
    int32_t expThisBattle = 0;
    std::vector<Ref<PostGameStats>> statsFrames;
    Ref<PartyManager> partyManager;
    Ref<SpellBarManager> spellMngr;
    Ref<BattleManager> bm;
    Ref<GameObject> loginPanel;
    bool hasCheckedForUpdates = false;
    Ref<GameObject> terrain;
    std::string latestVersionString = "randomText";
    std::string thisVersionString;
    std::string dropBoxLatestVersionTXT;
    Ref<GameObject> confBox;
    // Cleared by each wave spawn; the spell bar and auras refresh themselves when they see it.
    bool updated = false;

    // ---- hooks
    void Awake() override;
    void Start() override;
    void OnPlayerEnteredRoom(int actorNumber) override;

    // ---- start-up version check and offline prompt
    Routine VersionCheckWithDropBox(bool waitOnStart);
    void CheckAgain();
    void PlayOffline();
    // Told once the player chose to play offline (the title screen then offers to continue).
    static Signal<World&>& OfflineChosen();
    void PlayOfflinePrompt();
    void ShowLoginScreen();
    // Told once the login panel is shown (a remembered password's field then takes the keys).
    static Signal<World&>& LoginScreenShown();
    void OnClickGoToAppStore();

    // ---- party (formations and hero objects), run by the flow (flow/PartyFlow.hpp)
    // The battle manager calls this once its battle may begin: marks the fight live, finds the
    // battle's managers and spawns the party.
    void BattleStart();
    void SetDefaultFormation();
    void SpawnMenuCharacters();
    void SpawnGhosts();
    // Every roster entry without a live object gets its placeholder, then the live heroes are
    // copied back into the roster and saved. Every after-battle copy-back goes through here, so
    // no benched hero is ever cleared from the roster for lack of an object.
    void CopyBackRoster();

    // ---- reward banners (a newly learned spell, an achievement reward)
    void DisplayReward(const std::string& message, int32_t rewardID, bool newSpell);

    // ---- waves, experience and gold (the battle flow's, through core/BattleFlowHooks.hpp)
    // Wave start: the optional revive and the heal of every hero.
    void StartOfBattle();
    void EnemyDowned(int32_t moneyToAdd, int32_t expToAdd);
    // After a won battle: the starting order back, the post-battle panel and the award.
    void NewEndOfBattle();
    // Formation slots that hold a hero, fallen or not.
    int32_t EligibleForExp();
    // The battle HUD's level labels.
    void UpdateUI();

    // ---- party defeat (the battle flow's, through core/BattleFlowHooks.hpp)
    // Called by each hero's death once its dead flag is set: when no formation slot stands any
    // more the battle is lost (online versus: the other peer is told instead).
    void PlayerDeath();

    // ---- the party's ultimate attack (the battle flow's, through core/BattleFlowHooks.hpp)
    // Fires the ultimate: the scene darkens, every living hero of the formation (front first)
    // casts its class's signature spell 0.2 s after the previous one, and 4 s after the last
    // cast the scene comes back.
    void StartUltimate();
    // Restores the scene after the ultimate (and after spells that darken it themselves).
    void EndUlt();
    // Started alongside a combo hit: waits 1 s.
    Routine ComboAttack();

    // ---- message boxes
    // The one-button message box for refusals and notices; returns the box.
    GameObject* CreateSimpleMessage(const std::string& message);

    // The live hero object of roster entry n (1..10).
    Ref<GameObject>& partySlot(int n);
    const Ref<GameObject>& partySlot(int n) const;
    Ref<Character1Stats>& statsSlot(int n);
    Ref<Text>& levelTextSlot(int n);

private:
    // A confirm box under the menu canvas at depth -44 (the version check's boxes).
    GameObject* CreateConfirmBox(const std::string& message, const std::string& first, std::function<void()> onFirst,
                                 const std::string& second, std::function<void()> onSecond);
    bool duplicate_ = false;
};

// Where a box is created: under the menu canvas, else the tutorial layer, else the first
// screen canvas of the scene. Returns nullptr only when the scene has no canvas at all.
GameObject* FindMessageParent(World& world);

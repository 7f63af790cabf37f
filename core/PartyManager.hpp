#pragma once
#include "platform/engine/WorldLocal.hpp"
// The roster manager: the player's roster of up to ten heroes as flat fields, the progress
// counters, class unlocks, hire prices, a few settings, the best stage times and the item and
// shop slots of the player record. It hires units, copies the live heroes back into the
// roster, hands out Unit IDs and names, and saves and loads the player record (local file and
// cloud copy). It lives on the persistent controller object and publishes itself in
// PartyManager::pm when created.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerData.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class MoneyManager;

// The fields of roster entry N that the roster keeps, in record order, as X(type, name). The
// record's charNUnspent has no counterpart in the roster.
#define PB_ROSTER_CHAR_FIELDS(N, X)         \
    X(std::string, char##N##class)          \
    X(std::string, char##N##Name)           \
    X(int32_t, char##N##ID)                 \
    X(int32_t, char##N##Level)              \
    X(int32_t, char##N##Exp)                \
    X(int32_t, char##N##Spell1Points)       \
    X(int32_t, char##N##Spell2Points)       \
    X(int32_t, char##N##Spell3Points)       \
    X(int32_t, char##N##Spell1ID)           \
    X(int32_t, char##N##Spell2ID)

// One roster entry seen through its flat fields.
struct RosterEntry {
    std::string& charClass;  // empty: the entry is free
    std::string& name;
    int32_t& unitID;
    int32_t& level;
    int32_t& exp;
    int32_t& spell1Points;
    int32_t& spell2Points;
    int32_t& spell3Points;
    int32_t& spell1ID;
    int32_t& spell2ID;
    int firstSlot;  // its equipment slots are firstSlot .. firstSlot + 3 (4N - 3 .. 4N)
};

class PartyManager : public Component {
public:
    static WorldLocal<Ref<PartyManager>> pm;

    PartyManager();

    // ---- identity
    std::string email;  // the signed-in player's e-mail; written into every saved record

    // ---- hero templates (scene data)
    Prefab knight, priest, berserker, mage, archer, monk, frostMage, paladin;
    std::vector<Prefab> pets;  // the first is the wolf
    Prefab knightSkin1, fireMageSkin1;
    std::vector<Prefab> classIcons;

    // ---- progress
    int32_t levelsCleared = 0;
    int32_t arenaLevelsCleared = 0;
    int32_t hardLevelsCleared = 0;
    bool hardModeUnlocked = false;
    float timePlayed = 0;  // seconds
    float enemiesDowned = 0;
    int32_t ultPoints = 0;  // carried from one battle to the next

    // ---- settings kept for other screens
    int32_t shopSlots = 0;
    int32_t sortingMode = 0;
    float masterVolume = 1.0f;
    bool useShadows = false;
    std::string shopTimeStamp;

    // ---- hire prices in gold (scene data)
    int32_t knightPrice = 0, priestPrice = 0, berserkerPrice = 0, magePrice = 0, archerPrice = 0, monkPrice = 0,
            frostMagePrice = 0, paladinPrice = 0;

    // The next Unit ID to hand out; 0 means "no ID", so the count starts above it.
    int32_t unitIDCount = 1;

    // ---- class unlocks
    bool archersUnlocked = false, monksUnlocked = false, frostMagesUnlocked = false, paladinsUnlocked = false;

    // ---- achievements of this player: bit i is entry i of the achievement table; a
    // collected reward is always an earned achievement too (the achievement manager keeps
    // these in step with its table)
    int32_t achievementsEarned = 0;
    int32_t achievementsCollected = 0;
    // The equipment tutorial's gift of swords has been given; it is given once per player.
    bool tutorialSwordsGiven = false;

    // ---- hero names, filled in the first frame
    std::vector<std::string> maleNames;
    std::vector<std::string> femaleNames;

    // ---- sign-in switches (never part of the record)
    bool hidePassword = false;
    bool rememberPassword = false;
    std::string password;

    // ---- roster entries 1..10, their equipment slots 1..40, bag slots 1..18, shop slots 1..15,
    // all generated from the record's field table so the roster and the record cannot drift.
#define PB_DECLARE_FIELD(Type, name) Type name{};
#define PD_FIELD(Type, name)
#define PD_EQUIP_SLOT(S) PB_DECLARE_FIELD(int32_t, slot##S##ID) PB_DECLARE_FIELD(int32_t, slot##S##upgrades)
#define PD_HERO_BLOCK(N, S1, S2, S3, S4)               \
    PB_ROSTER_CHAR_FIELDS(N, PB_DECLARE_FIELD)         \
    PD_EQUIP_SLOT(S1) PD_EQUIP_SLOT(S2) PD_EQUIP_SLOT(S3) PD_EQUIP_SLOT(S4)
#define PD_BAG_SLOT(K) PB_DECLARE_FIELD(int32_t, bag##K##ID) PB_DECLARE_FIELD(int32_t, bag##K##upgrades)
#define PD_SHOP_ITEM(K) PB_DECLARE_FIELD(int32_t, shopItem##K)
#include "core/PlayerDataFields.def"
#undef PB_DECLARE_FIELD

    // ---- stack lists: one per bag item; one per roster entry (list N - 1 for entry N), as
    // the last equipment save or load left them. An entry past the end has no list yet.
    std::vector<std::vector<int32_t>> bagStacks;
    std::vector<std::vector<int32_t>> currentlyEquippedStacks;
    // Battle loot that found a full bag, by Item ID, oldest first: placed by the next bag
    // refresh with room, and kept in the record until then.
    std::vector<int32_t> waitingLoot;
    // The stack list of roster entry n (1..10), made when it has none yet.
    std::vector<int32_t>& EquippedStacksOf(int n);
    // The stack list of roster entry n, or none when it has no (or an empty) list.
    const std::vector<int32_t>* FindEquippedStacks(int n) const;

    // Best times in whole seconds by stage number: 0 no stage, 1..40 campaign, 41..50 challenge.
    std::vector<int32_t> records;
    // Current health of each hero copied back by GetPartyStats, in roster order.
    std::vector<int32_t> partyHealth;
    // The wallet, taken again at the start of every hire.
    Ref<MoneyManager> wallet;

    // ---- hooks
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- roster
    void AddNames();
    std::string ChooseRandomName(const std::string& className);
    // Puts a new unit into the first empty entry; false (and nothing changes) when the roster
    // is full.
    bool NewUnit(const std::string& className);
    void AddTank();
    void AddHealer();
    void AddBerserker();
    void AddMage();
    void AddArcher();
    void AddSupport();
    void AddFrostMage();
    void AddPaladin();
    void AddPet();
    // A unit the player has already paid for in another way (a class unlock, a reward): no gold
    // is taken and the wallet does not limit it. False when the roster is full.
    bool AddFreeUnit(const std::string& className);
    // The main menu's characters (in the main menu scene) and the hidden hero objects of entries
    // without one, after the roster changed.
    void RefreshHeroes();
    void GetPartyStats();
    // Roster entry n is dismissed: the equipment slot fields and stack lists of the later
    // entries move up one entry with their heroes, and the last entry's become free.
    void RemoveEntryEquipment(int n);
    std::string GetClass(const GameObject* hero) const;
    Prefab GetPrefab(const std::string& className) const;
    void GiveFreeKnight();
    bool PartyIsFull() const;
    void FixNoIDForCharacter();
    void LevelCleared(int32_t level);
    void ArenaLevelCleared(int32_t level);

    // ---- the player record (run by the flow: flow/RosterFlow.hpp)
    void Save();
    void Load();
    void EraseGameData();
    // The player chose to play offline: the local record that the load skipped (its e-mail
    // was not the signed-in one) is this player's after all.
    void OfflineModeChosen();

    // ---- numbered fields by number (1-based); out of range throws std::out_of_range
    RosterEntry entry(int n);
    int32_t& slotID(int slot);
    int32_t& slotUpgrades(int slot);
    int32_t& bagID(int k);
    int32_t& bagUpgrades(int k);
    int32_t& shopItem(int k);

    // "<data folder>/playerInfo.dat", or empty when the world keeps no files.
    std::filesystem::path LocalSavePath() const;
    // The local file failed to read and has not been moved aside yet.
    bool localFileUnreadable() const { return keepAside_ == KeepAside::Unreadable; }
    // The local file holds a record that was not applied and has not been moved aside yet.
    bool localRecordNotLoaded() const { return keepAside_ == KeepAside::NotLoaded; }
    // The e-mail of the account last signed in on this device: the current one, else the one
    // the saved record was written under.
    std::string LastAccountEmail() const {
        if (!email.empty()) return email;
        return notLoaded_ ? notLoaded_->email : std::string();
    }

    // ---- what the save and the load keep between calls (flow/PartyManagerSave.cpp)
    bool loadAttempted_ = false;
    // What the local file holds that the next save must move aside instead of replacing.
    enum class KeepAside { Nothing, Unreadable, NotLoaded };
    KeepAside keepAside_ = KeepAside::Nothing;
    std::optional<PlayerData> notLoaded_;  // the skipped local record the offline choice applies
    std::string notLoadedReason_;
    bool unreadableTold_ = false;
    bool flushWarningTold_ = false;
    bool saveFailureTold_ = false;
    // The player erased the saved data; nothing writes it again before the program ends.
    bool erased_ = false;
    // Keeps the small remainders the float sum of timePlayed would drop after many hours.
    float timePlayedCompensation_ = 0;
    // The last record applied: what a save writes for a manager that is not there.
    PlayerData carried_;

private:
    void Hire(const std::string& className, int32_t price);

    bool duplicate_ = false;
};

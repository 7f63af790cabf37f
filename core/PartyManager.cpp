/*
 * Keeps the player's roster, equipment, bag, shop and progress in flat numbered fields and reaches
 * them by number through switches generated from PlayerDataFields.def. Awake claims the shared pm,
 * Start loads the record and makes sure there is a formation, and Update counts the time played; a
 * duplicate instance sits all of that out. A hire runs from an Add method through Hire, which
 * checks the gold, lets NewUnit fill the first free entry, takes the price and has the controller
 * show the heroes again. An entry is free exactly when its class text is empty, and unit ids come
 * from the running counter unitIDCount.
 */
#include "core/HeroClasses.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerRecordChecks.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/MoneyManager.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

WorldLocal<Ref<PartyManager>> PartyManager::pm;
PB_STATIC_RESET([] { PartyManager::pm.reset(); });

namespace {
// What a numbered roster, equipment, bag or shop field of the record holds ("char3Level",
// "slot7upgrades", "bag2ID", "shopItem4"), in the content reference's words.
std::string NumberedFieldDoc(std::string_view name) {
    // The suffix is compared whole, so "Spell1ID" and "Spell1Points" cannot be mistaken for each
    // other. A roster field missing from this table gets an empty description.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kHero = {{
        {"class", "class text; empty leaves the entry free"},
        {"Name", "the hero's name"},
        {"ID", "unit id; 0 for none"},
        {"Level", "level"},
        {"Exp", "experience gathered towards the next level"},
        {"Spell1Points", "spell points put into its first spell"},
        {"Spell2Points", "spell points put into its second spell"},
        {"Spell3Points", "spell points put into its third spell"},
        {"Spell1ID", "the spell chosen for its first spell slot"},
        {"Spell2ID", "the spell chosen for its second spell slot"},
    }};
    // Splits a field name into prefix, number and remainder: "char10Spell1ID" with the prefix
    // "char" gives 10 and "Spell1ID". The outputs are written only on success, so a failed try
    // leaves them as they were.
    auto numbered = [&](std::string_view prefix, int& number, std::string_view& rest) {
        if (name.substr(0, prefix.size()) != prefix) return false;
        size_t at = prefix.size(), end = at;
        while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
        // Without a digit after the prefix there is no number to read, and std::stoi would throw
        // on the empty text.
        if (end == at) return false;
        number = std::stoi(std::string(name.substr(at, end - at)));
        rest = name.substr(end);
        return true;
    };
    int n = 0;
    std::string_view rest;
    if (numbered("char", n, rest))
        for (const auto& [suffix, what] : kHero)
            if (suffix == rest) return "Roster entry " + std::to_string(n) + ": " + std::string(what) + ".";
    if (numbered("slot", n, rest)) {
        // Four slots belong to each roster entry, numbered on from 1. Slot 7 gives (7 - 1) % 4 + 1
        // = 3 and (7 - 1) / 4 + 1 = 2: the third slot of entry 2.
        const std::string where = "equipment slot " + std::to_string((n - 1) % 4 + 1) + " of roster entry " +
                                  std::to_string((n - 1) / 4 + 1);
        if (rest == "ID") return "The Item ID worn in " + where + "; 0 for none.";
        if (rest == "upgrades") return "The upgrade level (0 to 10) of the item worn in " + where + ".";
    }
    if (numbered("bag", n, rest)) {
        if (rest == "ID") return "The Item ID in bag slot " + std::to_string(n) + "; 0 for none.";
        if (rest == "upgrades") return "The upgrade level (0 to 10) of the item in bag slot " + std::to_string(n) + ".";
    }
    if (numbered("shopItem", n, rest) && rest.empty())
        return "The Item ID on offer in shop slot " + std::to_string(n) + "; 0 for none.";
    return "";
}
}  // namespace

REGISTER_COMPONENT(PartyManager) {
    using P = PartyManager;
    t.Field("email", &P::email)
        .Doc("The signed-in player's e-mail address, written into every saved record.")
        .Field("knight", &P::knight)
        .Doc("The template a hired knight is made from.")
        .Field("priest", &P::priest)
        .Doc("The template a hired priest is made from.")
        .Field("berserker", &P::berserker)
        .Doc("The template a hired berserker is made from.")
        .Field("mage", &P::mage)
        .Doc("The template a hired mage is made from.")
        .Field("archer", &P::archer)
        .Doc("The template a hired archer is made from.")
        .Field("monk", &P::monk)
        .Doc("The template a hired monk is made from.")
        .Field("frostMage", &P::frostMage)
        .Doc("The template a hired frost mage is made from.")
        .Field("paladin", &P::paladin)
        .Doc("The template a hired paladin is made from.")
        .Field("pets", &P::pets)
        .Doc("The templates of the pets, the wolf first.")
        .Field("knightSkin1", &P::knightSkin1)
        .Doc("The template of the knight's second look.")
        .Field("fireMageSkin1", &P::fireMageSkin1)
        .Doc("The template of the mage's second look.")
        .Field("classIcons", &P::classIcons)
        .Doc("The class icon templates the results screen shows beside each hero, by class.")
        .Field("levelsCleared", &P::levelsCleared, {0, record_range::kMaxStagesCleared})
        .Doc("How many campaign stages the player has cleared.")
        .Field("arenaLevelsCleared", &P::arenaLevelsCleared)
        .Doc("How many arena stages the player has cleared.")
        .Field("hardLevelsCleared", &P::hardLevelsCleared, {0, record_range::kMaxStagesCleared})
        .Doc("How many stages the player has cleared in hard mode.")
        .Field("hardModeUnlocked", &P::hardModeUnlocked)
        .Doc("Whether hard mode is open to the player.")
        .Field("timePlayed", &P::timePlayed, {0, record_range::kMaxTimePlayed})
        .Doc("How long the player has played, in seconds.")
        .Field("enemiesDowned", &P::enemiesDowned)
        .Doc("How many enemies the player's heroes have defeated.")
        .Field("ultPoints", &P::ultPoints, {0, record_range::kMaxUltPoints})
        .Doc("The ultimate points carried from one battle to the next.")
        .Field("shopSlots", &P::shopSlots)
        .Doc("Entries in each shop shipment: the count a new player starts with, one more per store expansion, at most 15.")
        .Field("sortingMode", &P::sortingMode, {0, record_range::kMaxSortingMode})
        .Doc("How the party list is sorted, the sort button's choice from 0 to 4.")
        .Field("masterVolume", &P::masterVolume)
        .Doc("Loudness of all sound, from 0 (silent) to 1 (full).")
        .Field("useShadows", &P::useShadows)
        .Doc("Whether the battle's light lays shadows under the units.")
        .Field("shopTimeStamp", &P::shopTimeStamp)
        .Doc("When the shop was last filled, as the shop writes its time stamps.")
        .Field("knightPrice", &P::knightPrice)
        .Doc("Gold it costs to hire a knight.")
        .Field("priestPrice", &P::priestPrice)
        .Doc("Gold it costs to hire a priest.")
        .Field("berserkerPrice", &P::berserkerPrice)
        .Doc("Gold it costs to hire a berserker.")
        .Field("magePrice", &P::magePrice)
        .Doc("Gold it costs to hire a mage.")
        .Field("archerPrice", &P::archerPrice)
        .Doc("Gold it costs to hire an archer.")
        .Field("monkPrice", &P::monkPrice)
        .Doc("Gold it costs to hire a monk.")
        .Field("frostMagePrice", &P::frostMagePrice)
        .Doc("Gold it costs to hire a frost mage.")
        .Field("paladinPrice", &P::paladinPrice)
        .Doc("Gold it costs to hire a paladin.")
        .Field("unitIDCount", &P::unitIDCount)
        .Doc("The next unit id to hand out to a hired hero; 0 means no id, so it starts at 1.")
        .Field("archersUnlocked", &P::archersUnlocked)
        .Doc("Whether archers can be hired.")
        .Field("monksUnlocked", &P::monksUnlocked)
        .Doc("Whether monks can be hired.")
        .Field("frostMagesUnlocked", &P::frostMagesUnlocked)
        .Doc("Whether frost mages can be hired.")
        .Field("paladinsUnlocked", &P::paladinsUnlocked)
        .Doc("Whether paladins can be hired.")
        .Field("achievementsEarned", &P::achievementsEarned)
        .Doc("The achievements earned, one bit per entry of the achievement table.")
        .Field("achievementsCollected", &P::achievementsCollected)
        .Doc("The achievement rewards collected, one bit per entry of the achievement table.")
        .Field("tutorialSwordsGiven", &P::tutorialSwordsGiven)
        .Doc("Whether the equipment tutorial's gift of swords has been given (once per player).")
        .Field("bagStacks", &P::bagStacks)
        .Doc("The random statistic stacks of each bag item, one list per item.")
        .Field("currentlyEquippedStacks", &P::currentlyEquippedStacks)
        .Doc("The random statistic stacks of each roster entry's worn items, one list per entry.")
        .Field("records", &P::records)
        .Doc("Best times in whole seconds by stage number: 1 to 40 the campaign, 41 to 50 the challenges.");
    // The numbered roster, bag and shop fields, so a scene can start with a prepared roster.
#define PB_REGISTER_FIELD(Type, name) t.Field(#name, &P::name).Doc(NumberedFieldDoc(#name));
// The table is included with macros that say what to make of each kind of field. PD_FIELD expands
// to nothing here, because the plain fields are registered by hand above.
#define PD_FIELD(Type, name)
// The slot number is pasted into the name before PB_REGISTER_FIELD turns it into text, so the
// registered name and the one NumberedFieldDoc takes apart are both the finished "slot7ID".
#define PD_EQUIP_SLOT(S) PB_REGISTER_FIELD(int32_t, slot##S##ID) PB_REGISTER_FIELD(int32_t, slot##S##upgrades)
// PB_ROSTER_CHAR_FIELDS takes the name of a macro and applies it to each roster field of hero N;
// the count further down uses the same list with another macro.
#define PD_HERO_BLOCK(N, S1, S2, S3, S4) \
    PB_ROSTER_CHAR_FIELDS(N, PB_REGISTER_FIELD) PD_EQUIP_SLOT(S1) PD_EQUIP_SLOT(S2) PD_EQUIP_SLOT(S3) PD_EQUIP_SLOT(S4)
#define PD_BAG_SLOT(K) PB_REGISTER_FIELD(int32_t, bag##K##ID) PB_REGISTER_FIELD(int32_t, bag##K##upgrades)
#define PD_SHOP_ITEM(K) PB_REGISTER_FIELD(int32_t, shopItem##K)
#include "core/PlayerDataFields.def"
#undef PB_REGISTER_FIELD
    t.Method("AddTank", &P::AddTank)
        .Method("AddHealer", &P::AddHealer)
        .Method("AddBerserker", &P::AddBerserker)
        .Method("AddMage", &P::AddMage)
        .Method("AddArcher", &P::AddArcher)
        .Method("AddSupport", &P::AddSupport)
        .Method("AddFrostMage", &P::AddFrostMage)
        .Method("AddPaladin", &P::AddPaladin)
        .Method("AddPet", &P::AddPet)
        .Method("GetPartyStats", &P::GetPartyStats)
        .Method("GiveFreeKnight", &P::GiveFreeKnight)
        .Method("FixNoIDForCharacter", &P::FixNoIDForCharacter)
        .Method("LevelCleared", &P::LevelCleared)
        .Method("ArenaLevelCleared", &P::ArenaLevelCleared)
        .Method("Save", &P::Save)
        .Method("Load", &P::Load)
        .Method("EraseGameData", &P::EraseGameData);
}

// The record's hero block is the roster entry plus charNUnspent and the four slot pairs; a field
// added to the block in the record's table must be added to PB_ROSTER_CHAR_FIELDS too.
namespace {
// Each field of the list turns into "+1", so the constant below becomes 0 +1 +1 and so on, a count
// made at compile time.
#define PB_COUNT_FIELD(Type, name) +1
constexpr int kRosterCharFields = 0 PB_ROSTER_CHAR_FIELDS(1, PB_COUNT_FIELD);
#undef PB_COUNT_FIELD
// The distance between the class fields of two neighbouring heroes is the length of one block. The
// 1 stands for charNUnspent and 4 * 2 for the id and upgrade level of four slots; ten roster
// fields would make 10 + 1 + 8 = 19.
static_assert(PlayerDataFieldPosition("char2class") - PlayerDataFieldPosition("char1class") ==
                  static_cast<std::size_t>(
                  kRosterCharFields + 1 + 4 * 2),
              "the record's hero block and the roster entry have drifted apart");
}  // namespace

PartyManager::PartyManager() {
    // 51 places: position 0 is no stage, 1..50 the stages. Scene data may give its own list.
    records.assign(51, 0);
}

std::filesystem::path PartyManager::LocalSavePath() const {
    const std::filesystem::path& dir = world().dataDir();
    // Without a data folder the result is an empty path; the file name alone, with its leading
    // separator, would point at the root of the drive. For the same reason the texts are joined
    // below: the path operator / treats such a name as absolute and can drop the folder.
    if (dir.empty()) return {};
    // The folder's text followed by the file name, which starts with the separator.
    return std::filesystem::path(dir.string() + std::string(kPlayerRecordFileName));
}

// ---------------------------------------------------------------- numbered fields

std::vector<int32_t>& PartyManager::EquippedStacksOf(int n) {
    if (n < 1 || n > 10) throw std::out_of_range("roster entry " + std::to_string(n));
    // Grows the outer list on demand: with two lists, asking for entry 5 makes five, the new ones
    // empty. Growing may move the lists, so a reference from an earlier call must not be kept
    // across a call for a higher entry.
    if (currentlyEquippedStacks.size() < static_cast<size_t>(n)) currentlyEquippedStacks.resize(static_cast<size_t>(n));
    return currentlyEquippedStacks[static_cast<size_t>(n - 1)];
}

// The reading counterpart of EquippedStacksOf: it never grows the list and does not throw. An
// entry without a list and one whose list is empty both give nullptr, so a caller needs just one
// test.
const std::vector<int32_t>* PartyManager::FindEquippedStacks(int n) const {
    if (n < 1 || static_cast<size_t>(n) > currentlyEquippedStacks.size()) return nullptr;
    const auto& list = currentlyEquippedStacks[static_cast<size_t>(n - 1)];
    return list.empty() ? nullptr : &list;
}

RosterEntry PartyManager::entry(int n) {
    // The table yields one case for each hero block. NewUnit and FixNoIDForCharacter write through
    // the returned entry and count on those writes landing in the numbered fields. S1, the block's
    // first equipment slot, becomes firstSlot, from which the other three are reached by adding 1
    // to 3.
    switch (n) {
#define PD_FIELD(Type, name)
#define PD_HERO_BLOCK(N, S1, S2, S3, S4)                                                                     \
    case N:                                                                                                  \
        return RosterEntry{char##N##class,        char##N##Name,         char##N##ID,           char##N##Level, \
                           char##N##Exp,          char##N##Spell1Points, char##N##Spell2Points, char##N##Spell3Points, \
                           char##N##Spell1ID,     char##N##Spell2ID,     S1};
#include "core/PlayerDataFields.def"
    }
    throw std::out_of_range("roster entry " + std::to_string(n));
}

// Returns the field itself, so callers assign through it. A number with no case in the table
// throws instead of touching a neighbouring field, which is why loops over slots must stay within
// the table's range.
int32_t& PartyManager::slotID(int slot) {
    switch (slot) {
#define PD_FIELD(Type, name)
#define PD_EQUIP_SLOT(S) \
    case S:              \
        return slot##S##ID;
#include "core/PlayerDataFields.def"
    }
    throw std::out_of_range("equipment slot " + std::to_string(slot));
}

int32_t& PartyManager::slotUpgrades(int slot) {
    switch (slot) {
#define PD_FIELD(Type, name)
#define PD_EQUIP_SLOT(S) \
    case S:              \
        return slot##S##upgrades;
#include "core/PlayerDataFields.def"
    }
    throw std::out_of_range("equipment slot " + std::to_string(slot));
}

// An item in the bag is the pair of bagID(k) and bagUpgrades(k); code that moves or clears one has
// to do the same with the other.
int32_t& PartyManager::bagID(int k) {
    switch (k) {
#define PD_FIELD(Type, name)
#define PD_BAG_SLOT(K) \
    case K:            \
        return bag##K##ID;
#include "core/PlayerDataFields.def"
    }
    throw std::out_of_range("bag slot " + std::to_string(k));
}

int32_t& PartyManager::bagUpgrades(int k) {
    switch (k) {
#define PD_FIELD(Type, name)
#define PD_BAG_SLOT(K) \
    case K:            \
        return bag##K##upgrades;
#include "core/PlayerDataFields.def"
    }
    throw std::out_of_range("bag slot " + std::to_string(k));
}

int32_t& PartyManager::shopItem(int k) {
    switch (k) {
#define PD_FIELD(Type, name)
#define PD_SHOP_ITEM(K) \
    case K:             \
        return shopItem##K;
#include "core/PlayerDataFields.def"
    }
    throw std::out_of_range("shop slot " + std::to_string(k));
}

// ---------------------------------------------------------------- hooks

void PartyManager::Awake() {
    // A second controller object (the title screen entered again) removes itself; its roster
    // manager must not take the place of the one that holds the player's roster.
    if (PartyManager* first = pm.get(); first && first != this) {
        // Start and Update test this flag and return at once, so the duplicate neither loads a
        // record nor counts time.
        duplicate_ = true;
        return;
    }
    pm = this;
    // The in-process cloud service (no cloud address set) takes only whole records, as cloudd does.
    CloudServiceOptions& cloud = world().services().cloudOptions;
    // A check that was already set is kept.
    if (!cloud.recordCheck) cloud.recordCheck = CloudRecordCheck();
}

void PartyManager::Start() {
    if (duplicate_) return;
    // The names first: the load ends by giving the free Knight, which needs a name.
    AddNames();
    Load();
    GameController* gc = GameController::gameController.get();
    // Has to come after Load, which brings in the stage count. The tenth cleared stage is the
    // first to pass the test, and auto battle is only switched on here, never off.
    if (gc && levelsCleared > 9) gc->allowAutoBattle = true;
    if (gc) {
        // A formation whose ids add up to 0 counts as none, just like an empty list. The sum is
        // taken in 64 bits so that large ids cannot overflow it.
        int64_t sum = 0;
        for (int32_t id : gc->formation5Man) sum += id;
        if (gc->formation5Man.empty() || sum == 0) {
            // Ids come first, because 0 means no id and the default formation should find heroes
            // that already have theirs.
            FixNoIDForCharacter();
            gc->SetDefaultFormation();
        }
    }
}

void PartyManager::Update() {
    if (duplicate_) return;
    // Seconds of play in real time: the game speed does not count and a pause holds it. Below
    // one second the scaled frame time counts as it is.
    World& w = world();
    float step;
    // Dividing by the time scale undoes the game speed: at scale 2 a frame time of 0.04 counts as
    // 0.02 seconds. A scale of 0 returns before the division.
    if (timePlayed < 1.0f)
        step = w.deltaTime();
    else if (w.timeScale != 0.0f)
        step = w.deltaTime() / w.timeScale;
    else
        return;
    // A compensated sum: plain float addition of one frame stops counting after some days.
    float y = step - timePlayedCompensation_;
    float sum = timePlayed + y;
    // Keeps what rounding added beyond y, to be taken off the next step. Near 1,000,000 floats lie
    // 0.0625 apart, so a step of 0.016 leaves the sum unchanged and gives -0.016 here; the next y
    // is 0.032, enough to move the sum up by 0.0625. The parentheses must stay, since
    // algebraically the expression is zero.
    timePlayedCompensation_ = (sum - timePlayed) - y;
    // The record takes a bounded time played; the count stops there.
    timePlayed = std::min(sum, record_range::kMaxTimePlayed);
}

// ---------------------------------------------------------------- names and new units

void PartyManager::AddNames() {
    // The names are appended, so a second call would put every name in twice.
    for (const char* n : {"Cloud", "Jax", "Cyrus", "Dante", "Duke", "Kain", "Edward", "Godfrey", "Alexander", "Arthur",
                          "Siegfried", "William", "Rowan", "Ulric", "Fendrel", "Benedict", "Gregory", "Cassius",
                          "Cedric"})
        maleNames.emplace_back(n);
    for (const char* n : {"Alys", "Helen", "Gloriana", "Catherine", "Hilda", "Isabel", "Rose", "Muriel", "Katarina",
                          "Belinda", "Demetra", "Maya", "Sonya", "Freya", "Nadia", "Mileena", "Jaina", "Maki"})
        femaleNames.emplace_back(n);
}

std::string PartyManager::ChooseRandomName(const std::string& className) {
    static constexpr std::array<std::string_view, 5> kMaleClasses = {"Knight", "Berserker", "Archer", "Monk",
                                                                     "Paladin"};
    // A class outside the list draws from the female names; that covers Priest, Mage, Frost Mage
    // and also Wolf.
    bool male = false;
    for (std::string_view c : kMaleClasses) male = male || c == className;
    const std::vector<std::string>& names = male ? maleNames : femaleNames;
    if (names.empty()) return "";
    // The index relies on Range leaving out its upper end: the 19 male names need 0 to 18. The
    // test above keeps an empty list from being indexed.
    return names[static_cast<size_t>(world().random().Range(0, static_cast<int32_t>(names.size())))];
}

bool PartyManager::NewUnit(const std::string& className) {
    // Takes the lowest free entry. With all ten taken the method returns false and has changed
    // nothing, neither the roster nor the id counter.
    for (int n = 1; n <= 10; ++n) {
        RosterEntry e = entry(n);
        if (!e.charClass.empty()) continue;
        // A new hero starts from the entry's defaults, whatever a free entry still held (the
        // upgrade counts that stay when a hero leaves, or a saved record's leftovers).
        e.name.clear();
        e.level = e.exp = 0;
        e.spell1Points = e.spell2Points = e.spell3Points = 0;
        e.spell1ID = e.spell2ID = 0;
        for (int s = e.firstSlot; s < e.firstSlot + 4; ++s) slotID(s) = slotUpgrades(s) = 0;
        // The size is tested first because EquippedStacksOf would otherwise add lists merely to
        // clear them.
        if (static_cast<size_t>(n) <= currentlyEquippedStacks.size()) EquippedStacksOf(n).clear();
        e.charClass = className;
        // The counter holds the next id to give: at 7 the new hero gets 7 and the counter moves on
        // to 8, so the following hero gets a different one.
        e.unitID = unitIDCount;
        // Entries from 3 on are named by the hero creation, which names every unnamed entry.
        if (n <= 2) e.name = ChooseRandomName(className);
        ++unitIDCount;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- hiring

void PartyManager::Hire(const std::string& className, int32_t price) {
    // Fetched again for every hire, so the wallet in use is the one MoneyManager::mm names at this
    // moment.
    wallet = MoneyManager::mm;
    MoneyManager* w = wallet.get();
    if (!w || !w->CanAfford(price)) return;
    // The price is taken only for a unit that found a free entry.
    if (!NewUnit(className)) return;
    // Cannot fail here: CanAfford passed above and NewUnit does not touch the gold.
    w->Spend(price);
    RefreshHeroes();
}

// The same path as Hire without the wallet. The result tells whether a free entry was found; the
// heroes are refreshed only then.
bool PartyManager::AddFreeUnit(const std::string& className) {
    if (!NewUnit(className)) return false;
    RefreshHeroes();
    return true;
}

void PartyManager::RefreshHeroes() {
    if (GameController* gc = GameController::gameController.get()) {
        // The menu characters are spawned in the main menu scene only, the ghosts in whichever
        // scene is active. Both calls go on to the PartyFlowHooks slots, and without a controller
        // nothing is refreshed.
        if (world().activeSceneIndex() == scenes::kMainMenu) gc->SpawnMenuCharacters();
        gc->SpawnGhosts();
    }
}

// The class text is stored in the entry and later compared by ChooseRandomName and GetPrefab, so
// its spelling matters, down to the space in "Frost Mage".
void PartyManager::AddTank() { Hire("Knight", knightPrice); }
void PartyManager::AddHealer() { Hire("Priest", priestPrice); }
void PartyManager::AddBerserker() { Hire("Berserker", berserkerPrice); }
void PartyManager::AddMage() { Hire("Mage", magePrice); }
void PartyManager::AddArcher() { Hire("Archer", archerPrice); }
void PartyManager::AddSupport() { Hire("Monk", monkPrice); }
void PartyManager::AddFrostMage() { Hire("Frost Mage", frostMagePrice); }
void PartyManager::AddPaladin() { Hire("Paladin", paladinPrice); }

// Costs nothing, and does nothing when the roster is full.
void PartyManager::AddPet() { AddFreeUnit("Wolf"); }

// ---------------------------------------------------------------- removed entries, templates

void PartyManager::RemoveEntryEquipment(int n) {
    // Closes the gap a removed hero leaves in the equipment: the slots and stack lists of the
    // later entries move down by one. The class, name and other hero fields are not touched here.
    if (n < 1 || n > 10) return;
    // Goes upwards so that each entry is read before it is overwritten. For n = 9, slots 37 to 40
    // are copied to 33 to 36, then entry 10 is set to zero.
    for (int k = n; k <= 10; ++k) {
        RosterEntry to = entry(k);
        for (int s = 0; s < 4; ++s) {
            const int from = to.firstSlot + 4 + s;
            // Entry 10 has no successor; its source would start at slot 41, for which slotID
            // throws, so the conditional must keep the call from being made.
            const bool last = k == 10;
            slotID(to.firstSlot + s) = last ? 0 : slotID(from);
            slotUpgrades(to.firstSlot + s) = last ? 0 : slotUpgrades(from);
        }
    }
    const size_t at = static_cast<size_t>(n - 1);
    // Erasing shifts the later lists down in step with the slots. The list may be shorter than the
    // roster, and then there is nothing to remove.
    if (at < currentlyEquippedStacks.size())
        currentlyEquippedStacks.erase(currentlyEquippedStacks.begin() + static_cast<std::ptrdiff_t>(at));
}

Prefab PartyManager::GetPrefab(const std::string& className) const {
    // The class table is asked first; Wolf is handled apart because its template comes from pets.
    // An unknown class, or a wolf with no pets set up, gives an empty Prefab.
    if (const heroclass::Row* row = heroclass::ByName(className)) {
        GameController* gc = GameController::gameController.get();
        return heroclass::TemplateOf(*row, *this, gc && gc->useMageSkin1);
    }
    if (className == "Wolf") return pets.empty() ? Prefab() : pets.front();
    return {};
}

// ---------------------------------------------------------------- full roster, IDs

bool PartyManager::PartyIsFull() const { return !char10class.empty(); }

void PartyManager::FixNoIDForCharacter() {
    for (int n = 1; n <= 10; ++n) {
        RosterEntry e = entry(n);
        // Only occupied entries without an id are changed, so calling this again does no harm.
        // With the counter at 5 and entries 2 and 4 lacking ids, they get 5 and 6 and the counter
        // ends at 7.
        if (!e.charClass.empty() && e.unitID == 0) {
            e.unitID = unitIDCount;
            ++unitIDCount;
        }
    }
}

// ---------------------------------------------------------------- cleared stages

void PartyManager::LevelCleared(int32_t level) {
    // Only the campaign's stages count; the record holds no clear beyond its last.
    if (level > record_range::kMaxStagesCleared) {
        world().services().Log("Stage " + std::to_string(level) + " is no campaign stage; no clear is recorded");
        return;
    }
    GameController* gc = GameController::gameController.get();
    // Hard mode keeps its own count and sends no analytics event; returning here leaves the normal
    // progress alone.
    if (gc && gc->hardMode) {
        if (level > hardLevelsCleared) hardLevelsCleared = level;
        return;
    }
    // The count is the highest stage cleared, not a tally: with 10 stored, clearing stage 3 again
    // changes nothing and sends no event, while clearing 12 sets it to 12.
    if (level > levelsCleared) {
        world().services().AnalyticsEvent("Level Cleared", nlohmann::json{{"Level", level}});
        levelsCleared = level;
    }
}

void PartyManager::ArenaLevelCleared(int32_t level) {
    // Follows the same highest-stage rule as the campaign, but hard mode makes no difference here.
    if (level > arenaLevelsCleared) {
        arenaLevelsCleared = level;
        world().services().AnalyticsEvent("Arena Cleared", nlohmann::json{{"Level", level}});
    }
}

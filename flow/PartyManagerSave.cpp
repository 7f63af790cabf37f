// Saving and loading the player record: the local file, the cloud copy and the choice between
// them. The record's fields and both carriages are in core/PlayerData.*.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerRecordChecks.hpp"
#include "core/SceneIndex.hpp"
#include "flow/RosterFlow.hpp"
#include "frontend/DatabaseHandler.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "items/ShopItemsPanel.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

namespace fs = std::filesystem;

namespace {
// Far above the largest record the writer can produce; a bigger file is not a record.
constexpr std::uintmax_t kMaxRecordFileBytes = 32u * 1024u * 1024u;
// Where a saved file that is not saved over goes: playerInfo.dat.broken (.1, .2, ...) for
// one that cannot be read, playerInfo.dat.notloaded for a record that was not applied.
const std::string kUnreadableSuffix = ".broken";
const std::string kNotLoadedSuffix = ".notloaded";

// Calls visit(rosterField, recordField) for every roster, equipment-slot, bag and shop field,
// from the one field table, so that the save and the load copy exactly the same fields.
template <class Visit>
void VisitRosterFields(PartyManager& pm, PlayerData& record, Visit&& visit) {
#define PB_VISIT_FIELD(Type, name) visit(pm.name, record.name);
#define PD_FIELD(Type, name)
#define PD_EQUIP_SLOT(S) PB_VISIT_FIELD(int32_t, slot##S##ID) PB_VISIT_FIELD(int32_t, slot##S##upgrades)
#define PD_HERO_BLOCK(N, S1, S2, S3, S4) \
    PB_ROSTER_CHAR_FIELDS(N, PB_VISIT_FIELD) PD_EQUIP_SLOT(S1) PD_EQUIP_SLOT(S2) PD_EQUIP_SLOT(S3) PD_EQUIP_SLOT(S4)
#define PD_BAG_SLOT(K) PB_VISIT_FIELD(int32_t, bag##K##ID) PB_VISIT_FIELD(int32_t, bag##K##upgrades)
#define PD_SHOP_ITEM(K) PB_VISIT_FIELD(int32_t, shopItem##K)
#include "core/PlayerDataFields.def"
#undef PB_VISIT_FIELD
}

// Calls visit(managerField, recordField) for every progress and setting field the manager keeps
// under the record's own name, so that the save and the load copy the same list.
template <class Visit>
void VisitProgressFields(PartyManager& pm, PlayerData& record, Visit&& visit) {
    visit(pm.levelsCleared, record.levelsCleared);
    visit(pm.arenaLevelsCleared, record.arenaLevelsCleared);
    visit(pm.hardLevelsCleared, record.hardLevelsCleared);
    visit(pm.hardModeUnlocked, record.hardModeUnlocked);
    visit(pm.ultPoints, record.ultPoints);
    visit(pm.shopSlots, record.shopSlots);
    visit(pm.masterVolume, record.masterVolume);
    visit(pm.useShadows, record.useShadows);
    visit(pm.timePlayed, record.timePlayed);
    visit(pm.enemiesDowned, record.enemiesDowned);
    visit(pm.shopTimeStamp, record.shopTimeStamp);
    visit(pm.archersUnlocked, record.archersUnlocked);
    visit(pm.monksUnlocked, record.monksUnlocked);
    visit(pm.paladinsUnlocked, record.paladinsUnlocked);
    visit(pm.frostMagesUnlocked, record.frostMagesUnlocked);
    visit(pm.achievementsEarned, record.achievementsEarned);
    visit(pm.achievementsCollected, record.achievementsCollected);
    visit(pm.tutorialSwordsGiven, record.tutorialSwordsGiven);
    visit(pm.unitIDCount, record.unitIDCount);
    visit(pm.sortingMode, record.sortingMode);
}

// Calls visit(recordField, position) for the fifty best-time fields: world W stage S is
// position 10 * (W - 1) + S, challenge stage S is position 40 + S.
template <class Visit>
void VisitStageRecords(PlayerData& record, Visit&& visit) {
#define PD_FIELD(Type, name)
#define PD_STAGE_RECORD(W, S) visit(record.world##W##Stage##S##Record, 10 * ((W) - 1) + (S));
#define PD_CHALLENGE_RECORD(S) visit(record.challengeStage##S##Record, 40 + (S));
#include "core/PlayerDataFields.def"
}

// Calls visit(recordField, formation, unit) for the fifteen formation fields.
template <class Visit>
void VisitFormations(PlayerData& record, Visit&& visit) {
#define PD_FIELD(Type, name)
#define PD_FORMATION_UNIT(F, U) visit(record.formation##F##unit##U##ID, F, U);
#include "core/PlayerDataFields.def"
}

struct SameType {
    template <class A, class B>
    static constexpr void Check() {
        static_assert(std::is_same_v<A, B>, "a roster field and its record field differ in type");
    }
};
}  // namespace

namespace flow {

using KeepAside = PartyManager::KeepAside;

// ---------------------------------------------------------------- save

PlayerData BuildRecord(PartyManager& pm) {
    GameController* gc = GameController::gameController.get();
    MoneyManager* money = MoneyManager::mm.get();
    TutorialManager* tm = TutorialManager::tm.get();
    StoryManager* sm = StoryManager::sm.get();

    PlayerData d;
    for (const auto& list : pm.bagStacks) d.bStacks.push_back(ListWrapper{list});
    for (const auto& list : pm.currentlyEquippedStacks) d.equippedStacks.push_back(ListWrapper{list});
    for (int32_t id : pm.waitingLoot) d.waitingLoot.push_back(ListWrapper{{id}});

    // A manager that is missing here (a test world, a scene without it) writes what the last
    // applied record held, never a reset value.
    d.email = pm.email;
    d.gold = money ? money->currentGold : pm.carried_.gold;
    d.rubies = money ? money->currentRubies : pm.carried_.rubies;
    d.tutorialStage = tm ? tm->tutorialStage : pm.carried_.tutorialStage;
    d.upgradeTutorialStage = tm ? tm->upgradeTutorialStage : pm.carried_.upgradeTutorialStage;
    d.storyScene = sm ? sm->currentScene : pm.carried_.storyScene;
    d.hasExpandedShop = ShopItemsPanel::expanded;
    d.spellQueueing = gc ? gc->enableSpellQueueing : pm.carried_.spellQueueing;
    d.spellDescriptionHints = gc ? gc->enableDescriptions : pm.carried_.spellDescriptionHints;
    // hidePassword, rememberPassword and password stay at false / empty: never saved.

    if (gc) {
        VisitFormations(d, [&](int32_t& field, int formation, int unit) {
            const size_t i = static_cast<size_t>(unit - 1);
            if (formation == 1) {
                field = i < gc->formation5Man.size() ? gc->formation5Man[i] : 0;
            } else {
                // The ten-hero formation is saved only when it holds more than five entries.
                const auto& f10 = gc->formation10Man;
                field = f10.size() > 5 && i < f10.size() ? f10[i] : 0;
            }
        });
    } else {
#define PD_FIELD(Type, name)
#define PD_FORMATION_UNIT(F, U) d.formation##F##unit##U##ID = pm.carried_.formation##F##unit##U##ID;
#include "core/PlayerDataFields.def"
    }

    auto save = [](auto& kept, auto& record) {
        SameType::Check<std::remove_cvref_t<decltype(kept)>, std::remove_cvref_t<decltype(record)>>();
        record = kept;
    };
    VisitProgressFields(pm, d, save);
    VisitRosterFields(pm, d, save);

    VisitStageRecords(d, [&](int32_t& field, int position) {
        const size_t p = static_cast<size_t>(position);
        field = p < pm.records.size() ? pm.records[p] : 0;
    });
    return d;
}

void TellPlayer(PartyManager& pm, const std::string& message) {
    if (GameController* gc = GameController::gameController.get())
        gc->CreateSimpleMessage(message);
    else
        pm.world().services().Log("Message not shown (no game controller): " + message);
}

bool KeepFileAside(PartyManager& pm, const fs::path& file) {
    if (pm.keepAside_ == KeepAside::Nothing) return true;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        pm.keepAside_ = KeepAside::Nothing;
        return true;
    }
    const bool unreadable = pm.keepAside_ == KeepAside::Unreadable;
    std::string error;
    const fs::path aside = MoveAside(file, unreadable ? kUnreadableSuffix : kNotLoadedSuffix, &error);
    if (aside.empty()) {
        pm.world().services().Log("The player record " + file.string() + " could not be kept aside (" + error +
                                  "); it is not saved over");
        return false;
    }
    pm.world().services().Log(std::string(unreadable ? "The unreadable" : "The player record that was not loaded") +
                              " was kept as " + aside.string());
    // The unreadable file was told at its load; a record that was not applied is told now,
    // the first moment it leaves its place.
    if (!unreadable) {
        TellPlayer(pm, "Progress saved on this device was not loaded (" + pm.notLoadedReason_ + "). It was kept as " +
                       aside.filename().string() + ".");
    }
    pm.keepAside_ = KeepAside::Nothing;
    return true;
}

void Save(PartyManager& pm) {
    Services& services = pm.world().services();
    GameController* gc = GameController::gameController.get();
    if (gc && gc->formation5Man.empty()) gc->SetDefaultFormation();

    const fs::path file = pm.LocalSavePath();
    if (file.empty()) {
        services.Log("No data folder: the player record was not saved");
        return;
    }
    if (pm.erased_) {
        // Between the erase and the end of the program the roster in memory is the erased one.
        services.Log("The saved data was erased; the player record is not saved again");
        return;
    }
    std::error_code ec;
    if (!pm.loadAttempted_ && fs::exists(file, ec)) {
        // The file on disk has not been read in this run: writing now would replace the
        // player's progress with whatever the roster holds before its load.
        services.Log("The player record is not saved before it has been loaded");
        return;
    }
    if (!KeepFileAside(pm, file)) return SaveFailed(pm, "the saved file could not be kept aside");

    const PlayerData data = BuildRecord(pm);
    std::string bytes;
    try {
        const std::vector<uint8_t> raw = PlayerDataToBytes(data);
        bytes.assign(raw.begin(), raw.end());
    } catch (const PlayerRecordError& e) {
        return SaveFailed(pm, e.what());
    }
    std::string error;
    if (!WriteFileAtomically(file, bytes, &error, false, services.durableWrites)) {
        // Nothing goes to the cloud when the local file could not be written.
        return SaveFailed(pm, error);
    }
    pm.saveFailureTold_ = false;
    if (!error.empty()) {
        // The new file is in place; only the flush that makes it survive a power cut failed.
        services.Log("The player record was saved; " + error);
        if (!pm.flushWarningTold_) {
            pm.flushWarningTold_ = true;
            TellPlayer(pm, "Your progress was saved, but the device could not confirm that it is on the disk (" + error +
                           ").");
        }
    }

    if (gc && gc->offlineMode) {
        services.Log("Saved locally");
        return;
    }
    if (!DatabaseHandler::session->signedIn()) return;
    services.Log("Attempting to push to server...");
    DatabaseHandler* dbh = DatabaseHandler::dbh.get();
    if (!dbh) {
        services.Log("The cloud client has not started; the record was saved locally only");
        return;
    }
    // The client logs "Saved to server" once the service has stored it.
    dbh->AddNewPlayerData(data);
}

void SaveFailed(PartyManager& pm, const std::string& why) {
    pm.world().services().Log("The player record cannot be saved: " + why);
    // Told once until a save succeeds again: every battle and menu saves, and one notice is
    // enough to know that progress is not kept.
    if (pm.saveFailureTold_) return;
    pm.saveFailureTold_ = true;
    TellPlayer(pm, "Your progress could not be saved (" + why + ").");
}

// ---------------------------------------------------------------- load

std::optional<PlayerData> ReadLocalFile(PartyManager& pm) {
    Services& services = pm.world().services();
    const fs::path file = pm.LocalSavePath();
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return std::nullopt;
    auto unreadable = [&](const std::string& why) -> std::optional<PlayerData> {
        // Reported and left alone: a later save first moves it aside (see Save), under the
        // name the player is told now.
        services.Log("The saved player record " + file.string() + " cannot be read (" + why + "); it is kept");
        pm.keepAside_ = KeepAside::Unreadable;
        if (!pm.unreadableTold_) {
            pm.unreadableTold_ = true;
            const fs::path aside = FreeAsideName(file, kUnreadableSuffix);
            TellPlayer(pm, "Your saved progress could not be read, so the game starts without it. The file is kept as " +
                           aside.filename().string() + ".");
        }
        return std::nullopt;
    };
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return unreadable("its size is unknown");
    if (size > kMaxRecordFileBytes) return unreadable("it is too large to be a player record");
    std::ifstream in(file, std::ios::binary);
    if (!in) return unreadable("it cannot be opened");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return unreadable("reading failed");
    try {
        PlayerData data = PlayerDataFromBytes(bytes);
        if (pm.keepAside_ == KeepAside::Unreadable) pm.keepAside_ = KeepAside::Nothing;
        return data;
    } catch (const PlayerRecordError& e) {
        return unreadable(e.what());
    }
}

void LoadSignInValues(PartyManager& pm) {
    Services& services = pm.world().services();
    PreferenceStore& prefs = services.preferences();
    CredentialStore& credentials = services.credentials();
    pm.rememberPassword = prefs.GetInt("rememberPassword") == 1;
    // A fresh installation masks the password.
    pm.hidePassword = !prefs.HasKey("hidePassword") || prefs.GetInt("hidePassword") == 1;
    // Earlier versions kept the remembered password in clear in the preferences: it moves to
    // the credential store (when it is still to be remembered) and leaves the preferences.
    if (prefs.HasKey("password")) {
        const std::string legacy = prefs.GetString("password");
        if (pm.rememberPassword && !credentials.Get("password") && !legacy.empty()) credentials.Set("password", legacy);
        prefs.DeleteKey("password");
        services.Log("The remembered password was moved out of the preferences");
    }
    if (pm.rememberPassword) {
        pm.password = credentials.Get("password").value_or("");
    } else {
        pm.password.clear();
        if (credentials.Get("password")) credentials.Remove("password");
    }
}

void Load(PartyManager& pm) {
    pm.loadAttempted_ = true;
    Services& services = pm.world().services();
    LoadSignInValues(pm);

    GameController* gc = GameController::gameController.get();
    const bool offline = gc && gc->offlineMode;
    DatabaseHandler* dbh = DatabaseHandler::dbh.get();
    if (!offline && dbh && DatabaseHandler::session->signedIn()) {
        services.Log("Loading the signed-in account's record from server...");
        Ref<PartyManager> self(&pm);
        dbh->ReadRecord([self](const CloudRecordRead& result) {
            // The roster manager lives for the whole run; a world torn down drops the answer.
            PartyManager* p = self.get();
            return p ? CloudReadCompleted(*p, result) : false;
        });
    }

    if (std::optional<PlayerData> local = ReadLocalFile(pm)) {
        pm.notLoaded_.reset();
        if (offline || local->email == pm.email || pm.world().activeSceneIndex() == scenes::kLoading) {
            if (!ApplyRecord(pm, *local, "saved")) KeepNotLoaded(pm, *local, "it holds values the game cannot use", false);
        } else {
            // Another player's record, or one saved before this player signed in: kept for a
            // later load or the offline choice, and never saved over.
            KeepNotLoaded(pm, *local, "it belongs to another account", true);
        }
    }
    GiveFreeKnight(pm);
}

void KeepNotLoaded(PartyManager& pm, const PlayerData& record, const std::string& reason, bool applicableOffline) {
    if (applicableOffline) pm.notLoaded_ = record;
    pm.notLoadedReason_ = reason;
    if (pm.keepAside_ == KeepAside::Nothing) pm.keepAside_ = KeepAside::NotLoaded;
}

bool ApplyRecord(PartyManager& pm, const PlayerData& record, const std::string& source) {
    const std::vector<std::string> problems = CheckPlayerRecord(record);
    if (!problems.empty()) {
        Services& services = pm.world().services();
        for (const std::string& problem : problems)
            services.Log("The " + source + " player record is not applied: " + problem);
        return false;
    }
    PullData(pm, record);
    // The file on disk now holds what the roster holds; saving over it loses nothing.
    if (source == "saved" && pm.keepAside_ == KeepAside::NotLoaded) pm.keepAside_ = KeepAside::Nothing;
    pm.notLoaded_.reset();
    return true;
}

void OfflineModeChosen(PartyManager& pm) {
    // The start-up load skipped the local record because nobody had signed in; playing
    // offline means this device's record is the player's.
    if (!pm.notLoaded_) return;
    const PlayerData record = *pm.notLoaded_;
    if (ApplyRecord(pm, record, "saved")) GiveFreeKnight(pm);
}

bool CloudReadCompleted(PartyManager& pm, const CloudRecordRead& result) {
    Services& services = pm.world().services();
    auto failed = [&](const std::string& why) {
        services.Log("Loading from server failed: " + why);
        if (GameController* gc = GameController::gameController.get()) gc->CreateSimpleMessage("error loading from server");
        return false;
    };
    if (!result.ok) return failed(result.error);
    if (!result.found) return false;
    DatabaseHandler* dbh = DatabaseHandler::dbh.get();
    // The cloud copy passes the checks of a local record, and it must be a whole record: one
    // without the roster, the wallet or the stages cleared would put defaults over the
    // player's progress. A refused one is kept aside, before any other choice.
    if (const std::vector<std::string> problems = CheckCloudRecordText(result.text); !problems.empty()) {
        for (const std::string& problem : problems) services.Log("The cloud player record is not applied: " + problem);
        const fs::path kept = dbh ? dbh->KeepAside(result.text) : fs::path();
        TellPlayer(pm, "The progress saved online could not be used (" + problems.front() + "), so this device's progress" +
                       " stays." + (kept.empty() ? std::string() : " It was kept as " + kept.filename().string() + "."));
        return false;
    }
    PlayerData record;
    try {
        record = PlayerDataFromJsonText(result.text);
    } catch (const PlayerRecordError& e) {
        if (dbh) dbh->KeepAside(result.text);
        return failed(e.what());
    }
    // The record with more play in it wins: a cloud copy that fell behind this device's
    // progress (a write that failed, play without a connection) is kept aside, not applied.
    if (!(record.timePlayed >= pm.timePlayed)) {
        services.Log("The cloud record has less time played than this one; it is not applied");
        if (dbh) dbh->KeepAside(result.text);
        return false;
    }
    if (!ApplyRecord(pm, record, "cloud")) {
        if (dbh) dbh->KeepAside(result.text);
        return failed("the cloud record holds values the game cannot use");
    }
    return true;
}

void PullData(PartyManager& pm, const PlayerData& record) {
    GameController* gc = GameController::gameController.get();
    PlayerData d = record;

    pm.bagStacks.clear();
    for (const ListWrapper& w : d.bStacks) pm.bagStacks.push_back(w.stacks);
    pm.currentlyEquippedStacks.clear();
    for (const ListWrapper& w : d.equippedStacks) pm.currentlyEquippedStacks.push_back(w.stacks);
    pm.waitingLoot.clear();
    for (const ListWrapper& w : d.waitingLoot)
        if (w.stacks.size() == 1 && w.stacks[0] != 0) pm.waitingLoot.push_back(w.stacks[0]);

    VisitProgressFields(pm, d, [](auto& kept, auto& field) { kept = field; });

    if (MoneyManager* money = MoneyManager::mm.get()) {
        money->currentGold = d.gold;
        money->currentRubies = d.rubies;
        money->UpdateMoneyText();
    }

    if (gc && pm.levelsCleared > 9) gc->allowAutoBattle = true;

    if (TutorialManager* tm = TutorialManager::tm.get()) {
        tm->tutorialStage = d.tutorialStage;
        tm->upgradeTutorialStage = d.upgradeTutorialStage;
        tm->RecordLoaded();
    }
    if (StoryManager* sm = StoryManager::sm.get()) sm->currentScene = d.storyScene;

    ShopItemsPanel::expanded = d.hasExpandedShop;
    pm.timePlayedCompensation_ = 0;
    // The achievements are this player's: the table follows the record just applied.
    if (AchievementManager* am = AchievementManager::am.get()) am->LoadAchievements();
    if (gc) {
        gc->enableSpellQueueing = d.spellQueueing;
        gc->enableDescriptions = d.spellDescriptionHints;
    }

    if (gc) {
        gc->formation5Man.clear();
        gc->formation10Man.clear();
        // Zeros included: the ten-hero formation always holds ten entries afterwards.
        VisitFormations(d, [&](int32_t& field, int formation, int) {
            (formation == 1 ? gc->formation5Man : gc->formation10Man).push_back(field);
        });
    }

    VisitRosterFields(pm, d, [](auto& roster, auto& field) { roster = field; });

    // Positions 1..50 take the record's times; the list keeps its length, however many
    // records are applied in one run.
    if (pm.records.size() < 51) pm.records.resize(51, 0);  // position 0 belongs to no stage
    VisitStageRecords(d, [&](int32_t& field, int position) { pm.records[static_cast<size_t>(position)] = field; });

    AudioListener::volume = pm.masterVolume;
    // The record's e-mail, password switches and unspent points are never applied.
    pm.carried_ = d;
    pm.world().services().Log("Loaded");
}

// ---------------------------------------------------------------- erase

void EraseGameData(PartyManager& pm) {
    Services& services = pm.world().services();
    // The sign-in switches and the remembered password go whether or not a save exists.
    services.preferences().DeleteAll();
    services.credentials().Clear();
    pm.password.clear();
    pm.rememberPassword = false;
    const fs::path file = pm.LocalSavePath();
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) {
        services.Log("The file doesnt exist");
        return;
    }
    fs::remove(file, ec);
    if (ec) services.Log("The player record could not be deleted: " + ec.message());
    pm.keepAside_ = KeepAside::Nothing;
    pm.erased_ = true;
    Application::Quit();
}

}  // namespace flow

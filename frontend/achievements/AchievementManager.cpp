/*
 * Keeps the achievement table and turns earned titles into saved flags, marked rows and banners.
 * Awake claims the world's shared pointer, builds the table from content and then reads the flags,
 * an order that matters because loading walks the finished table. Earning a title checks its
 * prerequisites, writes its flags through to the party manager's record fields, and starts a
 * routine that queues the banner behind earlier ones. The achievements screen hands over its root
 * and its indicator, and the rows made for it read their look from the table.
 */
#include "frontend/achievements/AchievementManager.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "battle/BattleManager.hpp"
#include "core/EarnedTitles.hpp"
#include "core/PartyManager.hpp"
#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/ContentTable.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/RowKeys.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"

WorldLocal<Ref<AchievementManager>> AchievementManager::am;

PB_STATIC_RESET([] { AchievementManager::am.reset(); });

namespace {
// The titles the battle and the units earn come to the world's list.
[[maybe_unused]] const bool kEarnerSet = earned_titles::SetEarner([](World& w, const std::string& title) {
    // The pointer to the manager is kept per world, so the earner's world is made current before
    // the pointer is read. In a world without a manager the title is dropped.
    World::Scope scope(w);
    if (AchievementManager* list = AchievementManager::am.get()) list->EarnAchievement(title);
});
}  // namespace

REGISTER_COMPONENT(AchievementManager) {
    using A = AchievementManager;
    t.Field("fadeTime", &A::fadeTime)
        .Doc("Seconds each fade of an earning banner takes.")
        .Field("achievementPrefab", &A::achievementPrefab)
        .Doc("The template of a row on the achievements screen.")
        .Field("visualAchievement", &A::visualAchievement)
        .Doc("The template of the banner shown on a first earning.")
        .Field("checkmarkImg", &A::checkmarkImg)
        .Doc("The picture shown in place of a reward once it is collected.")
        .Field("completedSprite", &A::completedSprite)
        .Doc("The picture a completed row shows in its first image.")
        .Field("rewardImages", &A::rewardImages)
        .Doc("The pictures of the unlock rewards, in unlock order: archers, monks, XP talisman.")
        .Field("recordBits", &A::recordBits)
        .Doc("The achievement titles in the order of the player record's bits; append only, never reorder.")
        .Field("newSpellLearnedCanvas", &A::newSpellLearnedCanvas)
        .Doc("The canvas that holds the earning, reward and new-spell banners.")
        .Method("EarnAchievement", &A::EarnAchievement);
}

// One achievement as the Achievements template writes it:
//   {"category": "Challenges", "title": "Alpha Wolf", "description": "...", "unlock": "Archers"}
// with "gold" (100 or more) or "unlock" ("Archers", "Monks" or "XPTalisman") as its reward, and
// "prerequisites", the titles earned before it, when it has any.
struct AchievementEntry {
    std::string category;
    std::string title;
    std::string description;
    // 0 here means no gold was written. The unlock below needs -1 for the same purpose, because 0
    // is already Archers.
    int32_t gold = 0;
    int32_t unlock = -1;
    std::vector<std::string> prerequisites;
};

namespace {

// The readers are built on the first call and shared by every later one, so they must hold no
// state of a single row.
const rowkeys::Readers<AchievementEntry>& EntryReaders() {
    using R = AchievementEntry;
    using rowkeys::Key;
    static const rowkeys::Readers<AchievementEntry> keys = {
        {"category",
         [](const nlohmann::json& j, R& row, LoadContext& ctx) {
             // The category is checked strictly because it also serves as the name of the list
             // object the row is placed under; a misspelt one would find no list.
             fields::Read(j, row.category, ctx);
             if (row.category != "General" && row.category != "Challenges" && row.category != "Collection")
                 throw FieldError("expected General, Challenges or Collection, got " + j.dump());
         }},
        {"title", Key(&R::title)},
        {"description", Key(&R::description)},
        {"gold", Key(&R::gold, {100, 1000000})},
        {"unlock",
         [](const nlohmann::json& j, R& row, LoadContext&) {
             static const std::pair<const char*, AchievementManager::Unlock> kUnlocks[] = {
                 {"Archers", AchievementManager::kArchers},
                 {"Monks", AchievementManager::kMonks},
                 {"XPTalisman", AchievementManager::kXPTalisman},
             };
             // The type is tested before get, which throws the JSON library's own error for
             // anything but a string. A value such as 3 therefore falls through to the message
             // below, just as an unknown name does.
             for (const auto& [name, unlock] : kUnlocks)
                 if (j.is_string() && j.get<std::string>() == name) {
                     row.unlock = unlock;
                     return;
                 }
             throw FieldError("expected Archers, Monks or XPTalisman, got " + j.dump());
         }},
        {"prerequisites", Key(&R::prerequisites)},
    };
    return keys;
}

}  // namespace

void ReadField(const nlohmann::json& j, AchievementEntry& out, LoadContext& ctx) {
    // Reading goes into a local row, so a thrown error leaves the caller's entry as it was.
    AchievementEntry row;
    rowkeys::ReadKeys(j, row, ctx, EntryReaders());
    if (row.title.empty()) throw FieldError("title: missing");
    if (row.category.empty()) throw FieldError("category: missing");
    // Both sides agree when no reward or two are given, and both cases are refused. With neither,
    // gold 0 and unlock -1 give false == false; with gold 200 and Archers, true == true.
    if ((row.gold > 0) == (row.unlock >= 0)) throw FieldError("expected one reward: gold or unlock");
    out = std::move(row);
}

// The template that holds the table.
class AchievementList : public Component {
public:
    std::vector<AchievementEntry> achievements;
};

REGISTER_COMPONENT(AchievementList) {
    t.Field("achievements", &AchievementList::achievements)
        .NonEmpty()
        .Doc("Every achievement in the order of the achievements screen's lists: its list, title, description, "
             "reward and the titles earned before it. The record's bits are keyed by title (recordBits).");
}

namespace {
// The table of a content; nullopt when it holds none.
std::optional<std::vector<AchievementEntry>> AchievementsIn(const Content& content) {
    return contenttable::Read<std::vector<AchievementEntry>>(content, "Achievements", "AchievementList",
                                                             "achievements");
}

// The row and banner children.
enum RowChild : size_t { kBadge = 0, kTitle = 1, kDescription = 2, kRewardImage = 3, kRewardText = 4 };
// The tint of a completed row, (255, 232, 120).
constexpr Color kCompletedTint{1.0f, 232.0f / 255.0f, 120.0f / 255.0f, 1.0f};
// Where the checkmark sits once the reward is taken: in the reward text's place.
constexpr float kCheckmarkX = 130.0f;

// A null row, a missing child and a missing component all come out as null, so callers test the
// result once and skip that part of the row.
template <class T>
T* ChildComponent(GameObject* row, size_t child) {
    GameObject* c = row ? row->GetChild(child) : nullptr;
    return c ? c->GetComponent<T>() : nullptr;
}
}  // namespace

void AchievementManager::Awake() {
    // A second controller object (the title screen entered again) keeps out of the way; the
    // first manager goes on with its table.
    if (AchievementManager* first = am.get(); first && first != this) return;
    am = this;
    BuildTable();
    LoadAchievements();
}

// Rebuilding drops the flags and row references along with the old entries, and leaves pointers
// from Find dangling. The flags have to be loaded again afterwards.
void AchievementManager::BuildTable() {
    // The order of the lists on the achievements screen; the record's bits follow recordBits.
    achievements.clear();
    const World* w = World::CurrentOrNull();
    std::optional<std::vector<AchievementEntry>> rows;
    if (w && w->hasContent()) rows = AchievementsIn(w->content());
    // The built-in content is read only when the world has no content or its content has no such
    // table.
    if (!rows) rows = AchievementsIn(*Content::LoadDirectory(BuiltInContentDir(), false));
    // With no table in either place the loop runs over an empty vector and the achievement list
    // stays empty.
    for (const AchievementEntry& row : rows.value_or(std::vector<AchievementEntry>{})) {
        Achievement a;
        a.category = row.category;
        a.name = row.title;
        a.description = row.description;
        // Both kinds of reward share one number, told apart by IsUnlock at 100. Monks is stored as
        // 1 and counts as an unlock, while 250 gold is stored as 250; the reader's minimum of 100
        // for gold keeps the two ranges apart.
        a.gold = row.unlock >= 0 ? row.unlock : row.gold;
        for (const std::string& required : row.prerequisites) {
            // Find sees only the entries added so far, so a prerequisite must stand earlier in the
            // table to get its follow-on link. Each entry holds one follow-on: a later row naming
            // the same prerequisite replaces the link. The pointer is used at once because
            // push_back below may move the entries.
            if (Achievement* before = Find(required)) before->child = row.title;
            a.prerequisites.push_back(required);
        }
        achievements.push_back(std::move(a));
    }
}

Achievement* AchievementManager::Find(const std::string& title) {
    // The search lives in the const overload. Casting the const away is allowed because this
    // overload is called on a non-const manager, which owns the entries.
    return const_cast<Achievement*>(std::as_const(*this).Find(title));
}

// The pointer leads into the achievements vector and holds only until that vector is changed.
const Achievement* AchievementManager::Find(const std::string& title) const {
    for (const Achievement& a : achievements)
        if (a.name == title) return &a;
    world().services().Log("Unknown achievement \"" + title + "\"");
    return nullptr;
}

// An unknown title is logged by Find and counts as not earned, so a misspelt prerequisite keeps
// its achievement from being earned.
bool AchievementManager::IsEarned(const std::string& title) const {
    const Achievement* a = Find(title);
    return a && a->completed;
}

bool AchievementManager::IsCollected(const std::string& title) const {
    const Achievement* a = Find(title);
    return a && a->rewardCollected;
}

// The third title in recordBits has index 2 and gets the value 4. Indexes 0 to 30 are usable; 31
// would reach the sign bit of the 32-bit field. A result of 0 makes the masks in loading and
// saving do nothing, so such a title keeps its flags in the table only.
int32_t AchievementManager::Bit(const Achievement& a) const {
    auto at = std::find(recordBits.begin(), recordBits.end(), a.name);
    const auto index = at - recordBits.begin();
    if (at == recordBits.end() || index >= 31) return 0;
    return int32_t{1} << index;
}

void AchievementManager::LoadAchievements() {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;  // no player record: the table keeps what this run earned
    const PreferenceStore& prefs = world().services().preferences();
    for (Achievement& a : achievements) {
        // The message is held back when recordBits is empty, since it would then appear for every
        // title.
        if (!Bit(a) && !recordBits.empty()) world().services().Log("Achievement \"" + a.name + "\" has no bit in the player record");
        // Recorded flags are tested by mask: a record value of 5 has bits 0 and 2 set, so the
        // first and third titles are earned. A title without a bit reads as not earned here.
        bool completed = (pm->achievementsEarned & Bit(a)) != 0;
        bool collected = (pm->achievementsCollected & Bit(a)) != 0;
        // Flags an older installation kept per title in the preference store: never lost.
        const bool keptEarned = prefs.HasKey(a.name) && prefs.GetInt(a.name) == 1;
        const bool keptCollected = prefs.HasKey(a.name + "Collected") && prefs.GetInt(a.name + "Collected") == 1;
        // The record is touched only when the preference store knows of a flag the record lacks.
        if ((keptEarned && !completed) || (keptCollected && !collected)) {
            // A collected reward implies an earned achievement, so a kept collected flag sets
            // both.
            completed = completed || keptEarned || keptCollected;
            collected = collected || keptCollected;
            // This changes the record fields in memory; Save is not called here.
            SaveAchievement(a, completed, collected);
        }
        a.completed = completed;
        a.rewardCollected = collected;
        if (GameObject* row = a.achievementRef.get()) {
            if (a.completed) MarkCompleted(row);
            if (a.rewardCollected) MarkCollected(row);
        }
    }
    CheckForUnCollected();
}

// Writes both flags at once, so a caller must pass the one it means to keep as well. With earned
// bits 5 and this title's bit 2, true gives 7 and false gives 5; the other titles' bits stay.
// Without a party manager the table alone holds the flags. Storing the record is left to the
// caller.
void AchievementManager::SaveAchievement(Achievement& a, bool completed, bool collected) {
    a.completed = completed;
    a.rewardCollected = collected;
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;
    const int32_t bit = Bit(a);
    pm->achievementsEarned = completed ? pm->achievementsEarned | bit : pm->achievementsEarned & ~bit;
    pm->achievementsCollected = collected ? pm->achievementsCollected | bit : pm->achievementsCollected & ~bit;
}

void AchievementManager::ForgetAll() {
    // Only bits of titles in the table are cleared; a bit whose title the table lacks stays as it
    // is.
    for (Achievement& a : achievements) SaveAchievement(a, false, false);
    earned.clear();
}

void AchievementManager::EarnAchievement(const std::string& title) {
    Achievement* a = Find(title);
    // A repeated earning ends here, so callers may report the same deed many times without a
    // second banner or save.
    if (!a || a->completed) return;
    for (const std::string& required : a->prerequisites)
        if (!IsEarned(required)) return;
    if (GameObject* row = a->achievementRef.get()) MarkCompleted(row);
    // The flag must be set before the follow-on is earned below, because the follow-on lists this
    // title as a prerequisite and would otherwise be turned away.
    SaveAchievement(*a, true, false);
    earned.push_back(title);
    CheckForUnCollected();
    // Stored at once, so quitting before the next save point does not lose it; but not in a
    // battle scene, whose record is saved by the loot display and on leaving: a save now would
    // write a fight in progress (the tutorial step it stands at) and stall a battle frame on the
    // disk.
    if (PartyManager* pm = PartyManager::pm.get(); pm && !BattleManager::bm) pm->Save();
    const std::string next = a->child;  // the table may not be touched again below
    // The follow-on passes through the same checks, so it returns without effect while another of
    // its prerequisites is still missing.
    if (!next.empty()) EarnAchievement(next);

    GameObject* canvas = FindParent("AchievementCanvas");
    if (!canvas) canvas = newSpellLearnedCanvas.get();
    // The flags are already stored by now, so a missing template or canvas costs only the banner.
    if (!visualAchievement || !canvas) return;
    GameObject* banner = world().Instantiate(visualAchievement, canvas);
    SetAchievementInfo("AchievementCanvas", banner, title);
    // The banner joins the queue before its routine starts, because the routine waits to see it at
    // the front; one that was never queued would wait for good.
    bannerTurns_.push_back(banner);
    StartRoutine(ShowInTurn(banner));
}

Routine AchievementManager::ShowInTurn(Ref<GameObject> banner) {
    if (!banner) co_return;
    co_await TieTo(banner.get());
    // A waiting banner already exists on the canvas, so it is made invisible until its turn.
    if (CanvasGroup* group = banner->GetComponent<CanvasGroup>()) group->alpha = 0;
    // Banners earned together are shown one after another in the banner's place: each waits
    // until those before it have faded out (or are gone).
    co_await WaitUntil([this, banner] {
        // Banners that were destroyed before fading out are cleared from the queue here; one left
        // at the front would hold up all those behind it.
        std::erase_if(bannerTurns_, [](const Ref<GameObject>& b) { return !b; });
        return !bannerTurns_.empty() && bannerTurns_.front() == banner;
    });
    co_await FadeAchievement(banner);
}


// Searches level by level, so a direct child wins over a deeper object of the same name. The root
// must not be null, and its own name is not tested.
GameObject* AchievementManager::FindBeneath(GameObject* root, const std::string& name) {
    std::vector<GameObject*> level{root};
    while (!level.empty()) {
        std::vector<GameObject*> next;
        for (GameObject* o : level)
            for (GameObject* c : o->children()) {
                // An object already due for destruction is passed over, so new rows are not hung
                // under something about to disappear.
                if (c->name == name && !c->destroyPending()) return c;
                next.push_back(c);
            }
        level = std::move(next);
    }
    return nullptr;
}

// Looks at the screen first, then beneath it, then at the banner canvas for its one special name,
// and last through the whole world. The canvas step lets banners find a parent when no screen has
// been handed over.
GameObject* AchievementManager::FindParent(const std::string& name) const {
    if (GameObject* s = screen.get()) {
        if (s->name == name) return s;
        if (GameObject* below = FindBeneath(s, name)) return below;
    }
    if (name == "AchievementCanvas" && newSpellLearnedCanvas) return newSpellLearnedCanvas.get();
    return world().Find(name);
}

// Rows and banners: the badge, the title, the description, the reward picture and the reward text.
FIELD_CHILD_CONTRACT(AchievementManager, "achievementPrefab", "0", "Image");
FIELD_CHILD_CONTRACT(AchievementManager, "achievementPrefab", "1", "Text");
FIELD_CHILD_CONTRACT(AchievementManager, "achievementPrefab", "2", "Text");
FIELD_CHILD_CONTRACT(AchievementManager, "achievementPrefab", "3", "Image");
FIELD_CHILD_CONTRACT(AchievementManager, "achievementPrefab", "4", "Text");
FIELD_CHILD_CONTRACT(AchievementManager, "visualAchievement", "1", "Text");
FIELD_CHILD_CONTRACT(AchievementManager, "visualAchievement", "2", "Text");
FIELD_CHILD_CONTRACT(AchievementManager, "visualAchievement", "4", "Text");

void AchievementManager::SetAchievementInfo(const std::string& parent, GameObject* row, const std::string& title) {
    if (!row) return;
    if (GameObject* p = FindParent(parent)) row->SetParent(p, false);
    // The scale is set after the parent, so the row ends at scale 1 whatever its template carried.
    row->transform.localScale = {1, 1, 1};
    const Achievement* a = Find(title);
    if (!a) return;
    if (Text* t = ChildComponent<Text>(row, kTitle)) t->text = a->name;
    if (Text* t = ChildComponent<Text>(row, kDescription)) t->text = a->description;
    Text* rewardText = ChildComponent<Text>(row, kRewardText);
    // For an unlock the gold field is the index of the picture: the XP talisman has 2 and takes
    // the third entry of rewardImages. If that list is too short, the template's own picture
    // stays.
    if (a->IsUnlock()) {
        if (rewardText) rewardText->text = "Unlock";
        if (Image* picture = ChildComponent<Image>(row, kRewardImage))
            if (static_cast<size_t>(a->gold) < rewardImages.size())
                picture->sprite = rewardImages[static_cast<size_t>(a->gold)];
    } else if (rewardText) {
        rewardText->text = std::to_string(a->gold);
    }
}

// Rows from an earlier call are destroyed and replaced, so calling it again leaves no duplicates.
// The screen must be handed over first, or the lists are searched for in the whole world. The
// stored references let later earnings mark their rows.
void AchievementManager::CreateAchievementList() {
    for (Achievement& a : achievements) {
        if (GameObject* old = a.achievementRef.get()) world().Destroy(old);
        a.achievementRef = InstantiateAchievement(a.category, a.name);
    }
    CheckForUnCollected();
}

GameObject* AchievementManager::InstantiateAchievement(const std::string& parent, const std::string& title) {
    const Achievement* a = Find(title);
    if (!a || !achievementPrefab) return nullptr;
    GameObject* row = world().Instantiate(achievementPrefab);
    SetAchievementInfo(parent, row, title);
    // Achievements earned before the screen existed get their marks here, from the flags in the
    // table.
    if (a->completed) MarkCompleted(row);
    if (a->rewardCollected) MarkCollected(row);
    return row;
}

// The row must not be null. Marking it twice gives the same look, which the reload of flags relies
// on.
void AchievementManager::MarkCompleted(GameObject* row) {
    if (Image* badge = ChildComponent<Image>(row, kBadge)) badge->sprite = completedSprite;
    if (Image* own = row->GetComponent<Image>()) own->color = kCompletedTint;
}

void AchievementManager::MarkCollected(GameObject* row) {
    if (GameObject* picture = row->GetChild(kRewardImage)) {
        if (Image* image = picture->GetComponent<Image>()) image->sprite = checkmarkImg;
        // Only x is moved; the checkmark keeps the height of the reward picture.
        if (auto* rect = picture->GetComponent<RectTransform>()) rect->anchoredPosition.x = kCheckmarkX;
    }
    if (Text* t = ChildComponent<Text>(row, kRewardText)) t->text.clear();
}

bool AchievementManager::AnyUncollected() const {
    return std::any_of(achievements.begin(), achievements.end(),
                       [](const Achievement& a) { return a.completed && !a.rewardCollected; });
}

void AchievementManager::CheckForUnCollected() {
    if (GameObject* mark = indicator.get()) mark->SetActive(AnyUncollected());
}

Routine AchievementManager::FadeAchievement(Ref<GameObject> banner) {
    if (!banner) co_return;
    // A banner removed early (its canvas went with a scene) ends the fade.
    co_await TieTo(banner.get());
    CanvasGroup* group = banner.get()->GetComponent<CanvasGroup>();
    // Each frame shows the blend at the progress reached; the last one shown is short of 1.
    for (float progress = 0; progress < 1; progress += world().deltaTime() / fadeTime) {
        // With a fadeTime of 0.5 and frames of 0.125 s each step is 0.25, so alpha takes 0, 0.25,
        // 0.5 and 0.75 over four frames. A banner without a CanvasGroup keeps the same timing but
        // does not fade.
        if (group) group->alpha = progress;
        co_await NextFrame();
    }
    co_await Wait(3.0);
    for (float progress = 0; progress < 1; progress += world().deltaTime() / fadeTime) {
        if (group) group->alpha = 1 - progress;
        co_await NextFrame();
    }
    // Faded out: the next banner earned with it may show.
    std::erase(bannerTurns_, banner);
    // The turn was given up just above, so this wait delays only the banner's removal and not the
    // one that follows.
    co_await Wait(3.0);
    world().Destroy(banner.get());
}

/*
 * Turns the JSON rows of the tutorial's pop-up table into row structs, and turns the control names
 * those rows carry into live scene objects. Reading is strict: unknown keys, unknown effects and
 * malformed values throw, so a misspelt key is reported rather than ignored. Target names are
 * stored as plain strings and not checked while reading; they are resolved only when the lookup is
 * called with a world. The lookup tries the role table first, then a path below a tagged object,
 * then a plain scene path, and answers nullptr when a role's control is not there.
 */
#include "frontend/tutorial/TutorialPopups.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include "battle/BattleControls.hpp"
#include "battle/SpellBarManager.hpp"
#include "frontend/tutorial/TutorialHelpers.hpp"
#include "items/Inventory.hpp"
#include "items/UpgradeItemButton.hpp"
#include "party/SpellPointsManager.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(TutorialPopupTable) {
    t.Field("rows", &TutorialPopupTable::rows)
        .Doc("The tutorial's pop-ups, one row per step that shows something.");
}

namespace {
// What a row may ask for besides its widgets; TutorialPopupBuilder carries them out.
constexpr std::array kEffects{
    "tutorialMode",      // the scripted battle's quiet mode
    "frozen",            // hold the battle
    "allowAutoBattle",   // the auto-cast button may be used from now on
    "unlockHardMode",    // the OK shows the hard-mode notice instead of advancing
    "ultBarAbove",       // the ultimate gauge draws above the blocker
    "recruitListener",   // tapping the second roster entry advances
    "lockFirstEntry",    // the first roster entry and the first five-slot stay put while slot 2 is filled
    "unlockFirstEntry",  // undoes lockFirstEntry
    "holdSell",          // the open item box's Sell takes no tap while the upgrade is asked for
};

// The key has to be present: at() throws the JSON library's own exception for a missing one, so
// optional pairs are tested with contains before this is called. Strings, single numbers and lists
// of another length end in a FieldError that names the key.
Vector2 ReadPair(const nlohmann::json& j, const char* key) {
    const nlohmann::json& v = j.at(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw FieldError(std::string(key) + ": expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

TutorialPlace ReadPlace(const nlohmann::json& j, const char* what) {
    TutorialPlace p;
    // "target" wins when both forms are given, and "offset" is read only beside it. For example
    // {"target": "firstSkill", "offset": [0, 70]} gives fixed = false with offset (0, 70), while
    // {"at": [10, 20]} leaves fixed true and the offset zero.
    if (j.contains("target")) {
        if (!j["target"].is_string()) throw FieldError(std::string(what) + ".target: expected a role or a path");
        p.fixed = false;
        p.target = j["target"].get<std::string>();
        if (j.contains("offset")) p.offset = ReadPair(j, "offset");
    } else if (j.contains("at")) {
        p.at = ReadPair(j, "at");
    } else {
        throw FieldError(std::string(what) + ": expected \"at\" or \"target\"");
    }
    return p;
}

void CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const std::string& what) {
    // Needs a JSON object, since key() throws on the iterator of a list or a plain value; callers
    // test is_object first. A new field has to be added to the caller's key list as well as to its
    // reading code, or rows that use it are refused here.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            throw FieldError("unknown key '" + it.key() + "' in " + what);
}

TutorialPointerSpec ReadPointer(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw FieldError(std::string(what) + ": expected an object");
    CheckKeys(j, {"at", "target", "offset", "turned", "delayed"}, what);
    TutorialPointerSpec s;
    s.place = ReadPlace(j, what);
    // value() gives the default when the key is missing. A value of another type raises the JSON
    // library's type error here, whereas Flag raises a FieldError naming the key.
    s.turned = j.value("turned", false);
    s.delayed = j.value("delayed", false);
    return s;
}

bool Flag(const nlohmann::json& j, const char* key) {
    if (!j.contains(key)) return false;
    if (!j[key].is_boolean()) throw FieldError(std::string(key) + ": expected true or false");
    return j[key].get<bool>();
}

// Roles: the controls whose place in our layout is found by code rather than a path.
using Finder = std::function<GameObject*(World&)>;

// The first hero's frame, built from the Knight's button set.
FIELD_CHILD_CONTRACT(SpellBarManager, "tankButtons", "2", "");

// Walks from the tagged spell bar to its first frame and takes the child at a zero-based index. A
// missing bar, component or frame gives nullptr, so the lookup can be made before the battle
// screen is complete.
GameObject* FirstHeroFrameChild(World& w, size_t child) {
    GameObject* bar = w.FindWithTag("SpellBarManager");
    SpellBarManager* sb = bar ? bar->GetComponent<SpellBarManager>() : nullptr;
    GameObject* frame = sb ? sb->frame1.get() : nullptr;
    return frame ? frame->GetChild(child) : nullptr;
}

// An icon of the spell page's list (the page the Spells tab opens), built for the selected hero;
// the list itself until a hero's icons are there.
GameObject* SpellPageIcon(World& w, Ref<GameObject> SpellPointsManager::*icon) {
    GameObject* menu = w.FindWithTag("Menu");
    SpellPointsManager* page = menu ? menu->GetComponentInChildren<SpellPointsManager>(true) : nullptr;
    if (!page) return nullptr;
    // The icon comes in as a pointer to member, so one search serves both spell icon roles. While
    // that reference is empty the list is returned, which gives a pointer or blocker something to
    // sit on.
    if (GameObject* built = (page->*icon).get()) return built;
    return page->spellList.get();
}

// The upgrade button of the bag's open item tooltip.
GameObject* TooltipUpgradeButton(World& w) {
    GameObject* bagObject = w.FindWithTag("Inventory");
    Inventory* bag = bagObject ? bagObject->GetComponent<Inventory>() : nullptr;
    GameObject* tip = bag ? bag->toolTip.get() : nullptr;
    UpgradeItemButton* upgrade = tip ? tip->GetComponentInChildren<UpgradeItemButton>(true) : nullptr;
    return upgrade ? upgrade->gameObject() : nullptr;
}

// The first entry of the open upgrade panel's material list; the list until its entries are there.
GameObject* FirstUpgradeMaterial(World& w) {
    UpgradeMenu* menu = w.FindObjectOfType<UpgradeMenu>();
    GameObject* list = menu ? menu->list.get() : nullptr;
    if (!list) return nullptr;
    // An entry marked for destruction can still be among the children, so the first one that is
    // staying is taken. With none left the list itself stands in.
    for (GameObject* entry : list->children())
        if (!entry->destroyPending()) return entry;
    return list;
}

// The recruit's entry, the second of the roster list; the list until the entry is there.
GameObject* RecruitEntry(World& w) {
    GameObject* list = w.FindWithTag("PartyList");
    GameObject* entry = list ? list->GetChild(1) : nullptr;
    return entry ? entry : list;
}

// Built once, on the first call. The table holds functions and no objects, so each lookup searches
// the world it is given and nothing found in an earlier scene is kept.
const std::vector<std::pair<std::string, Finder>>& Roles() {
    static const std::vector<std::pair<std::string, Finder>> roles{
        {"recruitEntry", RecruitEntry},
        {"firstSkill", [](World& w) { return FirstHeroFrameChild(w, 1); }},
        {"secondSkill", [](World& w) { return FirstHeroFrameChild(w, 2); }},
        {"spellIcon1", [](World& w) { return SpellPageIcon(w, &SpellPointsManager::icon1); }},
        {"spellIcon2", [](World& w) { return SpellPageIcon(w, &SpellPointsManager::icon2); }},
        {"tooltipUpgrade", TooltipUpgradeButton},
        {"upgradeMaterial", FirstUpgradeMaterial},
        {"battleSpeed",
         [](World& w) -> GameObject* {
             BattleSpeedButton* b = w.FindObjectOfType<BattleSpeedButton>();
             return b ? b->gameObject() : nullptr;
         }},
        {"ultimateButton",
         [](World& w) -> GameObject* {
             // The tutorial helper's own button is preferred. If the helper, its component or its
             // button is missing, the search falls through to the spell bar's ultimate button.
             if (GameObject* h = w.FindWithTag("TutHelper"))
                 if (Tutorial3Helper* t3 = h->GetComponent<Tutorial3Helper>(); t3 && t3->ultButton) return t3->ultButton.get();
             GameObject* bar = w.FindWithTag("SpellBarManager");
             SpellBarManager* sb = bar ? bar->GetComponent<SpellBarManager>() : nullptr;
             return sb ? sb->ultimateButton.get() : nullptr;
         }},
    };
    return roles;
}
}  // namespace

void Read(const nlohmann::json& j, TutorialPopupRow& out, LoadContext&) {
    if (!j.is_object()) throw FieldError("expected a pop-up row object");
    CheckKeys(j,
              {"stage", "equipmentStage", "when", "text", "at", "size", "ok", "pointer", "pointer2", "worldPointer",
               "blocker", "growIn", "bestFit", "upperCentre", "effects"},
              "a pop-up row");
    // Starts from a default row, so optional fields absent from the JSON get their defaults (a
    // size of 300 by 150, for instance) even if out held another row. If a later check throws, out
    // is left partly filled.
    out = TutorialPopupRow();
    // The two tests are equal when both keys are present or both are absent, so this one
    // comparison refuses either case.
    if (j.contains("stage") == j.contains("equipmentStage"))
        throw FieldError("a pop-up row needs exactly one of \"stage\" and \"equipmentStage\"");
    out.equipment = j.contains("equipmentStage");
    const nlohmann::json& stage = out.equipment ? j["equipmentStage"] : j["stage"];
    // Only JSON integers pass: 3 is accepted, 3.0 is refused.
    if (!stage.is_number_integer()) throw FieldError("stage: expected a whole number");
    out.stage = stage.get<int32_t>();
    // Empty marks the step's ordinary row. The value is part of the key that Find compares, so a
    // misspelt one would make a row that no lookup reaches.
    out.when = j.value("when", std::string());
    if (out.when != "" && out.when != "load" && out.when != "hardMode" && out.when != "gameOver")
        throw FieldError("when: expected \"load\", \"hardMode\" or \"gameOver\", got '" + out.when + "'");
    if (!j.contains("text") || !j["text"].is_string()) throw FieldError("text: expected the pop-up's text");
    out.text = j["text"].get<std::string>();
    out.at = ReadPair(j, "at");
    if (j.contains("size")) out.size = ReadPair(j, "size");
    if (j.contains("ok")) out.ok = ReadPair(j, "ok");
    if (j.contains("pointer")) out.pointer = ReadPointer(j["pointer"], "pointer");
    if (j.contains("pointer2")) out.pointer2 = ReadPointer(j["pointer2"], "pointer2");
    out.worldPointer = j.value("worldPointer", std::string());
    if (!out.worldPointer.empty() && out.worldPointer != "party1" && out.worldPointer != "party2" &&
        out.worldPointer != "firstTarget")
        throw FieldError("worldPointer: expected \"party1\", \"party2\" or \"firstTarget\"");
    if (j.contains("blocker")) {
        const nlohmann::json& b = j["blocker"];
        if (!b.is_object()) throw FieldError("blocker: expected an object");
        CheckKeys(b, {"at", "target", "offset", "size", "delayed", "onlyForPointer"}, "blocker");
        TutorialBlockerSpec s;
        s.place = ReadPlace(b, "blocker");
        if (b.contains("size")) s.size = ReadPair(b, "size");
        s.delayed = Flag(b, "delayed");
        s.onlyForPointer = Flag(b, "onlyForPointer");
        out.blocker = s;
    }
    // Stays unset when the key is missing, so that "not stated" differs from an explicit false;
    // calling Flag without the test would merge the two.
    if (j.contains("growIn")) out.growIn = Flag(j, "growIn");
    out.bestFit = Flag(j, "bestFit");
    out.upperCentre = Flag(j, "upperCentre");
    if (j.contains("effects")) {
        if (!j["effects"].is_array()) throw FieldError("effects: expected a list");
        for (const auto& e : j["effects"]) {
            if (!e.is_string()) throw FieldError("effects: expected names");
            const std::string name = e.get<std::string>();
            // A name must be in kEffects to get through, so a new effect is added there first.
            // Names are kept in the order written, repeats included.
            if (std::none_of(kEffects.begin(), kEffects.end(), [&](const char* k) { return name == k; }))
                throw FieldError("effects: unknown effect '" + name + "'");
            out.effects.push_back(name);
        }
    }
}

const TutorialPopupRow* TutorialPopupTable::Find(bool equipment, int32_t stage, const std::string& when) const {
    // All three parts must match and the first match wins, so a second row with the same step and
    // "when" is never returned. Asking for stage 33 with an empty "when" does not find its
    // "hardMode" row. The pointer refers into rows and is good only while that vector is
    // unchanged.
    for (const TutorialPopupRow& r : rows)
        if (r.equipment == equipment && r.stage == stage && r.when == when) return &r;
    return nullptr;
}

GameObject* FindTutorialTarget(World& world, const std::string& roleOrPath) {
    // A role's answer is final, even when it is nullptr; the name is not then tried as a path.
    for (const auto& [name, finder] : Roles())
        if (name == roleOrPath) return finder(world);
    // "tag:Menu/Body/..." starts at a tagged object.
    if (roleOrPath.rfind("tag:", 0) == 0) {
        // "tag:Menu/Body/Title" leaves "Menu/Body/Title" here: the slash is at 4, so the tag is
        // "Menu" and the path below it "Body/Title". Without a slash, find gives npos, substr
        // takes the whole rest as the tag, and the tagged object itself is the answer.
        const std::string rest = roleOrPath.substr(4);
        const size_t slash = rest.find('/');
        GameObject* root = world.FindWithTag(rest.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->Find(rest.substr(slash + 1));
    }
    return world.Find(roleOrPath);
}

#pragma once
// The main menu on the real content with a prepared roster, and the player's hand on the
// character menu: taps by path, drags from a roster entry onto a formation slot, and a
// restart of the game on the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerData.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Equipment.hpp"
#include "party/ListFrame.hpp"
#include "party/PartyList.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ReturningPlayer.hpp"

namespace party_test {

struct Hero {
    std::string className;
    std::string name;
    int32_t exp = 0;
};

inline constexpr const char* kMenu = "CharacterMenu";
inline std::string MenuPath(const std::string& rest) { return std::string(kMenu) + "/" + rest; }
inline const std::string kFiveMan = MenuPath("Body/Pages/FormationPage/FiveMan");
inline const std::string kTenMan = MenuPath("Body/Pages/FormationPage/TenMan");
inline const std::string kList = MenuPath("Roster/List");

// The title screen has made the persistent managers; the start-up check is stopped.
inline void EnterTitle(GameWorld& w) {
    stage_run::EnterTitle(*w, [&w] { w.Frames(1); });
    if (TutorialManager* tm = TutorialManager::tm.get()) tm->tutorialStage = 42;
}

// Roster entries 1.. hold the heroes (Unit IDs 1.. in that order), the five-hero formation
// lists the first five, and every other entry is free.
inline void SetRoster(const std::vector<Hero>& heroes) {
    PartyManager* pm = PartyManager::pm.get();
    GameController* gc = GameController::gameController.get();
    for (int n = 1; n <= 10; ++n) {
        RosterEntry e = pm->entry(n);
        const size_t i = static_cast<size_t>(n - 1);
        if (i < heroes.size()) {
            e.charClass = heroes[i].className;
            e.name = heroes[i].name;
            e.unitID = n;
            e.exp = heroes[i].exp;
            e.level = 1;
            while (e.level < 40 && e.exp >= Character1Stats::LevelThreshold(e.level)) ++e.level;
        } else {
            e.charClass.clear();
            e.name.clear();
            e.unitID = 0;
        }
    }
    pm->unitIDCount = static_cast<int32_t>(heroes.size()) + 1;
    gc->formation5Man.clear();
    for (int n = 1; n <= 5; ++n) gc->formation5Man.push_back(pm->entry(n).unitID);
}

struct MenuWorld {
    GameWorld w;
    ui::PointerSystem pointer{*w};

    GameController* gc() { return GameController::gameController.get(); }
    PartyManager* pm() { return PartyManager::pm.get(); }

    // The title, the roster, then the main menu a few frames in.
    void EnterMainMenu(const std::vector<Hero>& heroes) {
        EnterTitle(w);
        SetRoster(heroes);
        ::AsReturningPlayer();
        w->LoadSceneNow(scenes::kMainMenu);
        w.Frames(3);
    }
    void AsReturningPlayer() { ::AsReturningPlayer(); }
    void OpenMenu() {
        ASSERT_TRUE(ui::ClickPath(*w, "Canvas/Buttons/CharacterMenuButton"));
        w.Frames(3);
    }
    // A tap on one of the menu's page tabs: "InventoryTab", "SpellsTab", "StatsTab", "FormationTab".
    void OpenTab(const std::string& tab) {
        ASSERT_TRUE(ui::ClickPath(*w, MenuPath("Body/Tabs/" + tab))) << tab;
        w.Frames(1);
    }
    GameObject* Find(const std::string& path) { return w->Find(path); }
    // The roster list's entry at list position k (0 first).
    GameObject* Entry(size_t k) { return Find(kList)->GetChild(k); }
    GameObject* EntryOf(const std::string& name) {
        for (GameObject* e : Find(kList)->children())
            if (auto* f = e->GetComponent<ListFrame>(); f && f->character.get())
                if (auto* s = f->character->GetComponent<Character1Stats>(); s && s->uniqueName == name) return e;
        return nullptr;
    }
    std::vector<std::string> ListedNames() {
        std::vector<std::string> out;
        for (GameObject* e : Find(kList)->children()) out.push_back(e->Find("Name")->GetComponent<Text>()->text);
        return out;
    }
    // A tap at the middle of an object, as a finger would give it.
    void Tap(GameObject* target) {
        ASSERT_NE(target, nullptr);
        const Vector2 at = ComputeRect(target).center();
        w->QueueInput([this, at] {
            pointer.PointerDown(at);
            pointer.PointerUp(at);
        });
        w.Frames(1);
    }
    void TapPath(const std::string& path) { Tap(Find(path)); }
    // A tap on one of the page buttons at the menu's side ("HireButton", "SpellBookButton"), and
    // the frames the page takes to build.
    void OpenPage(const std::string& button, int frames = 2) {
        TapPath(MenuPath("Body/PageButtons/" + button));
        w.Frames(frames);
    }
    // Press on the entry, move in steps to the slot, release there.
    void Drag(GameObject* from, GameObject* onto) {
        ASSERT_NE(from, nullptr);
        ASSERT_NE(onto, nullptr);
        const Vector2 a = ComputeRect(from).center();
        const Vector2 b = ComputeRect(onto).center();
        w->QueueInput([this, a] { pointer.PointerDown(a); });
        w.Frames(1);
        for (int i = 1; i <= 4; ++i) {
            const Vector2 p = a + (b - a) * (static_cast<float>(i) / 4.0f);
            w->QueueInput([this, p] { pointer.PointerMove(p); });
            w.Frames(1);
        }
        w->QueueInput([this, b] { pointer.PointerUp(b); });
        w.Frames(1);
    }
    // The confirm box a page shows now (the last one made), its question and a tap on its
    // button k (0 first).
    GameObject* ConfirmBox(const std::string& page) {
        GameObject* last = nullptr;
        for (GameObject* c : Find(page)->children())
            if (c->name == "ConfirmBox(Clone)") last = c;
        return last;
    }
    std::string ConfirmText(const std::string& page) {
        GameObject* box = ConfirmBox(page);
        return box ? box->GetChild(1)->GetComponent<Text>()->text : "";
    }
    void TapConfirm(const std::string& page, size_t k) {
        GameObject* box = ConfirmBox(page);
        ASSERT_NE(box, nullptr);
        Tap(box->GetChild(2)->GetChild(k));
        w.Frames(1);
    }
    // The message box text shown last, or "".
    std::string LastMessage() {
        std::string text;
        for (GameObject* box : w->FindGameObjectsWithTag("Untagged"))
            if (box->name == "SimpleMessage(Clone)")
                if (Text* t = box->GetComponentInChildren<Text>()) text = t->text;
        return text;
    }
    // The OK of every message box on screen.
    void CloseMessages() {
        std::vector<Ref<GameObject>> oks;
        for (GameObject* box : w->FindGameObjectsWithTag("Untagged"))
            if (box->name == "SimpleMessage(Clone)") oks.emplace_back(box->Find("OkButton"));
        for (const Ref<GameObject>& ok : oks)
            if (ok) Tap(ok.get());
        w.Frames(1);
    }
    GameObject* Slot(bool tenMan, int k) { return Find((tenMan ? kTenMan : kFiveMan) + "/Slot" + std::to_string(k)); }

    // The record as saved on disk.
    PlayerData SavedRecord() {
        std::ifstream in(pm()->LocalSavePath(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return PlayerDataFromBytes(bytes);
    }
};

// A second run of the game on the first one's saved file.
inline void Restart(GameWorld& next, const GameWorld& previous) {
    std::filesystem::copy_file(previous.dataDir / "playerInfo.dat", next.dataDir / "playerInfo.dat",
                               std::filesystem::copy_options::overwrite_existing);
    EnterTitle(next);
}

// Unit u wears items 10u + 1 .. 10u + 4 in its four places, weapon, head and chest at +u.
inline void DressInOwnItems(MenuWorld& m, GameObject& hero) {
    auto* gear = hero.GetComponent<CharacterEquipment>();
    const int32_t unit = hero.GetComponent<BaseCharacterClass>()->unitID;
    for (size_t place = 0; place < 4; ++place) {
        GameObject* item = m.w->CreateObject("Item");
        item->AddComponent<Equipment>()->itemID = 10 * unit + static_cast<int32_t>(place) + 1;
        gear->Equipment[place] = item;
        if (place < 3) gear->upgrades[place] = unit;
    }
}

// A test on one page of the character menu: the main menu with a roster, the menu opened and
// the page's button tapped; the wallet as the title made it.
struct MenuPageTest : ::testing::Test {
    MenuWorld m;
    MoneyManager* wallet = nullptr;

    void OpenOn(const std::vector<Hero>& heroes, const std::string& pageButton) {
        m.EnterMainMenu(heroes);
        wallet = MoneyManager::mm.get();
        m.OpenMenu();
        m.OpenPage(pageButton);
    }
};

}  // namespace party_test

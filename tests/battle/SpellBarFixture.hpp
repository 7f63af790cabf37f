#pragma once
// A spell-bar battlefield on the real content: the hero battle of the hero tests with its bar
// given the real button-set templates, one enemy as the battle's target, and stand-in heroes
// that stand still (no action cycle) and log every spell start they are asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/SpellBarManager.hpp"
#include "battle/SpellButton.hpp"
#include "battle/SpellButtonSingle.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/heroes/HeroFixture.hpp"

namespace spellbar_test {

constexpr float kFrame = 1.0f / 60.0f;

// One spell start a stand-in hero was asked for.
struct Cast {
    std::string hero;
    int32_t spellID = 0;
    std::vector<bool> crits;
    std::vector<float> multipliers;
};

// A hero class component that skips the action cycle and logs its spell starts.
template <class Base>
class Probe : public Base {
public:
    std::vector<Cast>* log = nullptr;
    void Update() override {}
    bool StartSpell(int32_t spellID, std::vector<bool> crits, std::vector<float> multipliers) override {
        if (log) log->push_back({this->gameObject()->name, spellID, std::move(crits), std::move(multipliers)});
        return true;
    }
};

enum class Cls { Knight, Priest, Berserker, Mage, Archer, Monk, FrostMage, Paladin };

inline const char* ClassName(Cls c) {
    static const char* names[] = {"Knight", "Priest", "Berserker", "Mage", "Archer", "Monk", "Frost Mage", "Paladin"};
    return names[static_cast<int>(c)];
}

struct BarBattle {
    hero_test::HeroBattle b;
    World& w = *b.world;
    SpellBarManager* bar = b.bar;
    GameObject* enemy = nullptr;
    std::vector<Cast> casts;
    bool heroesStarted_ = false;

    explicit BarBattle(uint64_t seed = 11, InProcessRoomHub* hub = nullptr) : b(seed, hub) {
        World::Scope scope(w);
        Templates(*bar);
        enemy = b.Enemy({0, 0, 3}, 100000);
        b.bm->targets.emplace_back(enemy);
        b.bm->target = enemy;
        GameController::battleSpeed = 0.5f;
    }

    void Templates(SpellBarManager& s) {
        const Content& c = w.content();
        s.tankButtons = c.FindTemplate("TankButtons");
        s.healerButtons = c.FindTemplate("HealerButtons");
        s.berserkerButtons = c.FindTemplate("BerserkerButtons");
        s.mageButtons = c.FindTemplate("MageButtons");
        s.archerButtons = c.FindTemplate("ArcherButtons");
        s.supportButtons = c.FindTemplate("SupportButtons");
    }

    // A stand-in hero of a class with its two bar spells, 500 health and neutral speed, put in
    // the next formation slot.
    GameObject* Hero(Cls c, int32_t spell1, int32_t spell2, const std::string& name = "") {
        World::Scope scope(w);
        GameObject* hero = w.CreateObject(name.empty() ? ClassName(c) : name);
        hero->tag = "Player";
        auto* stats = hero->AddComponent<Character1Stats>();
        stats->characterName = ClassName(c);
        stats->uniqueName = hero->name;
        // The statistics' first frame makes these 500 health, speed 100 and a 4 s swing.
        stats->currentLevel = 1;
        stats->baseHealth = 500;
        stats->healthOnLevelUp = 0.0f;
        stats->baseSpeed = 100;
        stats->speed = 100;
        auto* health = hero->AddComponent<PlayerCharHealth>();
        health->startingHealth = 500;
        health->currentHealth = 500;
        BaseCharacterClass* unit = nullptr;
        switch (c) {
            case Cls::Knight: unit = Add<Character1>(hero); break;
            case Cls::Priest: unit = Add<Healer>(hero); break;
            case Cls::Berserker: unit = Add<Berserker>(hero); break;
            case Cls::Mage: unit = Add<Mage>(hero); break;
            case Cls::Archer: unit = Add<Archer>(hero); break;
            case Cls::Monk: unit = Add<Support>(hero); break;
            case Cls::FrostMage: unit = Add<FrostMage>(hero); break;
            case Cls::Paladin: unit = Add<Paladin>(hero); break;
        }
        unit->Spell1ID = spell1;
        unit->Spell2ID = spell2;
        b.bm->party.emplace_back(hero);
        int slot = static_cast<int>(b.bm->party.size());
        if (slot <= 10) b.gc->partySlot(slot) = hero;
        return hero;
    }
    template <class C>
    BaseCharacterClass* Add(GameObject* hero) {
        auto* p = hero->AddComponent<Probe<C>>();
        p->log = &casts;
        return p;
    }

    static BaseCharacterClass* Unit(GameObject* hero) { return hero->GetComponent<BaseCharacterClass>(); }
    static PlayerCharHealth* Health(GameObject* hero) { return hero->GetComponent<PlayerCharHealth>(); }
    // Health as a share of the maximum, set after the hero's first frame.
    static void HealthPercent(GameObject* hero, int percent) {
        Health(hero)->currentHealth = Health(hero)->startingHealth * percent / 100;
    }

    // Runs the heroes' first frame (statistics and health), then builds the frames and runs
    // the first frame of every button.
    void Spawn() {
        World::Scope scope(w);
        if (!heroesStarted_) Frames(1);
        heroesStarted_ = true;
        bar->SpawnButtons();
        Frames(1);
    }
    // The heroes' first frame alone, to change their statistics before the bar is built.
    void StartHeroes() {
        Frames(1);
        heroesStarted_ = true;
    }
    // Spawn, then wait until every button has gathered the list of buttons.
    void SpawnAndSettle() {
        Spawn();
        Seconds(1.05f);
    }

    SpellButtonGeneric* Button(int entry, int which) {
        GameObject* frame = bar->Frame(entry).get();
        if (!frame) return nullptr;
        auto buttons = frame->GetComponentsInChildren<SpellButtonGeneric>(true);
        return which < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(which)] : nullptr;
    }
    void Tap(SpellButtonGeneric* button) {
        World::Scope scope(w);
        button->Activate();
    }
    bool GcdComplete() const { return bar->globalCDTimer == bar->globalCooldown; }

    void Frames(int n) { b.Frames(n); }
    void Seconds(float s) { b.Seconds(s); }
    template <class F>
    bool FramesUntil(F done, int maxFrames = 3600) {
        return b.FramesUntil(done, maxFrames);
    }
};

}  // namespace spellbar_test

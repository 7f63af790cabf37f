#pragma once
// The spell buttons of the bar. SpellButton is the common base (the hero that owns the button
// and the bar); SpellButtonGeneric is the button of one of a hero's two bar spells, driven by
// the spell table; UltimateAttackButton fires the party's ultimate; SpellBlocker darkens the bar
// while the global cooldown runs.
//
// A generic button's life: cooling -> ready -> activated (granted: both cooldowns restarted)
// -> cooling once the cast goes out in the first unfrozen frame with enemies present. A tap
// that cannot be granted waits as queued when queueing is on; only the last tap waits.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/NamedComponentMemo.hpp"
#include "core/HeroClasses.hpp"
#include "platform/engine/ComponentMemo.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class BaseCharacterClass;
class Button;
class Character1Stats;
class GameController;
class Healer;
class Image;
class PlayerCharHealth;
class RectTransform;
class Slider;
class SpellBarManager;
class Text;

class SpellButton : public Component {
public:
    // The hero that owns the button; set by the bar when it builds the hero's frame.
    Ref<GameObject> character;
    Ref<SpellBarManager> spellMngr;

protected:
    // The bar of the object tagged "SpellBarManager", or nullptr.
    SpellBarManager* TaggedBar() const;
};

class SpellButtonGeneric : public SpellButton {
public:
    // Set by the bar from the hero's Spell1ID (first button of the frame) or Spell2ID.
    int32_t spellID = 0;
    // Seconds, after the speed factor; a template value for spells without a table row.
    float spellCoolDown = 4.0f;
    Ref<Button> button;
    // The first slider on the button's object or its parents; may be absent.
    Ref<Slider> coolDownSlider;
    // Shown while a combo is ready.
    Ref<Image> Highlight;
    Ref<GameObject> stunnedIndicator;
    // Radial cooldown display when there is no slider.
    Ref<Image> cooldownIndicator;
    // Radial global-cooldown display; may be absent.
    Ref<Image> gcdIndicator;
    // The hero's name and health; may be absent.
    Ref<Text> uniqueNameText;
    bool queued = false;
    // Seconds of cooldown elapsed, 0 to spellCoolDown; ready at spellCoolDown.
    float coolDownTimer = 0.0f;
    // The cast is granted and waits for the battle to be unfrozen.
    bool activated = false;
    // Lower wins the auto-cast choice.
    int32_t autoPriority = 3;
    // Every spell button of the scene, gathered once 1 s after this button starts.
    std::vector<Ref<SpellButtonGeneric>> allButtons;
    // Phase of the blinking while activated or queued, in unscaled seconds.
    float flashTimer = 0.0f;

    void Start() override;
    void Update() override;

    // The tap; also the queue's retry and the auto-cast's choice.
    void Activate();
    // Sends the granted cast out: offline the hero class's routine, online the row's remote
    // call to every peer; the party gains 3 ultimate points either way.
    void Spell();
    Routine SetSpellPriority();
    void ComboHighlight();
    bool EnemiesExist() const;
    bool IsAnyoneDying() const;

    bool Ready() const { return coolDownTimer >= spellCoolDown; }
    // The hero is stunned.
    bool HeroStunned() const;

private:
    // What the button reads every frame of its own object, its fields and its hero, resolved
    // once and kept while nothing could have changed what a fresh resolve finds: the same world,
    // the world's lookup epoch where it was (no object or component came or went, none was
    // marked for destroy, none moved in the tree), every field still naming the object it named
    // then, and all of those in this world.
    struct Parts {
        Ref<SpellBarManager> barRef;
        Ref<GameObject> heroRef;
        Ref<Text> labelRef;
        Ref<Image> highlightRef;
        Ref<GameObject> stunnedRef;
        Ref<Slider> sliderRef;
        Ref<Image> ringRef;
        Ref<Image> gcdRef;
        SpellBarManager* bar = nullptr;
        GameObject* hero = nullptr;
        Text* label = nullptr;
        Image* highlight = nullptr;
        GameObject* stunnedIndicator = nullptr;
        Slider* slider = nullptr;
        Image* ring = nullptr;
        Image* gcd = nullptr;
        // The button's own image and rect.
        Image* image = nullptr;
        RectTransform* rect = nullptr;
        // The hero's class component, statistics and health.
        BaseCharacterClass* unit = nullptr;
        Character1Stats* stats = nullptr;
        PlayerCharHealth* health = nullptr;
        bool kept = false;
        uint32_t world = 0;
        uint64_t epoch = 0;
    };
    // The parts as a fresh resolve finds them now.
    const Parts& Current() const;
    const Parts& Resolve(const World& world) const;
    static bool Stunned(const Parts& p);
    // The hero's class component is disabled or gone: it has fallen.
    static bool Fallen(const Parts& p);
    // True when it showed or hid the highlight.
    bool ComboHighlight(const Parts& p);
    void WriteLabel(const Parts& p);
    // This button's spell may be chosen by the auto-cast (judged on its own hero).
    bool AutoCastCondition() const;
    void AutoCast(const Parts& p, const Ref<GameController>& controller, bool frozen);
    void ApplyIcon();
    mutable Parts parts_;
    // The rect's height at rest; a waiting button stands 30 above it.
    float restY_ = 0.0f;
    // The hero component the hero's class name names (the combo highlight reads its swing).
    heroclass::NamedComponentMemo namedHero_;
    // What the name label shows now.
    std::string labelLine_, labelName_;
    int32_t labelCurrent_ = 0, labelStarting_ = 0;
    // The hero's parts the button reads every frame.
    mutable ComponentMemo<BaseCharacterClass> heroClass_;
    mutable ComponentMemo<Character1Stats> heroStats_;
    mutable ComponentMemo<PlayerCharHealth> heroHealth_;
};

class UltimateAttackButton : public SpellButton {
public:
    Ref<Button> button;
    // Its own bar reference, found by tag in the first frame.
    Ref<SpellBarManager> spellMngr;
    // The burst played when the button appears.
    Prefab particles;
    std::vector<Ref<Healer>> healers;
    Ref<GameController> gameController;
    bool activated = false;
    bool queued = false;
    float flashTimer = 0.0f;
    float startY = 0.0f;

    void Start() override;
    void Update() override;
    void Activate();
    void Spell();
    void PlayParticles();

private:
    float restY_ = 0.0f;
};

class SpellBlocker : public Component {
public:
    Ref<SpellBarManager> spellMngr;
    void Start() override;
    void Update() override;
};

namespace spellbuttons {
// The raised place and the blinking of a button that waits (activated or queued): the colour
// blends toward dim for the first 0.1 s of each 0.2 s of real time and toward white after.
void Blink(GameObject& button, Image* image, float& flashTimer, float dimRGB, float restY);
// The same with the button's rect already found (nullptr without one).
void Blink(GameObject& button, RectTransform* rect, Image* image, float& flashTimer, float dimRGB, float restY);
// Back at rest: local height 0.
void Lower(GameObject& button, float restY);
void Lower(GameObject& button, RectTransform* rect, float restY);
// The rest height of a button's rect (0 without one).
float RestY(const GameObject& button);
}  // namespace spellbuttons

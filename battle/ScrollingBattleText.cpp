/*
 * Turns a spawned text template into floating battle text. Spawn and SpawnWord create the object
 * and set its flags; Start then reads those flags once to settle wording, colour and size, and
 * Update moves the text each frame until its lifetime ends. Creators must therefore set the flags
 * before Start runs, because a later change no longer alters the wording.
 */
#include "battle/ScrollingBattleText.hpp"

#include <cstdlib>

#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(ScrollingBattleText) {
    using S = ScrollingBattleText;
    t.Field("hitAmount", &S::hitAmount).Doc("The amount shown: red for damage, green for a negative amount (healing).")
        .Field("comboText", &S::comboText).Doc("The creator writes the text itself; the amount is not written.")
        .Field("itemText", &S::itemText).Doc("The text stays where it was created instead of rising.")
        .Field("absorb", &S::absorb).Doc("Shows \"Absorb\" in magenta instead of the amount.")
        .Field("levelUp", &S::levelUp).Doc("Shows \"Level Up!\" in yellow instead of the amount.")
        .Field("crit", &S::crit).Doc("Shows the amount large and orange, as a critical hit.");
}

namespace {
const Color kMagenta{1, 0, 1, 1};
const Color kCritOrange{1, 0.5f, 0, 1};
}  // namespace

// The result is also nullptr when the created object carries no ScrollingBattleText, so callers
// must test it before setting flags.
ScrollingBattleText* ScrollingBattleText::Spawn(const Prefab& battleText, const GameObject& at) {
    if (!battleText) return nullptr;
    World& w = at.world();
    GameObject* o = w.Instantiate(battleText, at.transform.position(), at.transform.rotation());
    return o ? o->GetComponent<ScrollingBattleText>() : nullptr;
}

ScrollingBattleText* ScrollingBattleText::SpawnWord(const Prefab& battleText, const GameObject& at,
                                                    const std::string& word, Color color, bool stayInPlace) {
    ScrollingBattleText* s = Spawn(battleText, at);
    if (!s) return nullptr;
    // Keeps Start from replacing the word with hitAmount, which is still 0 here.
    s->comboText = true;
    s->itemText = stayInPlace;
    if (GameObject* first = s->gameObject()->GetChild(0))
        if (Text* t = first->GetComponent<Text>()) {
            t->text = word;
            t->color = color;
        }
    return s;
}

// The floating text is the label on child 0.
CHILD_CONTRACT(ScrollingBattleText, "0", "Text");

void ScrollingBattleText::Start() {
    // Scheduled before the label is looked up, so an object without a label is removed as well.
    world().Destroy(gameObject(), kLifetime);
    GameObject* first = gameObject()->GetChild(0);
    if (first) tmPro = first->GetComponent<Text>();
    Text* t = tmPro.get();
    if (!t) return;
    if (!comboText) {
        // The sign only picks the colour: -25 reads "25" in green, 25 reads "25" in red, and 0
        // reads "0" in red.
        t->text = std::to_string(std::abs(hitAmount));
        t->color = hitAmount < 0 ? Color::green() : Color::red();
    }
    // The flags are applied in turn and later ones win: absorb with levelUp reads "Level Up!".
    // Both also replace a creator's own text, while crit keeps the wording and changes only colour
    // and size.
    if (absorb) {
        t->text = "Absorb";
        t->color = kMagenta;
        t->fontSize = 35;
    }
    if (levelUp) {
        t->text = "Level Up!";
        t->color = Color::yellow();
        t->fontSize = 35;
    }
    if (crit) {
        t->color = kCritOrange;
        t->fontSize = 80;
        // Start small; Update grows the label to full scale.
        first->transform.localScale = {0.2f, 0.2f, 0.2f};
    }
    if (t->text == "STUNNED" || t->text == "Immune") first->transform.localPosition = {-14, 0, 0};
}

void ScrollingBattleText::Update() {
    float dt = world().deltaTime();
    // A critical hit moves the label inside its object and returns, so the object itself does not
    // rise, and itemText has no effect on it.
    if (crit) {
        if (GameObject* first = gameObject()->GetChild(0)) {
            Vector3 s = first->transform.localScale;
            first->transform.localScale = Vector3::MoveTowards(s, Vector3::one(), 4.0f * dt);
            first->transform.localPosition =
                Vector3::MoveTowards(first->transform.localPosition, {10, 10, 0}, 25.0f * dt);
        }
        return;
    }
    if (itemText) return;
    Vector3 p = gameObject()->transform.position();
    p.y += kRiseSpeed * dt;
    gameObject()->transform.SetPosition(p);
}

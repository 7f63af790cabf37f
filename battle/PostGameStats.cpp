/*
 * Shows on a result frame how an award changed one hero. SetStatsText writes the present values
 * and keeps them in the old... fields, and SetNewStats reads the hero again and writes the
 * differences. SetStatsText therefore has to run before the award is applied and SetNewStats after
 * it. Both look the hero up afresh and leave the labels alone if its statistics or health are
 * missing.
 */
#include "battle/PostGameStats.hpp"

#include "battle/PlayerCharHealth.hpp"
#include "core/HeroClasses.hpp"
#include "core/PartyManager.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

// The two methods are registered by name beside the fields, so renaming either one means changing
// its string here as well.
REGISTER_COMPONENT(PostGameStats) {
    using P = PostGameStats;
    t.Field("character", &P::character).Doc("The hero this result frame shows; the panel's frame builder sets it.")
        .Field("iconSlot", &P::iconSlot).Doc("Where the icon of the hero's class is placed.")
        .Field("name", &P::name).Doc("Label for the hero's name.")
        .Field("level", &P::level).Doc("Label for the level caption; the level itself shows on newLevel.")
        .Field("health", &P::health).Doc("Label for the hero's health before the award.")
        .Field("damage", &P::damage).Doc("Label for the hero's attack power before the award.")
        .Field("speed", &P::speed).Doc("Label for the hero's speed before the award.")
        .Field("armor", &P::armor).Doc("Label for the hero's armour before the award.")
        .Field("newLevel", &P::newLevel).Doc("Label for the level after the award, green when it rose.")
        .Field("expToNext", &P::expToNext).Doc("Label for the experience still needed to reach the next level.")
        .Field("newHealth", &P::newHealth).Doc("Label for the health the award added.")
        .Field("newDamage", &P::newDamage).Doc("Label for the attack power the award added.")
        .Field("newSpeed", &P::newSpeed).Doc("Label for the speed after the award, shown when it changed.")
        .Field("newArmor", &P::newArmor).Doc("Label for the armour the award added.")
        .Method("SetStatsText", &P::SetStatsText)
        .Method("SetNewStats", &P::SetNewStats);
}

namespace {
// A label that is not assigned is skipped, so a frame may leave out some of them.
void Write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}
// A gain as the panel shows it: whole values without decimals.
std::string Gain(float difference) {
    // A difference that survives the round trip through an integer has no fraction, so 5.0 is
    // shown as "5".
    if (difference == static_cast<float>(static_cast<int64_t>(difference)))
        return std::to_string(static_cast<int64_t>(difference));
    // to_string writes six decimals and the loop strips the zeros at the end: 2.5 becomes
    // "2.500000" and then "2.5".
    std::string s = std::to_string(difference);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}
}  // namespace

void PostGameStats::LookUp() {
    GameObject* hero = character.get();
    // Both references become null when the hero is gone, so a component from an earlier lookup is
    // not used again.
    stats = hero ? hero->GetComponent<Character1Stats>() : nullptr;
    charHealth = hero ? hero->GetComponent<PlayerCharHealth>() : nullptr;
}

void PostGameStats::SetStatsText() {
    LookUp();
    Character1Stats* s = stats.get();
    PlayerCharHealth* h = charHealth.get();
    if (!s || !h) return;
    Write(name, s->uniqueName);
    Write(level, "Lvl: ");
    Write(health, "HP " + std::to_string(h->startingHealth));
    Write(damage, "ATK " + std::to_string(s->attackPower));
    Write(speed, "SPD " + std::to_string(s->speed));
    Write(armor, "DEF " + std::to_string(s->armor));
    // These are the values SetNewStats compares with. They are stored only when both components
    // were found.
    oldLVL = static_cast<float>(s->currentLevel);
    oldHP = static_cast<float>(h->startingHealth);
    oldATK = static_cast<float>(s->attackPower);
    oldSPD = static_cast<float>(s->speed);
    oldDEF = static_cast<float>(s->armor);
    world().services().Log("Text 1 Set");
    SetClassIcon();
}

void PostGameStats::SetClassIcon() {
    GameObject* hero = character.get();
    GameObject* slot = iconSlot.get();
    PartyManager* pm = PartyManager::pm.get();
    if (!hero || !slot || !pm) return;
    const heroclass::Row* row = heroclass::Of(hero);
    if (!row) return;
    // The class id serves as the index into classIcons, so that list must keep the order of the
    // ids. A negative id turns into a huge unsigned number and fails the range check.
    const size_t k = static_cast<size_t>(row->id);
    if (k < pm->classIcons.size() && pm->classIcons[k]) {
        // The icon becomes a child of the slot, and its local scale is then set to 1. Each
        // successful call adds one, so a single SetStatsText per frame gives a single icon.
        GameObject* icon = world().Instantiate(pm->classIcons[k], slot->transform.position(),
                                               slot->transform.rotation(), slot);
        icon->transform.localScale = {1, 1, 1};
    }
}

void PostGameStats::SetNewStats() {
    LookUp();
    Character1Stats* s = stats.get();
    PlayerCharHealth* h = charHealth.get();
    if (!s || !h) return;
    if (Text* t = newLevel.get()) {
        t->text = std::to_string(s->currentLevel);
        if (static_cast<float>(s->currentLevel) > oldLVL) t->color = Color::green();
    }
    // The entry at the current level is the experience needed for the next one. At level 3 with
    // levelRequirements[3] = 500 and 420 experience, the label reads "To Next: 80". Past the end
    // of the table the label keeps its text.
    const size_t at = static_cast<size_t>(std::max(s->currentLevel, 0));
    if (at < s->levelRequirements.size())
        Write(expToNext, "To Next: " + std::to_string(s->levelRequirements[at] - s->currentExp));
    const float hp = static_cast<float>(h->startingHealth);
    const float atk = static_cast<float>(s->attackPower);
    const float def = static_cast<float>(s->armor);
    const float spd = static_cast<float>(s->speed);
    // Only a rise is written: health going from 120 to 135 gives " +15", while an equal or lower
    // value leaves the label as it was.
    if (hp > oldHP) Write(newHealth, " +" + Gain(hp - oldHP));
    if (atk > oldATK) Write(newDamage, " +" + Gain(atk - oldATK));
    if (def > oldDEF) Write(newArmor, " +" + Gain(def - oldDEF));
    // Speed is tested for any change, so a drop shows too, and the label carries the whole new
    // value instead of the difference.
    if (spd != oldSPD) Write(newSpeed, ">>> " + std::to_string(s->speed));
}

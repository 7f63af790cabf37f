#include "battle/EnemyController.hpp"

#include <array>
#include <utility>
#include <vector>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(EnemyController) { DescribeEnemyController(t); }

// ---------------------------------------------------------------- target choice

namespace {
BattleManager* TaggedBattle(World& world) {
    GameObject* o = world.FindWithTag("BattleManager");
    return o ? o->GetComponent<BattleManager>() : nullptr;
}

GameObject* PartySlot(const BattleManager& bm, size_t i) { return i < bm.party.size() ? bm.party[i].get() : nullptr; }

bool HeroEnabled(const GameObject& hero) {
    const auto* c = hero.GetComponent<BaseCharacterClass>();
    return c && c->enabled();
}

// A formation slot stands when it holds a hero that is not down and whose hero component runs.
bool Standing(const BattleManager& bm, size_t i) {
    GameObject* hero = PartySlot(bm, i);
    if (!hero) return false;
    const auto* health = hero->GetComponent<PlayerCharHealth>();
    return health && !health->dead && HeroEnabled(*hero);
}
}  // namespace

GameObject* EnemyController::PickTarget() {
    BattleManager* tagged = TaggedBattle(world());
    if (tagged && tagged->tenManBoss) return PickTarget10Man();
    BattleManager* bm = BattleManager::bm.get();
    // The coin is drawn on every call, before the choice, whether or not it is used.
    const bool heads = world().random().Range(1, 3) == 1;
    if (!bm) return nullptr;
    std::array<bool, 5> up{};
    for (size_t i = 0; i < up.size(); ++i) up[i] = Standing(*bm, i);
    if (up[0]) return PartySlot(*bm, 0);
    static constexpr std::array<std::pair<size_t, size_t>, 4> kPairs{{{1, 2}, {1, 4}, {2, 3}, {3, 4}}};
    for (auto [a, b] : kPairs)
        if (up[a] && up[b]) return PartySlot(*bm, heads ? a : b);
    for (size_t i = 1; i < up.size(); ++i)
        if (up[i]) return PartySlot(*bm, i);
    return nullptr;
}

GameObject* EnemyController::PickTarget10Man() {
    BattleManager* bm = BattleManager::bm.get();
    if (!bm) return nullptr;
    static constexpr std::array<std::pair<size_t, size_t>, 3> kGroups{{{0, 2}, {2, 6}, {6, 10}}};
    for (auto [first, end] : kGroups) {
        std::vector<GameObject*> members;
        for (size_t i = first; i < end; ++i)
            if (GameObject* hero = PartySlot(*bm, i); hero && HeroEnabled(*hero)) members.push_back(hero);
        if (members.empty()) continue;
        return members[static_cast<size_t>(world().random().Range(0, static_cast<int32_t>(members.size())))];
    }
    return nullptr;
}

// ---------------------------------------------------------------- state stream

void EnemyController::OnSerializeView(ViewStream& stream, bool writing) {
    EnemyHealth* health = GetComponent<EnemyHealth>();
    if (writing) {
        stream.Send(swingTimer);
        stream.Send(health ? health->currentHealth : int32_t{0});
        stream.Send(health ? health->startingHealth : int32_t{0});
        stream.Send(level);
        stream.Send(damage);
        stream.Send(armor);
        return;
    }
    float timer = 0;
    int32_t current = 0, starting = 0, lvl = 0, dmg = 0, arm = 0;
    // All six or nothing: a stream out of step changes no field.
    if (!stream.ReceiveAll(timer, current, starting, lvl, dmg, arm)) return;
    // Nothing an enemy can be: refused whole.
    if (!(timer >= 0.0f && timer <= 1000.0f) || starting < 0 || current < 0 || current > starting || lvl < 0 ||
        lvl > 1000 || dmg < 0 || dmg > 1'000'000 || arm < 0 || arm > 1'000'000) {
        RefuseRemote(*this, "the enemy stream",
                     "health " + std::to_string(current) + "/" + std::to_string(starting) + ", level " +
                         std::to_string(lvl) + ", damage " + std::to_string(dmg) + ", armour " + std::to_string(arm));
        return;
    }
    swingTimer = timer;
    if (health) {
        health->currentHealth = current;
        health->startingHealth = starting;
    }
    level = lvl;
    damage = dmg;
    armor = arm;
    ShowLevel();
}

void EnemyController::ShowLevel() {
    if (Text* t = levelText.get()) t->text = std::to_string(level);
}

// ---------------------------------------------------------------- hooks

void EnemyController::Stunned(float) {}

void EnemyController::Downed() {}

Routine EnemyController::Transformation() {
    world().services().Log("Transformation Coroutine was not overridden");
    co_await NextFrame();
}

// ---------------------------------------------------------------- speech bubble

namespace {
// The bar panel beside the bubble: its image's opacity, its first, second, fourth and fifth
// children, and the images of the children of its third child.
void ShowBarPanel(GameObject* panel, bool visible) {
    if (!panel) return;
    if (auto* img = panel->GetComponent<Image>()) img->color.a = visible ? 1.0f : 0.0f;
    for (size_t i : {size_t{0}, size_t{1}, size_t{3}, size_t{4}})
        if (GameObject* c = panel->GetChild(i)) c->SetActive(visible);
    if (GameObject* icons = panel->GetChild(2))
        for (GameObject* c : icons->children())
            if (auto* img = c->GetComponent<Image>()) img->SetEnabled(visible);
}
}  // namespace

// The speech bubble's label is its child 0; the bar panel is its parent's child 0, with five children.
FIELD_CHILD_CONTRACT(EnemyController, "dialogueBox", "0", "Text");
FIELD_CHILD_CONTRACT(EnemyController, "dialogueBox", "../0/4", "");

Routine EnemyController::PlayDialogue(std::string text) {
    Ref<EnemyController> self = this;
    co_await Wait(1.0);
    if (!self) co_return;
    GameObject* box = self->dialogueBox.get();
    if (!box) co_return;
    Ref<GameObject> panel = box->parent() ? box->parent()->GetChild(0) : nullptr;
    ShowBarPanel(panel.get(), false);
    box->SetActive(true);
    if (GameObject* first = box->GetChild(0))
        if (auto* label = first->GetComponent<Text>()) label->text = text;
    // Scaled by the current time scale, so the bubble stays 3 s of real time at any speed.
    co_await Wait(static_cast<double>(self->world().timeScale) * 3.0);
    if (!self) co_return;
    ShowBarPanel(panel.get(), true);
    if (GameObject* b = self->dialogueBox.get()) b->SetActive(false);
}

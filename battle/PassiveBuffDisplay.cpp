/*
 * Works out the passive auras a party brings into battle, shows an icon for each and applies their
 * bonuses. StartPassiveBuffs reads the party slots, counts the auras by class, turns the counts
 * into multipliers and changes the heroes' statistics in place. Priests change no statistic; they
 * are kept in a list from which Ressurect takes one at a time. ResizeBox lays the icons out again
 * whenever their number has changed. A click on a BuffIcon fills and opens the panel's shared
 * description box, which the panel's Update closes.
 */
#include "battle/PassiveBuffDisplay.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "battle/Character1Stats.hpp"
#include "battle/ResurrectingHero.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(PassiveBuffDisplay) {
    using P = PassiveBuffDisplay;
    t.Field("iconPrefab", &P::iconPrefab).Doc("Template of one aura icon: an image with a BuffIcon.")
        .Field("buffTooltip", &P::buffTooltip).Doc("The description box, with a text child, that an aura icon opens.")
        .Field("sprites", &P::sprites)
            .Doc("Aura icon sprites: 0 Knight/Paladin, 1 Priest, 2 Berserker, 3 Mage/Frost Mage, 4 Archer, 5 Monk.")
        .Method("ShowTooltip", &P::ShowTooltip);
}

REGISTER_COMPONENT(BuffIcon) {
    t.Field("button", &BuffIcon::button).Doc("The icon's button; its own Button when left empty.")
        .Method("OnButtonClick", &BuffIcon::OnButtonClick);
}

namespace {

// These values index both the sprites field and the descriptions below, so all three must keep the
// same order.
enum Aura { kKnight = 0, kPriest = 1, kBerserker = 2, kMage = 3, kArcher = 4, kMonk = 5 };

constexpr float kIconSize = 64.0f;
constexpr float kIconGap = 8.0f;
constexpr int kIconsPerRow = 5;

}  // namespace

const std::string& AuraDescription(int spriteIndex) {
    static const std::string descriptions[] = {
        "Increases HP by 5%.",
        "Will resurrect 1 party member on death.",
        "Increases Attack by 3%. Increases HP by 2%.",
        "Increases Magic Resistance by 10.",
        "Increases Attack Power 4%.",
        "Increases Defense and Magic Resistance 5%.",
    };
    // A static string, because the function returns a reference that must stay valid after the
    // call.
    static const std::string none;
    if (spriteIndex < 0 || spriteIndex > 5) return none;
    return descriptions[spriteIndex];
}

void PassiveBuffDisplay::Awake() {
    gc = GameController::gameController.get();
    if (GameController* c = gc.get()) levelRequired = c->passiveLearnLevel;
}

void PassiveBuffDisplay::Update() {
    if (!countingDown) return;
    // Plain world time, not scaled by battleSpeed, so the box stays open equally long at any
    // battle speed.
    hideTimer += world().deltaTime();
    if (hideTimer > 2.0f) {
        if (GameObject* box = buffTooltip.get()) box->SetActive(false);
        countingDown = false;
    }
}

void PassiveBuffDisplay::AddIcon(int spriteIndex) {
    if (!iconPrefab) return;
    GameObject* icon = world().Instantiate(iconPrefab, gameObject());
    if (!icon) return;
    // Only the upper bound is tested, as callers pass Aura values, which are never negative. A
    // sprites list that is too short gives an icon without a sprite instead of a read past its
    // end.
    if (auto* image = icon->GetComponent<Image>())
        image->sprite = spriteIndex < static_cast<int>(sprites.size()) ? sprites[spriteIndex] : std::string();
}

std::vector<GameObject*> PassiveBuffDisplay::Icons() const {
    std::vector<GameObject*> icons;
    // Children already marked for destruction are left out, so an icon that Ressurect has just
    // destroyed takes no place in the new layout.
    for (GameObject* child : gameObject()->children())
        if (!child->destroyPending()) icons.push_back(child);
    return icons;
}

Routine PassiveBuffDisplay::StartPassiveBuffs() {
    co_await Wait(0.2f);
    GameController* controller = gc.get();
    // Awake may have run before the controller existed, so it is looked up once more.
    if (!controller) controller = GameController::gameController.get();
    if (!controller || !controller->enableAdvancedSpells) {
        gameObject()->SetActive(false);
        co_return;
    }
    party.clear();
    priests.clear();
    // Party slots are numbered from 1; empty ones are skipped.
    for (int n = 1; n <= 10; ++n)
        if (GameObject* hero = controller->partySlot(n).get()) party.emplace_back(hero);

    const PartyManager* pm = PartyManager::pm.get();
    for (const Ref<GameObject>& member : party) {
        GameObject* hero = member.get();
        if (!hero) continue;
        const Character1Stats* stats = hero->GetComponent<Character1Stats>();
        // A hero below the learning level brings no aura, but it stays in party and so still
        // receives the bonuses of the others.
        if (!stats || stats->currentLevel < levelRequired) continue;
        const std::string cls = pm ? pm->GetClass(hero) : stats->characterName;
        if (cls == "Knight" || cls == "Paladin") {
            ++knightsInParty;
            AddIcon(kKnight);
        } else if (cls == "Priest") {
            ++priestsInParty;
            AddIcon(kPriest);
            if (auto* priest = hero->GetComponent<ResurrectingHero>()) priests.emplace_back(priest);
        } else if (cls == "Berserker") {
            ++berserkersInParty;
            AddIcon(kBerserker);
        } else if (cls == "Mage" || cls == "Frost Mage") {
            ++magesInParty;
            AddIcon(kMage);
        } else if (cls == "Archer") {
            ++archersInParty;
            AddIcon(kArcher);
        } else if (cls == "Monk") {
            ++monksInParty;
            AddIcon(kMonk);
        }
    }
    // Bonuses of the same kind add up and do not multiply: 2 knights and 1 berserker give 0.10 +
    // 0.02 + 1 = 1.12, so 500 health becomes 560.
    healthMultiplier = static_cast<float>(knightsInParty) * 0.05f + static_cast<float>(berserkersInParty) * 0.02f + 1.0f;
    damageMultiplier = static_cast<float>(berserkersInParty) * 0.03f + static_cast<float>(archersInParty) * 0.04f + 1.0f;
    defenseMultiplier = static_cast<float>(monksInParty) * 0.05f + 1.0f;

    if (priestsInParty > 0) {
        // The battle manager two levels above the panel comes first; the shared one is the
        // fallback. Ressurect later takes 1 off this count for each priest it uses.
        GameObject* grand = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
        BattleManager* battle = grand ? grand->GetComponent<BattleManager>() : nullptr;
        if (!battle) battle = BattleManager::bm.get();
        if (battle) battle->priestRessurectionsAvailable = priestsInParty;
    }
    // Priests are left out of this sum because their aura changes no statistic, but they count
    // below, where a party without any aura hides the panel.
    if (knightsInParty + berserkersInParty + magesInParty + archersInParty + monksInParty > 0) ApplyStatBuffs();
    ResizeBox();
    if (knightsInParty + priestsInParty + berserkersInParty + magesInParty + archersInParty + monksInParty == 0)
        gameObject()->SetActive(false);
}

void PassiveBuffDisplay::ApplyStatBuffs() {
    for (const Ref<GameObject>& member : party) {
        GameObject* hero = member.get();
        if (!hero) continue;
        if (auto* health = hero->GetComponent<PlayerCharHealth>()) {
            // Scales the values in place, so a second call would compound the bonus. Maximum and
            // current health take the same factor, which keeps a wounded hero at about the same
            // share of its health.
            health->startingHealth = RoundToInt(healthMultiplier * static_cast<float>(health->startingHealth));
            health->currentHealth = RoundToInt(healthMultiplier * static_cast<float>(health->currentHealth));
        }
        if (auto* stats = hero->GetComponent<Character1Stats>()) {
            stats->damage = RoundToInt(damageMultiplier * static_cast<float>(stats->damage));
            stats->attackPower = RoundToInt(damageMultiplier * static_cast<float>(stats->attackPower));
            stats->armor = RoundToInt(defenseMultiplier * static_cast<float>(stats->armor));
            stats->resistance += 5 * monksInParty + 10 * magesInParty;
        }
    }
}

void PassiveBuffDisplay::Ressurect() {
    for (auto it = priests.begin(); it != priests.end(); ++it) {
        ResurrectingHero* priest = it->get();
        if (!priest || !priest->enabled()) continue;
        const auto* health = priest->GetComponent<PlayerCharHealth>();
        // Only a living priest can be used; one that has fallen is passed over and stays in the
        // list.
        if (!health || health->currentHealth < 1) continue;
        priest->waitingToRessurect = true;
        priest->canStillRessurect = false;
        if (BattleManager* battle = BattleManager::bm.get()) battle->priestRessurectionsAvailable -= 1;
        // Erasing makes the iterator invalid, so the loop has to end here. It also means each
        // priest is used once.
        priests.erase(it);
        break;
    }
    for (GameObject* icon : Icons()) {
        auto* image = icon->GetComponent<Image>();
        // Priest icons all look alike, so the first one found can go, whichever priest was used.
        if (image && sprites.size() > kPriest && image->sprite == sprites[kPriest]) {
            world().Destroy(icon);
            break;
        }
    }
    ResizeBox();
}

void PassiveBuffDisplay::ResizeBox() {
    std::vector<GameObject*> icons;
    for (GameObject* icon : Icons())
        if (icon->activeSelf()) icons.push_back(icon);
    const int count = static_cast<int>(icons.size());
    // At least 1, so that an empty panel does not divide by zero below.
    const int perRow = count > kIconsPerRow ? kIconsPerRow : std::max(count, 1);
    // Rounds up: 7 icons at 5 per row make (7 + 4) / 5 = 2 rows, and the box becomes 5 * 72 + 8 =
    // 368 wide and 2 * 72 + 8 = 152 high.
    const int rows = (count + perRow - 1) / perRow;
    if (auto* box = GetComponent<RectTransform>())
        box->sizeDelta = {perRow * (kIconSize + kIconGap) + kIconGap, std::max(rows, 1) * (kIconSize + kIconGap) + kIconGap};
    for (int i = 0; i < count; ++i) {
        auto* rect = icons[i]->GetComponent<RectTransform>();
        if (!rect) continue;
        const int col = i % perRow;
        const int row = i / perRow;
        // Anchor and pivot sit at the top-left corner, so rows go down with negative y. The icon
        // with index 6 falls in column 1, row 1, at (80, -80).
        rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
        rect->pivot = {0.0f, 1.0f};
        rect->sizeDelta = {kIconSize, kIconSize};
        rect->anchoredPosition = {kIconGap + col * (kIconSize + kIconGap), -(kIconGap + row * (kIconSize + kIconGap))};
    }
}

void PassiveBuffDisplay::ShowTooltip() {
    // Only starts the countdown; the icon has already opened the box. Another click sets the timer
    // back, giving the new text its full 2 seconds.
    countingDown = true;
    hideTimer = 0.0f;
}

// ---------------------------------------------------------------- icons

void BuffIcon::Start() {
    if (!button) button = GetComponent<Button>();
    // The listener holds a plain this, so the icon must live as long as the button can call it.
    if (Button* b = button.get()) b->AddListener([this] { OnButtonClick(); });
}

void BuffIcon::OnButtonClick() {
    // The panel is looked for only in the direct parent, which is where AddIcon puts each icon.
    PassiveBuffDisplay* panel = gameObject()->parent() ? gameObject()->parent()->GetComponent<PassiveBuffDisplay>() : nullptr;
    if (!panel) return;
    buffTooltip = panel->buffTooltip;
    GameObject* box = buffTooltip.get();
    if (!box) return;
    box->SetActive(true);
    if (Text* text = box->GetComponentInChildren<Text>(true)) text->text = Description();
    panel->ShowTooltip();
}

std::string BuffIcon::Description() const {
    PassiveBuffDisplay* panel = gameObject()->parent() ? gameObject()->parent()->GetComponent<PassiveBuffDisplay>() : nullptr;
    const auto* image = GetComponent<Image>();
    if (!panel || !image) return {};
    // An icon does not store its aura; it is found again by comparing sprites. Each aura therefore
    // needs a sprite of its own, or the first match would supply the text.
    for (size_t i = 0; i < panel->sprites.size(); ++i)
        if (panel->sprites[i] == image->sprite) return AuraDescription(static_cast<int>(i));
    return {};
}

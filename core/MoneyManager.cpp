#include "core/MoneyManager.hpp"

#include <algorithm>
#include <limits>

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

WorldLocal<Ref<MoneyManager>> MoneyManager::mm;
PB_STATIC_RESET([] { MoneyManager::mm.reset(); });

REGISTER_COMPONENT(MoneyManager) {
    t.Field("currentGold", &MoneyManager::currentGold)
        .Doc("The player's gold.")
        .Field("currentRubies", &MoneyManager::currentRubies)
        .Doc("The player's rubies.")
        .Field("moneyText", &MoneyManager::moneyText)
        .Doc("The label that shows the gold on the current screen; may be left empty.")
        .Method("AddMoney", &MoneyManager::AddMoney)
        .Method("AddRubies", &MoneyManager::AddRubies);
}

namespace {
// An amount that would leave the wallet's range (0 up to the 32-bit top, what the player
// record takes) stops at its end instead of wrapping round: a wallet near the top must not
// turn into a debt, and no debt is ever saved.
int32_t AddClamped(int32_t amount, int32_t delta, World& world, const char* what) {
    const int64_t sum = static_cast<int64_t>(amount) + delta;
    const int64_t lo = 0;
    const int64_t hi = std::numeric_limits<int32_t>::max();
    if (sum < lo || sum > hi) world.services().Log(std::string("Wallet ") + what + " hit the end of its range");
    return static_cast<int32_t>(std::clamp(sum, lo, hi));
}
}  // namespace

void MoneyManager::Awake() { mm = this; }

void MoneyManager::Start() { UpdateMoneyText(); }

bool MoneyManager::Spend(int32_t price) {
    if (!CanAfford(price)) return false;
    AddMoney(-price);
    return true;
}

void MoneyManager::AddMoney(int32_t moneyToAdd) {
    currentGold = AddClamped(currentGold, moneyToAdd, world(), "gold");
    UpdateMoneyText();
}

void MoneyManager::AddRubies(int32_t moneyToAdd) {
    currentRubies = AddClamped(currentRubies, moneyToAdd, world(), "rubies");
    UpdateMoneyText();
}

void MoneyManager::UpdateMoneyText() {
    if (Text* label = moneyText.get()) label->text = FormatGold(currentGold);
}

std::string FormatGold(int32_t amount) {
    // Through 64 bits so that the lowest 32-bit value has a positive magnitude too.
    int64_t magnitude = amount < 0 ? -static_cast<int64_t>(amount) : amount;
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (amount < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

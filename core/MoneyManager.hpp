#pragma once
#include "platform/engine/WorldLocal.hpp"
// The wallet: the player's gold and rubies, reached through MoneyManager::mm. Callers test the
// amount before spending; the wallet itself never refuses. The gold label of the current
// screen (when there is one) always shows the gold.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.hpp"

class Text;

class MoneyManager : public Component {
public:
    static WorldLocal<Ref<MoneyManager>> mm;

    int32_t currentGold = 0;
    int32_t currentRubies = 0;
    // The gold label of the current screen; may be absent.
    Ref<Text> moneyText;

    void Awake() override;
    void Start() override;

    // Whether the gold covers a price; every gold price of the game is tested here.
    bool CanAfford(int32_t price) const { return currentGold >= price; }
    // Takes a price in gold when the gold covers it; false (and nothing taken) when it does not.
    bool Spend(int32_t price);
    // Signed adds: a negative amount spends. Both refresh the gold label.
    void AddMoney(int32_t moneyToAdd);
    void AddRubies(int32_t moneyToAdd);
    // Shows currentGold on the gold label, when there is one.
    void UpdateMoneyText();
};

// Whole number with group separators and no decimals: 12345 -> "12,345", -1000 -> "-1,000".
std::string FormatGold(int32_t amount);

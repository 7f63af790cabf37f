#pragma once
// The character menu's hire page: one hire button per class, the wallet's gold and rubies,
// and the ruby offers that unlock the Frost Mage and the Paladin. Opening the page refreshes
// every button's lock and preview model.
#include "platform/engine/GameObject.hpp"

class Text;

class HirePage : public Component {
public:
    Ref<Text> goldText;
    Ref<Text> rubyText;

    void OnEnable() override;
    void Update() override;
};

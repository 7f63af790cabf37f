#pragma once
// The price line of a hire card: the class's price as the card's hire button reads it, so the
// player sees what each recruit costs before choosing one.
#include "platform/engine/GameObject.hpp"

class HireButton;

class HirePriceLabel : public Component {
public:
    void Start() override { Refresh(); }
    // Prices change with the roster (each recruit raises them), so the line follows every frame.
    void Update() override { Refresh(); }
    void Refresh();

private:
    Ref<HireButton> button_;
};

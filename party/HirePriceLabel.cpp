/*
 * Writes the price read from the nearest hire button above this object into its own text; the
 * button is searched for until found, then kept.
 */
#include "party/HirePriceLabel.hpp"

#include <string>

#include "party/HireButton.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(HirePriceLabel) {}

void HirePriceLabel::Refresh() {
    if (!button_)
        for (GameObject* g = gameObject()->parent(); g && !button_; g = g->parent()) button_ = g->GetComponent<HireButton>();
    const HireButton* b = button_.get();
    Text* text = GetComponent<Text>();
    if (!b || !text) return;
    const std::string line = std::to_string(b->Price()) + " Gold";
    if (text->text != line) text->text = line;
}

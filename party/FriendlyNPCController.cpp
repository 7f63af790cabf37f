/*
 * Turns a tap in the world into the character's answer: Update finds what was tapped, and OnTapped
 * opens the shop or greets.
 */
#include "party/FriendlyNPCController.hpp"

#include "core/GameController.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(FriendlyNPCController) {
    t.Field("vendor", &FriendlyNPCController::vendor)
        .Doc("The character is the vendor: a tap on it opens the shop; otherwise it greets the player.")
        .Method("OnTapped", &FriendlyNPCController::OnTapped);
}

void FriendlyNPCController::Start() {
    // The search takes in inactive children, so a model that is hidden at the start is posed too.
    if (Animator* animator = GetComponentInChildren<Animator>(true)) animator->SetBool("MenuMode", true);
}

void FriendlyNPCController::Update() {
    Input& input = world().input();
    if (!input.GetMouseButtonDown(0)) return;
    // A tap that lands on the character's collider (its own or a child's).
    for (GameObject* hit = ui::WorldTapAt(world(), input.mousePosition()); hit; hit = hit->parent())
        if (hit == gameObject()) {
            OnTapped();
            return;
        }
}

void FriendlyNPCController::OnTapped() {
    if (vendor) {
        // The shop opens by having its canvas enabled; a vendor that finds no shop canvas does
        // nothing and gives no greeting either.
        if (GameObject* shop = world().FindWithTag("Shop"))
            if (Canvas* canvas = shop->GetComponent<Canvas>()) canvas->SetEnabled(true);
        return;
    }
    if (GameController* gc = GameController::gameController.get())
        gc->CreateSimpleMessage("Hello, I'm an NPC. there isnt very much going on here yet");
}

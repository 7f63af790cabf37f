#include "party/PartyList.hpp"

#include <stdexcept>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "party/ListFrame.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"

WorldLocal<Ref<GameObject>> PartyList::objectBeingDragged;
PB_STATIC_RESET([] { PartyList::objectBeingDragged.reset(); });

REGISTER_COMPONENT(PartyList) {
    using P = PartyList;
    t.Field("partyFrame", &P::partyFrame)
        .Field("frame1", &P::frame1)
        .Field("frame2", &P::frame2)
        .Field("frame3", &P::frame3)
        .Field("frame4", &P::frame4)
        .Field("frame5", &P::frame5)
        .Field("frame6", &P::frame6)
        .Field("frame7", &P::frame7)
        .Field("frame8", &P::frame8)
        .Field("frame9", &P::frame9)
        .Field("frame10", &P::frame10)
        .Method("MakeFrames", &P::MakeFrames)
        .Method("Refresh", &P::Refresh);
}

Ref<GameObject>& PartyList::frameSlot(int n) {
    switch (n) {
        case 1: return frame1;
        case 2: return frame2;
        case 3: return frame3;
        case 4: return frame4;
        case 5: return frame5;
        case 6: return frame6;
        case 7: return frame7;
        case 8: return frame8;
        case 9: return frame9;
        case 10: return frame10;
    }
    throw std::out_of_range("roster list entry " + std::to_string(n));
}

void PartyList::Awake() {
    objectBeingDragged.reset();
    gameController = GameController::gameController;
    partyManager = PartyManager::pm;
}

void PartyList::Start() { MakeFrames(); }

void PartyList::MakeFrames() {
    GameController* gc = GameController::gameController.get();
    if (gc && partyFrame) {
        for (int n = 1; n <= 10; ++n) {
            GameObject* hero = gc->partySlot(n).get();
            if (!hero || frameSlot(n).get()) continue;
            GameObject* entry = world().Instantiate(partyFrame, gameObject()->transform.position(), Quaternion{}, gameObject());
            frameSlot(n) = entry;
            if (auto* frame = entry->GetComponent<ListFrame>()) frame->character = hero;
        }
    }
    Refresh();
}

void PartyList::Refresh() {
    for (ListFrame* frame : world().FindObjectsOfType<ListFrame>()) frame->UpdateText();
}

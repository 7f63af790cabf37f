/*
 * Makes the roster entries from one template for the heroes in the game controller's party slots,
 * and holds the entry now being dragged in a static that ListFrame sets and clears. Start calls
 * MakeFrames, which gives new entries their hero and then calls Refresh to rewrite the texts.
 */
#include "party/PartyList.hpp"

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "party/ListFrame.hpp"
#include "party/RosterFrames.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"

WorldLocal<Ref<GameObject>> PartyList::objectBeingDragged;
PB_STATIC_RESET([] { PartyList::objectBeingDragged.reset(); });

REGISTER_COMPONENT(PartyList) {
    using P = PartyList;
    t.Field("partyFrame", &P::partyFrame)
        .Doc("Template of one roster entry.")
        .Field("frame1", &P::frame1)
        .Doc("Roster entry 1, made from partyFrame.")
        .Field("frame2", &P::frame2)
        .Doc("Roster entry 2, made from partyFrame.")
        .Field("frame3", &P::frame3)
        .Doc("Roster entry 3, made from partyFrame.")
        .Field("frame4", &P::frame4)
        .Doc("Roster entry 4, made from partyFrame.")
        .Field("frame5", &P::frame5)
        .Doc("Roster entry 5, made from partyFrame.")
        .Field("frame6", &P::frame6)
        .Doc("Roster entry 6, made from partyFrame.")
        .Field("frame7", &P::frame7)
        .Doc("Roster entry 7, made from partyFrame.")
        .Field("frame8", &P::frame8)
        .Doc("Roster entry 8, made from partyFrame.")
        .Field("frame9", &P::frame9)
        .Doc("Roster entry 9, made from partyFrame.")
        .Field("frame10", &P::frame10)
        .Doc("Roster entry 10, made from partyFrame.")
        .Method("MakeFrames", &P::MakeFrames)
        .Method("Refresh", &P::Refresh);
}

Ref<GameObject>& PartyList::frameSlot(int n) { return rosterframes::Field(*this, n, "roster list entry"); }

void PartyList::Awake() {
    // The static outlives a single list, so a drag that never reached its end is forgotten here.
    objectBeingDragged.reset();
    gameController = GameController::gameController;
    partyManager = PartyManager::pm;
}

void PartyList::Start() { MakeFrames(); }

void PartyList::MakeFrames() {
    // Without a game controller no entry is made, but the existing ones are still rewritten.
    if (GameController* gc = GameController::gameController.get())
        rosterframes::MakeMissing(
            *this, partyFrame, 10, Quaternion{}, [gc](int n) { return gc->partySlot(n).get(); },
            [](GameObject& entry, GameObject& hero) {
                // Only the hero is stored here; the texts are written by Refresh, and the icon by
                // the entry's own Start.
                if (auto* frame = entry.GetComponent<ListFrame>()) frame->character = &hero;
            });
    Refresh();
}

void PartyList::Refresh() {
    // The search takes in the whole world, so entries outside this list are rewritten too.
    for (ListFrame* frame : world().FindObjectsOfType<ListFrame>()) frame->UpdateText();
}

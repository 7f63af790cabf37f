#pragma once
// The roster list of the character menu: one entry per roster hero object, in list order.
// Its entry fields frame1 .. frame10 name the entry shown for roster entry 1 .. 10, so roster
// entry N, hero object N and entry field N always stand for one unit.
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"

class GameController;
class PartyManager;

class PartyList : public Component {
public:
    // The roster entry being dragged now, or none.
    static WorldLocal<Ref<GameObject>> objectBeingDragged;

    Prefab partyFrame;  // scene data: the template of one roster entry
    Ref<GameObject> frame1, frame2, frame3, frame4, frame5, frame6, frame7, frame8, frame9, frame10;
    Ref<GameController> gameController;
    Ref<PartyManager> partyManager;

    void Awake() override;
    void Start() override;

    // Creates the entries that are missing (a new entry goes to the end of the list), then
    // refreshes every entry's texts.
    void MakeFrames();
    void Refresh();

    Ref<GameObject>& frameSlot(int n);
};

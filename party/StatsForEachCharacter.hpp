#pragma once
// The post-battle panel's row of hero frames: one frame per occupied formation position, in
// formation order without gaps (positions 0 to 4, and 5 to 9 in ten-hero battles).
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class GameController;

class StatsForEachCharacter : public Component {
public:
    Prefab statsReadout;  // one hero frame, carrying a PostGameStats
    Ref<GameObject> frame1, frame2, frame3, frame4, frame5, frame6, frame7, frame8, frame9, frame10;
    Ref<GameController> gameController;

    // Made once per battle end; frames already made stay.
    void MakeFrames();
    Ref<GameObject>& frameSlot(int n);
};

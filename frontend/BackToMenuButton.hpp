#pragma once
// The back control of a battle scene. It records the stage or arena level as cleared when the
// battle was won (campaign stages and arena levels only; challenge stages keep their best time,
// which the battle's completion stores), copies the heroes back into the roster, saves and
// loads the return scene: the explore scene once it has been entered, the main menu after the
// simulator, the arenas, the online battles and the raid, else the world map. Online it leaves
// the room and records nothing; ten-hero battles record nothing. Leaving a battle that is still
// being fought asks first: that fight counts for nothing.
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class BattleManager;
class Button;

class BackToMenuButton : public Component {
public:
    Ref<Button> button;
    Ref<BattleManager> bm;
    // The open "leave the battle?" box, if any.
    Ref<GameObject> confirmBox;

    // Binds its own tap as soon as it exists, so the control works from the scene's first frame.
    void Awake() override;
    void OnButtonClick();
    // Leaves without asking (the confirmation's yes).
    void Leave();

    // The scene the back control returns to from a battle at this build index.
    static int ReturnScene(int buildIndex, bool exploreMode);
    // The campaign stage a clear at this build index records, or 0 when it records none.
    static int32_t CampaignStageOf(int buildIndex);

private:
    bool BattleInProgress() const;
    void AskFirst();
};

#pragma once
// The camera director on the scene's main camera. Combat routines, the battle manager, the
// story and the menus steer it by writing cameraMode (and camTarget); once per frame, after
// every other component, it places the camera and its aim object for the mode and turns the
// camera to the aim.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/PositionMemo.hpp"
#include "platform/engine/World.hpp"

enum class CameraModes : int32_t {
    Incomming = 0,
    Swing = 1,
    Revolve = 2,
    Still = 3,
    Manual = 4,
    Focus = 5,
    FocusBehind = 6,
    SpellView = 7,
    CharMenu = 8,
    Lineup = 9,
    PvpPlayer2End = 10,
    ActorTalking = 11,
    dynamicActorFocus = 12,
    // No camera work: a story line carrying it leaves the camera as it is.
    Nullish = 13,
};
ENUM_NAMES(CameraModes, {"Incomming", CameraModes::Incomming}, {"Swing", CameraModes::Swing}, {"Revolve", CameraModes::Revolve}, {"Still", CameraModes::Still}, {"Manual", CameraModes::Manual}, {"Focus", CameraModes::Focus}, {"FocusBehind", CameraModes::FocusBehind}, {"SpellView", CameraModes::SpellView}, {"CharMenu", CameraModes::CharMenu}, {"Lineup", CameraModes::Lineup}, {"PvpPlayer2End", CameraModes::PvpPlayer2End}, {"ActorTalking", CameraModes::ActorTalking}, {"dynamicActorFocus", CameraModes::dynamicActorFocus}, {"Nullish", CameraModes::Nullish});

// What the camera reads of a running battle: filled in at start-up by the layer that runs the
// battles; with nothing filled in (a world without one) the camera sees no battle.
struct CameraBattleView {
    // Sets target to the battle's first target slot when the battle has one.
    std::function<void(World&, Ref<GameObject>& target)> firstTarget;
    // Whether the incoming wave stands at its places.
    std::function<bool(World&)> waveInPlace;
    // Calls back once for every live hero object of the battle's party, in its order.
    std::function<void(World&, const std::function<void(GameObject&)>&)> eachHero;
    static CameraBattleView& Get();
};

class MainCamera : public Component {
public:
    // ---- scene data
    // Units per second (eased by the swing).
    float speed = 1.0f;
    float fastSpeed = 6.0f;
    // Pace of the story pan; 0 is taken as 1.
    float panSpeed = 1.0f;
    Ref<GameObject> cameraAim;
    float height = 3.0f;
    // Its position is the ordinary battle view.
    Ref<GameObject> manualPositioner;
    // In the target's own axes: x along its right, y up, z along its forward.
    Vector3 actorTalkingOffset{0, 1.5f, 3.0f};
    Vector3 actorTalkingEndPoint{1.5f, 1.5f, 3.0f};
    // 0 is taken as 0.5.
    float actorHeight = 0.5f;

    // ---- steering
    CameraModes cameraMode = CameraModes::Swing;
    Ref<GameObject> camTarget;

    // ---- state
    float distance = 0;
    Vector3 startPosition{};
    Vector3 targetPosition{};
    Vector3 moveDir{};
    float camTimer = 0;
    CameraModes last = CameraModes::Swing;
    bool mainMenu = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SwingMode();
    void ResetCameraMotion() { camTimer = 0; }
    // The main menu's swipes: the next and the previous hero of the roster.
    void FocusNextParty();
    void FocusPreviousParty();
    // The menu's stats readout of the hero the swipes land on (set by the menu, if any).
    std::function<void(GameObject&)> onShowStats;

    // The director of the current scene, or nullptr.
    static MainCamera* Find(World& world) { return world.FindObjectOfType<MainCamera>(); }
    // The smoothstep of the story pan: 3t^2 - 2t^3 for t clamped to 0..1.
    static float SmoothStep01(float t);

    static constexpr float kSwingSeconds = 4.5f;
    static constexpr float kPanSeconds = 6.0f;

private:
    void Step(float dt);
    // One step of each mode.
    void FlyIn(float dt);
    void Swing(float dt);
    void Revolve(float dt);
    void Still();
    void Manual();
    void Focus();
    void FocusBehind();
    void SpellView();
    void CharMenu(float dt);
    void Lineup(float dt);
    void ActorTalking();
    void DynamicActorFocus(float dt);
    // The close-up spot of the menus' modes: an enemy from the party's side, a hero from the
    // front, inFront units away.
    Vector3 CloseUpSpot(const GameObject& target, float inFront) const;
    void MoveCameraToward(Vector3 p, float unitsPerSecond, float dt);
    void MoveAimToward(Vector3 p, float unitsPerSecond, float dt);
    void PlaceCamera(Vector3 p);
    void PlaceAim(Vector3 p);
    Vector3 AimPosition() const;
    // The camera's backward direction with its vertical part removed (not renormalised).
    Vector3 FlatBackward() const;
    // Takes the first enemy target slot when there is no target; false when nothing moves.
    bool ActorTarget();
    Vector3 ActorPoint(const GameObject& target, Vector3 offset) const;
    // The Focus spot, backed away from the aim along its own line as far as it takes to keep
    // the battle's party in the picture.
    Vector3 PartyInView(Vector3 aim, Vector3 spot);
    // The last PartyInView and all it looked at: while none of it changes (a close-up of an
    // enemy and a party that stand still), the camera stays at the same spot without the search.
    struct PartyView {
        bool known = false;
        Vector3 aim{}, spot{}, eye{};
        float fieldOfView = 0, nearClip = 0;
        Vector2 screen{};
        std::vector<Vector3> points;
    } partyView_;
    std::vector<Vector3> partyPoints_;
    // The camera's chain of transforms and its aim as the last turn to the aim left them: while
    // neither changed, the turn would give the rotation the camera already has.
    PositionMemo turnedFrom_;
    Vector3 turnedTo_{};
    bool turned_ = false;
    static constexpr float kHeroHeight = 2.2f;
    // Of the half-width and half-height of the picture, how much the party may fill.
    static constexpr float kFocusMargin = 0.85f;
    static constexpr float kFocusMaxPullBack = 6.0f;
    // Shows the hero's stats readout in the menu (when the menu has one).
    void ShowStats(GameObject* hero);

    // The mode as the scene data left it, to see whether someone directed the camera before
    // its first frame.
    CameraModes awakeMode_ = CameraModes::Swing;
};

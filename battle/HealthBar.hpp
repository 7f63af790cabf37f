#pragma once
// The world health frame above every unit: HealthBarFaceCamera turns it to the camera and keeps
// its size on screen, AdjustHealthFrameHeight lifts frames that would hide one another and lets
// them settle back, HealthBarColor colours the fill from green through yellow to red (the
// opponent's bars red in a versus battle). BarManager shows the screen bar group of each hero.
#include <cstdint>

#include "platform/engine/ComponentMemo.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/LookupMemo.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/PositionMemo.hpp"

class BattleManager;
class Image;
class RectTransform;
class Slider;

// On a health slider.
class HealthBarColor : public Component {
public:
    Ref<BattleManager> bm;

    void Start() override;
    void LateUpdate() override;

    // The fill colour of a bar at value v of maximum max (each channel clamped to 0..1).
    static Color ColorFor(float value, float maxValue);

private:
    Image* FillImage(Slider* slider);
    // What the last look found, at the world's lookup epoch of that look (a manager missing
    // then is missing still: a tag or an object that came would have moved the epoch).
    struct Found {
        bool valid = false;
        uint64_t epoch = 0;
        Slider* slider = nullptr;
        Ref<RectTransform> fillRef;
        Image* fill = nullptr;
        Ref<BattleManager> managerRef;
        BattleManager* manager = nullptr;
    } found_;
    ComponentMemo<Slider> slider_;
    ComponentMemo<Image> fillImage_, ownImage_;
    bool loggedMissingManager_ = false;
    bool loggedMissingView_ = false;
};

// On the health frame.
class HealthBarFaceCamera : public Component {
public:
    // The distance to the camera, at least kMinDistance.
    float camDistance = kMinDistance;
    // The frame's local scale in its first frame.
    Vector3 startScale{1, 1, 1};

    void Start() override;
    void LateUpdate() override;

    static constexpr float kMinDistance = 3.33f;
    // The frame's scale grows by this share of its distance, so it keeps its size on screen.
    float ScaleFactor() const { return camDistance * 0.2f; }

private:
    // The last direction looked along and its rotation: a frame and a camera that hold still
    // turn the frame to the same rotation without working it out again.
    bool looked_ = false;
    Vector3 lookedAlong_{};
    Quaternion lookRotation_{};
    // The local turn the last look gave the frame: with the frame, its parents and the look
    // unchanged since, turning it again would give the same.
    bool turned_ = false;
    Quaternion turnedTo_{};
    // The camera's forward axis for its last turn.
    bool haveForward_ = false;
    Quaternion cameraTurn_{};
    Vector3 cameraForward_{};
    TagLookup camera_{"MainCamera"};
    PositionMemo cameraPose_, pose_;
    // What the last look left: the size the frame grows from and the distance.
    struct Left {
        bool valid = false;
        Vector3 startScale{};
        float distance = 0;
    } left_;
};

// On the object directly under the health frame (the frame's spacing object).
class AdjustHealthFrameHeight : public Component {
public:
    // The object's world height in its first frame.
    float startY = 0;
    // A hero's frame.
    bool player = false;
    // Where the frame is heading; height 0 means nowhere.
    Vector3 targetPosition{};
    // Every look casts both rays against every frame, remembering nothing of the last look (to
    // check that what is remembered answers the same).
    bool lookAfresh = false;

    void Start() override;
    void LateUpdate() override;

    // A frame's hit area: a rectangle facing the camera, kHitWidth x kHitHeight canvas units
    // scaled with the frame.
    static constexpr float kHitWidth = 150.0f;
    static constexpr float kHitHeight = 30.0f;
    // How far the frame's rays look toward the camera.
    static constexpr float kRayLength = 50.0f;

    // What one of the frame's two rays found the last time, with the ray, the camera's turn and
    // the spacing epoch of that look: the same ray cast again is tried only against the areas
    // changed since and the one it hit, which would give the same answer as a try of them all.
    struct RaySeen {
        bool valid = false;
        uint64_t epoch = 0;
        Vector3 origin{}, direction{};
        Quaternion turn{};
        // Compared with the areas' objects only, never followed.
        const GameObject* hit = nullptr;
    };

private:
    TagLookup camera_{"MainCamera"};
    PositionMemo cameraPose_;
    ComponentMemo<HealthBarFaceCamera> face_;
    // This object's entry in the frames' areas, kept between looks.
    size_t ownIndex_ = 0;
    // The last look stood the frame still, and what it looked at: when none of it has changed,
    // the next look would stand it still again.
    bool settled_ = false;
    struct Seen {
        uint64_t epoch = 0;
        Vector3 camera{};
        Quaternion turn{};
        float startY = 0, factor = 0;
        // The second ray was cast too.
        bool second = false;
    } seen_;
    RaySeen firstRay_, secondRay_;
};

// The screen's bar groups of the heroes in party slots 2..10 (the first hero's group is not
// switched).
class BarManager : public Component {
public:
    Ref<GameObject> bars2, bars3, bars4, bars5, bars6, bars7, bars8, bars9, bars10;

    void Update() override;
};

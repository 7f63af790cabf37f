/*
 * Gives the dungeon's actors their behaviour for each frame and registers the fields that can be
 * tuned. The player's Update adds the stick's value to the keyboard axes, turns the sum by the
 * camera's heading and moves the character controller; foes and the camera read the resulting
 * position through the "Player" tag. A key sets unlocked on doors of its colour, a touch then sets
 * openSesame, and the door's own Update sinks it.
 */
#include "modes/explore/ExploreActors.hpp"

#include "core/GameController.hpp"
#include "items/ItemChest.hpp"
#include "modes/explore/OverworldManager.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Pointer.hpp"

// Written while the avatar walks and read back in Start, so an avatar created later in the same
// world begins where the last one walked.
WorldLocal<Vector3> ExploreModePlayer::lastKnownPosition;

REGISTER_COMPONENT(ExploreModeEnemy) {
    t.Field("fightIndex", &ExploreModeEnemy::fightIndex, FieldRange{0, 1000})
        .Doc("Build index of the battle scene this foe starts.")
        .Field("speed", &ExploreModeEnemy::speed, FieldRange{0, 100})
        .Doc("How fast the foe chases, in units of distance per second.");
}
REGISTER_COMPONENT(TouchStick) {
    t.Field("radius", &TouchStick::radius, FieldRange{1, 2000})
        .Doc("How far a drag goes for a full step, in reference units of the screen.");
}
REGISTER_COMPONENT(ExploreModePlayer) {
    t.Field("speed", &ExploreModePlayer::speed, FieldRange{0, 100})
        .Doc("Walking speed, in units of distance per second.")
        .Field("turnSpeed", &ExploreModePlayer::turnSpeed, FieldRange{0, 100000})
        .Doc("How fast the avatar turns to where it walks, in degrees per second.")
        .Field("gravity", &ExploreModePlayer::gravity, FieldRange{0, 1000})
        .Doc("Downward pull, in units of distance per second squared.")
        .Field("camera", &ExploreModePlayer::camera)
        .Doc("The camera whose view turns the controls (up on the screen walks away from it).");
}
REGISTER_COMPONENT(DoorController) {
    t.Field("unlocked", &DoorController::unlocked)
        .Doc("Whether the door sinks when touched (a key of its colour sets it).")
        .Field("lockColor", &DoorController::lockColor)
        .Doc("The colour of the key that unlocks the door.");
}
REGISTER_COMPONENT(DoorKey) {
    t.Field("lockColor", &DoorKey::lockColor).Doc("The colour of the doors the key unlocks.");
}
REGISTER_COMPONENT(ExploreCamera) {
    t.Field("offset", &ExploreCamera::offset).Doc("Where the camera stands from the avatar, in units of distance.");
}

namespace {
// Turns towards the rotation composed with 45 degrees about each axis, by at most 5 degrees.
void Spin(Transform& t) {
    // The target is taken relative to the current rotation, so it moves ahead with the object and
    // the spin never comes to rest.
    static const Quaternion kTurn = Quaternion::Euler(45, 45, 45);
    t.SetRotation(Quaternion::RotateTowards(t.rotation(), t.rotation() * kTurn, 5.0f));
}
}  // namespace

// ---------------------------------------------------------------- foes

void ExploreModeEnemy::Start() {
    if (GameObject* p = world().FindWithTag("Player")) player = p;
}

void ExploreModeEnemy::Update() {
    // The wait runs once, from the foe's appearance; until it is over the foe neither chases nor,
    // through Touch, starts a battle.
    if (waitToAttackTimer < kWaitSeconds) {
        waitToAttackTimer += world().deltaTime();
        return;
    }
    GameObject* p = player.get();
    if (!p) {
        if ((p = world().FindWithTag("Player"))) player = p;
        if (!p) return;
    }
    Transform& t = gameObject()->transform;
    const Vector3 me = t.position();
    // Taken at the foe's own height, so a difference in height neither counts towards the distance
    // nor lifts the foe.
    const Vector3 target{p->transform.position().x, me.y, p->transform.position().z};
    const float d = Vector3::Distance(me, target);
    // Between the two ranges the foe keeps its state: an avatar at distance 6 goes unnoticed, but
    // once it has come within 5 it is still chased at 6, until it gets beyond 8.
    if (d < kAggroRange) aggroed = true;
    if (d > kLeashRange && aggroed) {
        aggroed = false;
        return;
    }
    if (!aggroed) return;
    // At almost no distance there is no direction to normalise and look along, so the foe keeps
    // its facing.
    if (d > 1e-4f) t.SetRotation(Quaternion::LookRotation((target - me).normalized()));
    t.SetPosition(Vector3::MoveTowards(me, target, speed * world().deltaTime()));
}

void ExploreModeEnemy::Touch(GameObject* other) {
    // A foe standing still after it appeared starts nothing yet, so the avatar can step away
    // from one it has just lost to.
    if (!other || other->tag != "Player" || waitToAttackTimer < kWaitSeconds) return;
    // Touch also comes from OnTriggerStay, so a contact begun during the wait starts the battle
    // once the wait is over.
    if (OverworldManager* m = OverworldManager::owm.get()) m->EnemyEncountered(gameObject(), fightIndex);
}

// ---------------------------------------------------------------- the stick

void TouchStick::Update() {
    const Input& in = world().input();
    // Tested only on the frame of the press: a press that begins on a button never turns into a
    // drag, even when it slides off.
    if (in.GetMouseButtonDown(0) && ui::RaycastAll(world(), in.mousePosition()).empty()) {
        dragging_ = true;
        origin_ = in.mousePosition();
    }
    if (!in.GetMouseButton(0)) dragging_ = false;
    if (!dragging_) {
        value = {};
        return;
    }
    Vector2 d = in.mousePosition() - origin_;
    const float m = d.magnitude();
    // Limits the length, not each axis, so the direction is kept. With radius 120 a drag of 240
    // gives a value of length 1, and one of 60 gives 0.5.
    if (m > radius) d = d * (radius / m);
    value = d * (1.0f / radius);
}

// ---------------------------------------------------------------- the avatar

void ExploreModePlayer::Start() {
    controller = GetComponent<CharacterController>();
    anim = GetComponentInChildren<Animator>();
    gameObject()->transform.SetPosition(lastKnownPosition.value());
    if (GameController* gc = GameController::gameController.get()) gc->useExploreMode = true;
}

void ExploreModePlayer::Update() {
    // Nothing to stand on before the dungeon is made (the first visit's generation waits a
    // moment) or while it is hidden.
    OverworldManager* m = OverworldManager::owm.get();
    GameObject* dungeon = m ? m->dungeonParent.get() : nullptr;
    if (!dungeon || !dungeon->activeInHierarchy()) return;
    Transform& t = gameObject()->transform;
    // Done once. The ray starts 2 above the remembered place and reaches 2 below it; if it meets
    // no floor the place is kept and not tried again.
    if (!placed_) {
        placed_ = true;
        if (auto floor = physics::Raycast(world(), t.position() + Vector3::up() * 2.0f, -Vector3::up(), 4.0f,
                                          layers::Mask(layers::kDefault), false))
            t.SetPosition(floor->point);
    }
    const float dt = world().deltaTime();
    float h = world().input().GetAxis("Horizontal");
    float v = world().input().GetAxis("Vertical");
    if (TouchStick* stick = world().FindObjectOfType<TouchStick>()) {
        // Keys and stick may act together, so the sum is held to the range of a single axis.
        h = Clamp(h + stick->value.x, -1, 1);
        v = Clamp(v + stick->value.y, -1, 1);
    }
    Vector3 f = Vector3::forward();
    if (GameObject* cam = camera.get()) f = cam->transform.forward();
    // Flattened so that a tilted camera does not push the avatar into the floor. One looking
    // straight down leaves nothing to normalise, and the world's forward stands in.
    f = Vector3{f.x, 0, f.z}.normalized();
    if (f == Vector3{}) f = Vector3::forward();
    // A quarter turn of f in the plane: forward (0, 0, 1) gives right (1, 0, 0).
    const Vector3 r{f.z, 0, -f.x};
    // Normalised so that walking diagonally is no faster than walking straight.
    const Vector3 move = (r * h + f * v).normalized();
    moveDirection.x = move.x * speed;
    moveDirection.z = move.z * speed;
    Animator* a = anim.get();
    if (h != 0 || v != 0) {
        if (move.magnitude() > 0)
            t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(move), turnSpeed * dt));
        if (a) a->SetBool("Moving", true), a->SetBool("Running", true);
        // Stored before this frame's Move, so it is the spot where the previous frame ended.
        lastKnownPosition = t.position();
    } else if (a) {
        a->SetBool("Moving", false), a->SetBool("Running", false);
    }
    // Unlike x and z, which are set anew each frame, y carries over and builds up: with gravity 20
    // and frames of 0.02 seconds it goes to -0.4, then -0.8, until the floor resets it.
    moveDirection.y -= gravity * dt;
    CharacterController* c = controller.get();
    if (!c) return;
    const CollisionFlags flags = c->Move(moveDirection * dt);
    // Standing on the floor ends the fall: the pull starts again from nothing at the next edge.
    if (flags.below) moveDirection.y = 0;
}

// ---------------------------------------------------------------- doors and keys

void DoorController::Start() { openPosition = gameObject()->transform.position() - Vector3::up() * kSinkDepth; }

void DoorController::Touch(GameObject* other) {
    // openSesame is never cleared here, so one touch is enough and the door sinks on after the
    // avatar leaves. A door unlocked during a contact also opens, since the contact repeats Touch.
    if (other && unlocked) openSesame = true;
}

void DoorController::Update() {
    if (!openSesame) return;
    Transform& t = gameObject()->transform;
    // At 2.0 per second the depth of 2.2 takes 1.1 seconds. MoveTowards ends exactly on its
    // target, which is what lets the comparison below succeed.
    t.SetPosition(Vector3::MoveTowards(t.position(), openPosition, kSinkSpeed * world().deltaTime()));
    // Sunk flush with the floor, the door's look goes: below the floor it would show through
    // the open sides of the dungeon's edge tiles.
    if (t.position() == openPosition)
        for (GameObject* c : gameObject()->children()) c->SetActive(false);
}

// The doors are gathered once, so a door made after this point is not unlocked by this key.
void DoorKey::Start() {
    doors.clear();
    for (DoorController* d : world().FindObjectsOfType<DoorController>(true)) doors.emplace_back(d);
}

void DoorKey::OnTriggerEnter(GameObject* other) {
    if (!other) return;
    // Unlocking comes before anything about the message, so it also works without a GameController
    // or while a box is still up. Doors destroyed since Start are passed over.
    for (const Ref<DoorController>& d : doors)
        if (DoorController* door = d.get(); door && door->lockColor == lockColor) door->unlocked = true;
    animating = true;
    GameController* gc = GameController::gameController.get();
    if (message || !gc) return;  // one box at a time
    GameObject* box = gc->CreateSimpleMessage(lockColor + " doors are now unlocked.");
    if (!box) return;
    message = box;
    // The box holds the game still and gives back the time scale it found when it goes.
    box->AddComponent<TimeScaleHold>()->Hold();
}

void DoorKey::Update() {
    if (animating) Spin(gameObject()->transform);
}

// ---------------------------------------------------------------- the camera

void ExploreCamera::LateUpdate() {
    // LateUpdate follows the Updates of the frame, so the camera uses the place the avatar has
    // just moved to. The offset is along the world's axes and does not turn with the avatar, which
    // keeps the walking controls steady.
    GameObject* p = world().FindWithTag("Player");
    if (!p) return;
    Transform& t = gameObject()->transform;
    const Vector3 at = p->transform.position();
    t.SetPosition(at + offset);
    t.LookAt(at);
}

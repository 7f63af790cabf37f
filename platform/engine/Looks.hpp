#pragma once
// What a unit looks and sounds like. In the engine layer these are state; the renderer shows
// them and tests read them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"

enum class ModelShape { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4 };
ENUM_NAMES(ModelShape, {"Box", ModelShape::Box}, {"Sphere", ModelShape::Sphere}, {"Capsule", ModelShape::Capsule}, {"Cylinder", ModelShape::Cylinder}, {"Plane", ModelShape::Plane});

// A model drawn as a simple shape in its colour, with a readable label (class or enemy name).
class Model : public Component {
public:
    ModelShape shape = ModelShape::Capsule;
    Color color = Color::white();
    Vector3 size{1, 2, 1};
    std::string label;
    bool visible = true;
};

// Named triggers and booleans of an animation controller, recorded so tests and the renderer
// can see what was played.
class Animator : public Component {
public:
    void SetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Every trigger fired, in order, and how often one was.
    const std::vector<std::string>& triggers() const { return triggers_; }
    int TriggerCount(const std::string& name) const;
    float speed = 1.0f;

private:
    std::vector<std::string> triggers_;
    std::vector<std::pair<std::string, bool>> bools_;
};

struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    float remainingLifetime = 0;
    float startLifetime = 0;
    Color color = Color::white();
    // The size the particle was born with, per axis; homing icicles mark a spent one by zero.
    Vector3 startSize3D{1, 1, 1};
};

// A particle system whose live particles can be read and written (homing arrows and icicles
// steer them).
class ParticleSystem : public Component {
public:
    float startLifetime = 1.0f;
    float startSpeed = 0.0f;
    Color startColor = Color::white();
    bool playOnAwake = false;
    bool loop = false;
    bool simulateInWorldSpace = true;
    int maxParticles = 1000;
    // Size of a new particle, per axis.
    Vector3 startSize{1, 1, 1};
    // Emission while playing: particles per second of scaled time (0 = none), for `duration`
    // seconds after Play (each loop again when `loop` is set).
    float rateOverTime = 0.0f;
    float duration = 5.0f;
    // Playback speed: the system's clock runs this many times as fast as the game's.
    float simulationSpeed = 1.0f;
    // Billboards of a higher sorting order are drawn over those of a lower one (a menu model's
    // sparkles over its body), whatever their depth.
    int sortingOrder = 0;

    void Awake() override;
    void Update() override;
    void Play() {
        playing_ = true;
        emitTime_ = 0.0f;
        emitDebt_ = 0.0f;
    }
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    void Emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Read and write access to the live particles.
    std::vector<Particle> GetParticles() const { return particles_; }
    void SetParticles(const std::vector<Particle>& particles);
    std::vector<Particle>& particles() { return particles_; }
    // Copies at most `capacity` live particles into `out` (in the system's order) and returns
    // how many; writes `count` particles back over the live ones. Neither allocates once the
    // system holds its particles.
    int GetParticles(Particle* out, int capacity) const;
    void SetParticles(const Particle* in, int count);

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitTime_ = 0.0f;
    float emitDebt_ = 0.0f;
};

// A material: a colour and the offsets of its texture properties. Materials are shared by
// name within a world, so every renderer that names one shows the same state.
struct Material {
    std::string name;
    Color color = Color::white();
    void SetTextureOffset(const std::string& property, Vector2 offset);
    Vector2 GetTextureOffset(const std::string& property) const;

private:
    std::vector<std::pair<std::string, Vector2>> offsets_;
};

// A model's renderer with its material slots, by material name.
class MeshRenderer : public Component {
public:
    std::vector<std::string> materials;
    // The world's shared material of slot i, or nullptr when there is no such slot.
    Material* SharedMaterial(size_t i) const;
    // The world's shared material of a name (made on first use).
    static Material& Shared(const std::string& name);
};

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
ENUM_NAMES(LightShadows, {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft});

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    // What the light's shadows look like; the renderer lays one under each unit when they are on.
    LightShadows shadows = LightShadows::None;
};

// A battle scene's sky: its colour overhead and at the horizon, and the ambient light that
// reaches the sides of things the main light does not.
class Sky : public Component {
public:
    Color zenith{0.28f, 0.45f, 0.72f, 1};
    Color horizon{0.72f, 0.80f, 0.88f, 1};
    Color ambient{0.38f, 0.40f, 0.46f, 1};
};

// The scene's looks settings: the ambient colour that reaches the sides of things the main light
// does not, and the sky, by the name of a template that carries a Sky. A scene without settings
// takes its ambient colour from its sky.
class RenderSettings : public Component {
public:
    Color ambientLight{0.4f, 0.42f, 0.48f, 1};
    std::string skybox;
    // Shows the named sky in place of the scene's own (made from its template on first use).
    void Awake() override;
    void SetSkybox(const std::string& name);
    // The world's settings, or nullptr.
    static RenderSettings* Of(World& world);
    // The sky the scene is drawn under, or nullptr; and the ambient colour its solids are lit by.
    static Sky* ActiveSky(World& world);
    static Color Ambient(World& world);

private:
    Ref<GameObject> skyObject_;
};

// A body that turns: torques added to it speed up its spin (unit inertia), drag slows it down.
class Rigidbody : public Component {
public:
    Vector3 angularVelocity{};  // radians per second, world axes
    float angularDrag = 0.05f;
    void AddTorque(Vector3 torque) { torque_ += torque; }
    void Update() override;

private:
    Vector3 torque_{};
};

// An audio source with a clip and a volume; playing only records the clip.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    bool playOnAwake = false;
    bool loop = false;
    void Awake() override {
        if (playOnAwake) Play();
    }
    void Play();
    void PlayOneShot(const std::string& oneShotClip);
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // Every clip started, by Play and by PlayOneShot, in order.
    const std::vector<std::string>& played() const { return played_; }
    // The one-shots alone: each plays to its end beside the source's own clip.
    const std::vector<std::string>& oneShots() const { return oneShots_; }

private:
    bool playing_ = false;
    std::vector<std::string> played_;
    std::vector<std::string> oneShots_;
};

// The scene's camera: the renderer projects the world through it.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.12f, 0.14f, 0.18f, 1};
    static Camera* Main(World& world);
    // The screen the cameras project onto, in reference units: 1920 wide, its height from the
    // window's aspect (1080 at 16:9). The interface's screen canvas size sets it.
    static Vector2 ScreenSize();
    static void SetScreenSize(Vector2 size);
    // A ray from the camera through a screen point (reference units, origin bottom-left).
    void ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const;
    // The screen point of a world point; false when it lies behind the camera.
    bool WorldToScreenPoint(Vector3 world, Vector2& screen, float* depth = nullptr) const;
    // The tangent of half the field of view, worked out again only when the field of view changed.
    float TanHalfFieldOfView() const;
    // A number that stays the same while nothing a projection reads changes: the camera's place and
    // turn (and every move, turn or scale above it, or a new parent), its field of view, its near
    // clip and the screen size. Every change gives a number no camera has had before, so two looks
    // with the same number project every point alike.
    uint64_t viewVersion() const;

private:
    // The camera's world position and inverse turn, worked out again only when a transform on its
    // chain of parents differs in a bit from the last look (the same bits position() and rotation()
    // give).
    void RefreshView() const;
    struct ViewLevel {
        const GameObject* object;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    mutable std::vector<ViewLevel> viewChain_;
    mutable Vector3 viewPosition_{};
    mutable Quaternion viewInverse_{};
    mutable float viewFieldOfView_ = 0, viewNearClip_ = 0, viewAspect_ = 1, viewTanHalf_ = 0;
    mutable Vector2 viewScreen_{};
    mutable uint64_t viewVersion_ = 0;
    mutable float tanOfFieldOfView_ = 0;
    mutable float tanHalf_ = 0;
    mutable bool tanKnown_ = false;
};

// A shape that world taps can hit (a sphere around the object's position).
class Collider : public Component {
public:
    Vector3 center{0, 1, 0};
    float radius = 0.8f;
    // Distance along the ray to the first hit, or a negative number for a miss.
    float Raycast(Vector3 origin, Vector3 direction) const;
};

// The first collider along a ray, in the world: the object hit, or nullptr.
GameObject* RaycastColliders(World& world, Vector3 origin, Vector3 direction, float* distance = nullptr);

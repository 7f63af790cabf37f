/*
 * Registers the fields of the engine's visual, audio and tap components and runs those that need
 * code. Particles and rigid bodies advance in Update by the world's delta time, while sky, ambient
 * light, materials and the main camera are looked up on request. Colliders answer rays as spheres,
 * and ScreenPointToRay makes such rays from a screen point. Projection the other way goes through
 * RefreshView, which keeps the camera's pose and lens values until one of them changes.
 */
#include "platform/engine/Looks.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "platform/engine/Content.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/WorldLocal.hpp"

REGISTER_COMPONENT(Model) {
    t.Field("shape", &Model::shape)
        .Doc("The simple shape the model is drawn as.")
        .Field("color", &Model::color)
        .Doc("Colour of the shape.")
        .Field("size", &Model::size)
        .Doc("Width, height and depth of the shape, in units of distance.")
        .Field("label", &Model::label)
        .Doc("A name drawn above the model (its class or enemy name); empty draws none.")
        .Field("visible", &Model::visible)
        .Doc("Whether the model is drawn.");
}
REGISTER_COMPONENT(Animator) {
    t.Field("speed", &Animator::speed)
        .Doc("Playback speed of the animations, as a multiple of the ordinary speed.");
}
REGISTER_COMPONENT(ParticleSystem) {
    t.Field("startLifetime", &ParticleSystem::startLifetime)
        .Doc("How long a new particle lives, in seconds.")
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Doc("How fast a new particle moves, in units of distance per second.")
        .Field("startColor", &ParticleSystem::startColor)
        .Doc("Colour of a new particle.")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Doc("Whether the system starts playing when its object appears.")
        .Field("loop", &ParticleSystem::loop)
        .Doc("Whether the emission starts again after each duration.")
        .Field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace)
        .Doc("Whether the particles move in the world rather than with their object.")
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Doc("The most particles alive at once.")
        .Field("startSize", &ParticleSystem::startSize)
        .Doc("Size of a new particle along each axis, in units of distance.")
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Doc("Particles emitted per second while playing; 0 emits none.")
        .Field("duration", &ParticleSystem::duration)
        .Doc("How long the system emits after it starts playing, in seconds (each loop again).")
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Doc("How many times as fast as the game the system's clock runs.")
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Doc("Draw layer of the particles: a higher number is drawn above.");
}
REGISTER_COMPONENT(MeshRenderer) {
    t.Field("materials", &MeshRenderer::materials)
        .Doc("The model's material slots, by material name.");
}
REGISTER_COMPONENT(Light) {
    t.Field("color", &Light::color)
        .Doc("Colour of the light.")
        .Field("intensity", &Light::intensity)
        .Doc("Brightness of the light, as a multiple of the ordinary one.")
        .Field("shadows", &Light::shadows)
        .Doc("What the light's shadows look like; with shadows on, one is laid under each unit.");
}
REGISTER_COMPONENT(RenderSettings) {
    t.Field("ambientLight", &RenderSettings::ambientLight)
        .Doc("Colour of the light that reaches the sides of things the main light does not.")
        .Field("skybox", &RenderSettings::skybox)
        .Doc("Name of the template with the Sky the scene is drawn under; empty keeps the scene's own.");
    t.Method("SetSkybox", &RenderSettings::SetSkybox);
}
REGISTER_COMPONENT(Rigidbody) {
    t.Field("angularDrag", &Rigidbody::angularDrag)
        .Doc("How fast the body's spin dies down, as a share of it lost per second.");
}
REGISTER_COMPONENT(Sky) {
    t.Field("zenith", &Sky::zenith)
        .Doc("Colour of the sky overhead.")
        .Field("horizon", &Sky::horizon)
        .Doc("Colour of the sky at the horizon.")
        .Field("ambient", &Sky::ambient)
        .Doc("Colour of the light that reaches the sides of things the main light does not, when the scene sets none.");
}
REGISTER_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip)
        .Doc("Name of the sound clip the source plays.")
        .Field("volume", &AudioSource::volume)
        .Doc("Loudness, from 0 (silent) to 1 (full).")
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Doc("Whether the clip plays when the object appears.")
        .Field("loop", &AudioSource::loop)
        .Doc("Whether the clip plays over and over.");
}
REGISTER_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Doc("How much the camera sees from top to bottom, in degrees.")
        .Field("nearClip", &Camera::nearClip)
        .Doc("The nearest distance the camera draws, in units of distance.")
        .Field("farClip", &Camera::farClip)
        .Doc("The farthest distance the camera draws, in units of distance.")
        .Field("backgroundColor", &Camera::backgroundColor)
        .Doc("Colour drawn where nothing else is.");
}
REGISTER_COMPONENT(Collider) {
    t.Field("center", &Collider::center)
        .Doc("Middle of the sphere that taps can hit, relative to the object's position, in units of distance.")
        .Field("radius", &Collider::radius)
        .Doc("Radius of that sphere, in units of distance.");
}

// ---- Animator

void Animator::SetTrigger(const std::string& name) { triggers_.push_back(name); }
// Triggers pile up in the order they were set, repeats included, so setting one name twice counts
// as 2.
int Animator::TriggerCount(const std::string& name) const {
    return static_cast<int>(std::count(triggers_.begin(), triggers_.end(), name));
}
void Animator::SetBool(const std::string& name, bool value) {
    for (auto& b : bools_)
        if (b.first == name) {
            b.second = value;
            return;
        }
    bools_.emplace_back(name, value);
}
bool Animator::GetBool(const std::string& name) const {
    for (auto& b : bools_)
        if (b.first == name) return b.second;
    return false;
}

// ---- ParticleSystem

void ParticleSystem::Awake() {
    if (playOnAwake) playing_ = true;
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = gameObject()->transform.position();
    Vector3 dir = gameObject()->transform.forward();
    // The cap counts particles already alive: with 98 alive and maxParticles at 100, Emit(5) adds
    // two and drops the other three.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed;
        p.remainingLifetime = startLifetime;
        p.startLifetime = startLifetime;
        p.color = startColor;
        p.startSize3D = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
    particles_ = particles;
    if (static_cast<int>(particles_.size()) > maxParticles) particles_.resize(static_cast<size_t>(maxParticles));
}

// Copies the first n particles and returns n, the smaller of capacity and the number alive. A
// caller can alter the copies and hand them back to the pointer form of SetParticles, which drops
// whatever lies beyond its count.
int ParticleSystem::GetParticles(Particle* out, int capacity) const {
    int n = std::min(capacity, static_cast<int>(particles_.size()));
    std::copy_n(particles_.begin(), n, out);
    return n;
}

void ParticleSystem::SetParticles(const Particle* in, int count) {
    count = std::min(count, maxParticles);
    particles_.resize(static_cast<size_t>(count));
    std::copy_n(in, count, particles_.begin());
}

void ParticleSystem::Update() {
    float dt = world().deltaTime() * std::max(0.0f, simulationSpeed);
    // Steady emission: whole particles as the rate accumulates them.
    if (playing_ && rateOverTime > 0.0f && (loop || emitTime_ < duration)) {
        emitTime_ += dt;
        // Subtracting the duration rather than resetting to zero carries the overshoot into the
        // next loop.
        if (loop && duration > 0.0f && emitTime_ >= duration) emitTime_ -= duration;
        emitDebt_ += rateOverTime * dt;
        // The fraction stays in the debt so that low rates still emit. At 10 per second and a step
        // of 0.016 each frame adds 0.16; the seventh reaches 1.12, emits one particle and keeps
        // 0.12.
        int due = static_cast<int>(emitDebt_);
        if (due > 0) {
            emitDebt_ -= static_cast<float>(due);
            Emit(due);
        }
    }
    // Particles emitted just above take part in this step too, so one whose lifetime is no longer
    // than dt is gone before the frame ends.
    for (auto& p : particles_) {
        p.position += p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

// ---- scene looks

void RenderSettings::Awake() {
    if (!skybox.empty()) SetSkybox(skybox);
}

void RenderSettings::SetSkybox(const std::string& name) {
    // Awake passes the skybox field itself as name, so name may refer to the very string assigned
    // here; the self-assignment leaves it intact for the lookup below.
    skybox = name;
    if (GameObject* old = skyObject_.get()) world().Destroy(old);
    skyObject_ = {};
    if (name.empty()) return;
    const ObjectSpec* sky = world().content().FindTemplate(name);
    // An unknown name stays in skybox but leaves no sky object, so ActiveSky falls back to a
    // search of the world.
    if (!sky) return;
    skyObject_ = world().Instantiate(Prefab(sky), gameObject());
}

RenderSettings* RenderSettings::Of(World& world) { return world.FindObjectOfType<RenderSettings>(); }

Sky* RenderSettings::ActiveSky(World& world) {
    if (RenderSettings* s = Of(world))
        if (GameObject* g = s->skyObject_.get())
            if (Sky* sky = g->GetComponent<Sky>()) return sky;
    return world.FindObjectOfType<Sky>();
}

// Settings win outright: their ambientLight is used even when their own skybox carries a Sky with
// another ambient colour. A Sky is asked only in a world without RenderSettings, and the fixed
// colour serves when there is neither.
Color RenderSettings::Ambient(World& world) {
    if (RenderSettings* s = Of(world)) return s->ambientLight;
    if (Sky* sky = ActiveSky(world)) return sky->ambient;
    return {0.4f, 0.42f, 0.48f, 1};
}

// ---- rigid bodies

void Rigidbody::Update() {
    const float dt = world().deltaTime();
    // Torque goes in before the drag, so it is damped in the same step. The floor at zero keeps a
    // strong drag from reversing the spin: a drag of 100 with a dt of 0.02 would give a factor of
    // -1.
    angularVelocity = (angularVelocity + torque_ * dt) * std::max(0.0f, 1.0f - angularDrag * dt);
    // Torque lasts for one Update; a lasting push has to be applied again each frame.
    torque_ = {};
    const float speed = angularVelocity.magnitude();
    // Leaving here on a tiny speed also keeps the division below away from zero.
    if (speed <= 1e-6f || dt <= 0) return;
    const Vector3 axis = angularVelocity * (1.0f / speed);
    const float half = speed * dt / 2, s = std::sin(half);
    Transform& t = gameObject()->transform;
    // Builds the turn about the axis from half its angle: 2 radians per second over 0.5 seconds is
    // a turn of 1 radian, so half is 0.5. Multiplying it on the left of the world rotation makes
    // angularVelocity a spin about world axes, not the object's own.
    t.SetRotation(Quaternion{axis.x * s, axis.y * s, axis.z * s, std::cos(half)} * t.rotation());
}

// ---- materials

void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
    for (auto& o : offsets_)
        if (o.first == property) {
            o.second = offset;
            return;
        }
    offsets_.emplace_back(property, offset);
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    for (const auto& o : offsets_)
        if (o.first == property) return o.second;
    return {};
}

namespace {
// A deque keeps references to its elements valid when one is added at the end. Shared hands out
// such references, which a vector would break on growing.
WorldLocal<std::deque<Material>> sharedMaterials;
}  // namespace

// Finds a material by name in the current world's list and creates it on first request. Renderers
// that name the same material get the same object, so a texture offset set through one shows on
// all of them.
Material& MeshRenderer::Shared(const std::string& name) {
    std::deque<Material>& all = sharedMaterials.value();
    for (Material& m : all)
        if (m.name == name) return m;
    all.emplace_back();
    all.back().name = name;
    return all.back();
}

Material* MeshRenderer::SharedMaterial(size_t i) const {
    if (i >= materials.size()) return nullptr;
    return &Shared(materials[i]);
}

// ---- AudioSource

void AudioSource::Play() {
    // Both ways of playing add to played_, but a one-shot leaves playing_ as it was and is also
    // listed in oneShots_.
    playing_ = true;
    played_.push_back(clip);
}
void AudioSource::PlayOneShot(const std::string& oneShotClip) {
    played_.push_back(oneShotClip);
    oneShots_.push_back(oneShotClip);
}

// ---- Camera and colliders

Camera* Camera::Main(World& world) {
    static const std::string kTag = "MainCamera";
    // A tagged object without a Camera component does not end the search; any camera the world
    // finds is taken instead.
    if (GameObject* g = world.FindWithTag(kTag))
        if (Camera* c = g->GetComponent<Camera>()) return c;
    return world.FindObjectOfType<Camera>();
}

// Solves for where the ray meets the sphere and returns the distance, or -1 for a miss or a sphere
// wholly behind. From the origin along +z, a sphere at z 10 with radius 2 gives b -10, cc 96 and
// disc 4, so t is 8.
float Collider::Raycast(Vector3 origin, Vector3 direction) const {
    Vector3 c = gameObject()->transform.TransformPoint(center);
    Vector3 d = direction.normalized();
    Vector3 oc = origin - c;
    float b = Vector3::Dot(oc, d);
    float cc = Vector3::Dot(oc, oc) - radius * radius;
    float disc = b * b - cc;
    if (disc < 0) return -1.0f;
    float s = std::sqrt(disc);
    float t = -b - s;
    // A negative near root means the ray may start inside the sphere, so the far side is tried.
    if (t < 0) t = -b + s;
    return t >= 0 ? t : -1.0f;
}

GameObject* RaycastColliders(World& world, Vector3 origin, Vector3 direction, float* distance) {
    GameObject* best = nullptr;
    float bestT = 0;
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (!c->enabled()) continue;
        float t = c->Raycast(origin, direction);
        if (t >= 0 && (!best || t < bestT)) {
            best = c->gameObject();
            bestT = t;
        }
    }
    // A miss writes 0 here, which is also a possible hit distance, so callers must test the
    // returned object.
    if (distance) *distance = bestT;
    return best;
}

namespace {
// One size shared by the cameras of every world; changing it makes each camera's kept view stale
// at its next RefreshView.
Vector2 g_cameraScreen{Input::kScreenWidth, Input::kScreenHeight};
}
Vector2 Camera::ScreenSize() { return g_cameraScreen; }
void Camera::SetScreenSize(Vector2 size) { g_cameraScreen = size; }

void Camera::ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const {
    const Transform& t = gameObject()->transform;
    const Vector2 size = ScreenSize();
    float aspect = size.x / size.y;
    float tanHalf = TanHalfFieldOfView();
    float nx = (screen.x / size.x) * 2.0f - 1.0f;
    float ny = (screen.y / size.y) * 2.0f - 1.0f;
    // The field of view is vertical, so only x is widened by the aspect. The middle of the screen
    // gives (0, 0, 1), straight ahead; at 90 degrees on 1920 x 1080 the middle of the right edge
    // gives about (1.78, 0, 1).
    Vector3 local{nx * tanHalf * aspect, ny * tanHalf, 1.0f};
    origin = t.position();
    direction = (t.rotation() * local).normalized();
}

float Camera::TanHalfFieldOfView() const {
    // fieldOfView is a plain field whose writes go unannounced, so the kept tangent is checked
    // against its bits on each call. Dividing by 360 halves the angle while turning it into
    // radians: 90 degrees becomes a quarter of pi, whose tangent is 1.
    if (!tanKnown_ || std::memcmp(&tanOfFieldOfView_, &fieldOfView, sizeof(float)) != 0) {
        tanOfFieldOfView_ = fieldOfView;
        tanHalf_ = std::tan(fieldOfView * 3.14159265f / 360.0f);
        tanKnown_ = true;
    }
    return tanHalf_;
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// Every change of any camera's view takes the next number, so that no two views share one.
uint64_t g_lastViewVersion = 0;
}  // namespace

// Compares the camera and each of its parents with the local values kept last time, and works the
// pose out again only if one differs. A change of lens or screen alone keeps the pose but still
// takes a new version; farClip is not compared, so changing it does not.
void Camera::RefreshView() const {
    const GameObject* g = gameObject();
    bool same = !viewChain_.empty();
    for (const ViewLevel& l : viewChain_) {
        same = l.object == g && SameBits(l.position, g->transform.localPosition) &&
               SameBits(l.rotation, g->transform.localRotation) && SameBits(l.scale, g->transform.localScale);
        if (!same) break;
        g = g->parent();
    }
    // The walk must also end at a root: an object whose old root was put under a new parent
    // matches every kept level yet has one more above.
    same = same && g == nullptr;
    const Vector2 screen = ScreenSize();
    if (same && SameBits(viewFieldOfView_, fieldOfView) && SameBits(viewNearClip_, nearClip) &&
        SameBits(viewScreen_, screen))
        return;
    if (!same) {
        viewChain_.clear();
        for (g = gameObject(); g; g = g->parent())
            viewChain_.push_back({g, g->transform.localPosition, g->transform.localRotation, g->transform.localScale});
        const Transform& t = gameObject()->transform;
        const Quaternion r = t.rotation();
        viewPosition_ = t.position();
        // Negating the vector part inverts a rotation only while the quaternion has unit length.
        viewInverse_ = {-r.x, -r.y, -r.z, r.w};
    }
    viewFieldOfView_ = fieldOfView;
    viewNearClip_ = nearClip;
    viewScreen_ = screen;
    viewAspect_ = screen.x / screen.y;
    viewTanHalf_ = TanHalfFieldOfView();
    viewVersion_ = ++g_lastViewVersion;
}

uint64_t Camera::viewVersion() const {
    RefreshView();
    return viewVersion_;
}

// Returns false and leaves screen untouched for points at or before the near plane, though depth
// is written either way. With 90 degrees on 1920 x 1080, a point at (0, 5, 10) in camera space has
// ny 0.5 and lands at (960, 810).
bool Camera::WorldToScreenPoint(Vector3 world, Vector2& screen, float* depth) const {
    RefreshView();
    Vector3 local = viewInverse_ * (world - viewPosition_);
    if (depth) *depth = local.z;
    if (local.z <= nearClip) return false;
    const Vector2 size = viewScreen_;
    const float aspect = viewAspect_, tanHalf = viewTanHalf_;
    float nx = local.x / (local.z * tanHalf * aspect);
    float ny = local.y / (local.z * tanHalf);
    screen = {(nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y};
    return true;
}

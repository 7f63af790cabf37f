#include "platform/sdl/ScenePainter.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/sdl/Triangles.hpp"
#include "platform/ui/Ui.hpp"

namespace {
constexpr float kPi = 3.14159265f;

struct Face {
    Vector3 a, b, c;
};

// Unit shapes: x and z in -0.5..0.5, y from 0 (the object's position) to 1, faces wound
// outward.
void Quad(std::vector<Face>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    out.push_back({a, b, c});
    out.push_back({a, c, d});
}

std::vector<Face> MakeBox() {
    std::vector<Face> f;
    const float l = -0.5f, r = 0.5f, lo = 0, hi = 1, n = -0.5f, fa = 0.5f;
    Quad(f, {l, lo, n}, {l, hi, n}, {r, hi, n}, {r, lo, n});      // front (-z)
    Quad(f, {r, lo, fa}, {r, hi, fa}, {l, hi, fa}, {l, lo, fa});  // back
    Quad(f, {l, lo, fa}, {l, hi, fa}, {l, hi, n}, {l, lo, n});    // left
    Quad(f, {r, lo, n}, {r, hi, n}, {r, hi, fa}, {r, lo, fa});    // right
    Quad(f, {l, hi, n}, {l, hi, fa}, {r, hi, fa}, {r, hi, n});    // top
    Quad(f, {l, lo, fa}, {l, lo, n}, {r, lo, n}, {r, lo, fa});    // bottom
    return f;
}

// A surface of revolution around the y axis through the profile points (radius, height).
std::vector<Face> Revolve(const std::vector<std::pair<float, float>>& profile, int segments) {
    std::vector<Face> f;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        auto [r0, y0] = profile[i];
        auto [r1, y1] = profile[i + 1];
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
            Vector3 p00{r0 * std::cos(a0), y0, r0 * std::sin(a0)}, p01{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
            Vector3 p10{r1 * std::cos(a0), y1, r1 * std::sin(a0)}, p11{r1 * std::cos(a1), y1, r1 * std::sin(a1)};
            if (r0 > 1e-4f) f.push_back({p00, p10, p01});
            if (r1 > 1e-4f) f.push_back({p01, p10, p11});
        }
    }
    return f;
}

std::vector<Face> MakeSphere() {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i <= 6; ++i) {
        float a = -kPi / 2 + kPi * static_cast<float>(i) / 6;
        p.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    return Revolve(p, 10);
}

std::vector<Face> MakeCapsule() {
    std::vector<std::pair<float, float>> p;
    // Hemispheres of a quarter of the height each, joined by a straight side.
    for (int i = 0; i <= 3; ++i) {
        float a = -kPi / 2 + kPi / 2 * static_cast<float>(i) / 3;
        p.push_back({0.5f * std::cos(a), 0.25f + 0.25f * std::sin(a)});
    }
    for (int i = 0; i <= 3; ++i) {
        float a = kPi / 2 * static_cast<float>(i) / 3;
        p.push_back({0.5f * std::cos(a), 0.75f + 0.25f * std::sin(a)});
    }
    return Revolve(p, 10);
}

std::vector<Face> MakeCylinder() { return Revolve({{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}, 10); }

// A flat ground cut into cells, so that the part behind the camera drops cell by cell.
std::vector<Face> MakePlane() {
    std::vector<Face> f;
    const int n = 12;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            float x0 = -0.5f + static_cast<float>(i) / n, x1 = -0.5f + static_cast<float>(i + 1) / n;
            float z0 = -0.5f + static_cast<float>(j) / n, z1 = -0.5f + static_cast<float>(j + 1) / n;
            Quad(f, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0});
        }
    return f;
}

const std::vector<Face>& GroundMesh() {
    static const std::vector<Face> quad = [] {
        std::vector<Face> f;
        Quad(f, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
        return f;
    }();
    return quad;
}

const std::vector<Face>& MeshOf(ModelShape shape) {
    static const std::vector<Face> box = MakeBox(), sphere = MakeSphere(), capsule = MakeCapsule(),
                                    cylinder = MakeCylinder(), plane = MakePlane();
    switch (shape) {
        case ModelShape::Sphere: return sphere;
        case ModelShape::Capsule: return capsule;
        case ModelShape::Cylinder: return cylinder;
        case ModelShape::Plane: return plane;
        default: return box;
    }
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Quaternion AxisAngle(Vector3 axis, float degrees) {
    float h = degrees * kPi / 360.0f, s = std::sin(h);
    Vector3 a = axis.normalized();
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

bool IsAttack(const std::string& t) {
    return t == "Attack" || t == "Spell1" || t == "Howl" || t == "Slam" || t == "Fire" || t == "Aim" || t == "Defend";
}

// Heroes and enemies: what the battle's figures are drawn for.
bool IsUnit(const GameObject& g) { return g.tag == "Enemy" || g.tag == "Player"; }

// An object's size in the world: the scales of it and of its parents, axis by axis.
Vector3 WorldScale(const GameObject* g) {
    Vector3 s{1, 1, 1};
    for (; g; g = g->parent()) s = {s.x * g->transform.localScale.x, s.y * g->transform.localScale.y, s.z * g->transform.localScale.z};
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// The battle's ground: a flat plane lying face up at the foot of the scene, drawn before
// everything that stands on it.
bool IsGround(ModelShape shape, Quaternion rotation, Vector3 position) {
    return shape == ModelShape::Plane && (rotation * Vector3::up()).y > 0.99f && position.y <= 0.05f;
}

Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// How open a model of eyes stands: its renderer's second material is the eye texture, whose
// frames are stacked vertically, so the texture's offset says the frame a blink shows (0 the
// open eye, 0.666 half shut, 0.333 shut). Our eyes are solids, so the frame is their height.
float EyeOpening(const GameObject& object) {
    const auto* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer || renderer->materials.size() < 2) return 1.0f;
    World::Scope scope(object.world());
    const float y = renderer->SharedMaterial(1)->GetTextureOffset("_MainTex").y;
    if (std::fabs(y - 0.666f) < 0.1f) return 0.5f;
    if (std::fabs(y - 0.333f) < 0.1f) return 0.15f;
    return 1.0f;
}
}  // namespace

void ScenePainter::StandInFigure(const Solid& from, bool enemy, std::vector<Solid>& out) {
    const float h = std::max(0.4f, from.size.y);
    const float w = std::clamp(std::max(from.size.x, from.size.z), 0.3f * h, 0.8f * h);
    const float head = std::min(0.45f * w, 0.26f * h);
    struct Part {
        const char* name;
        ModelShape shape;
        Vector3 at, size;  // at: the part's feet, in the unit's own axes
        float shade;
    };
    const Part parts[] = {
        {"LegLeft", ModelShape::Box, {-0.18f * w, 0, 0}, {0.22f * w, 0.42f * h, 0.24f * w}, 0.6f},
        {"LegRight", ModelShape::Box, {0.18f * w, 0, 0}, {0.22f * w, 0.42f * h, 0.24f * w}, 0.6f},
        {"Body", ModelShape::Capsule, {0, 0.34f * h, 0}, {0.62f * w, 0.44f * h, 0.46f * w}, 1.0f},
        {"ArmLeft", ModelShape::Box, {-0.42f * w, 0.4f * h, 0}, {0.16f * w, 0.34f * h, 0.16f * w}, 0.8f},
        {"ArmRight", ModelShape::Box, {0.42f * w, 0.4f * h, 0}, {0.16f * w, 0.34f * h, 0.16f * w}, 0.8f},
        {"Head", ModelShape::Sphere, {0, h - head, 0}, {head, head, head}, 1.15f},
        {"EyeLeft", ModelShape::Box, {-0.22f * head, h - 0.55f * head, 0.45f * head}, {0.16f * head, 0.12f * head, 0.12f * head}, 0},
        {"EyeRight", ModelShape::Box, {0.22f * head, h - 0.55f * head, 0.45f * head}, {0.16f * head, 0.12f * head, 0.12f * head}, 0},
    };
    // Enemies look out of glowing eyes, heroes out of dark ones.
    const Color eyes = enemy ? Color{1.0f, 0.82f, 0.25f, 1} : Color{0.1f, 0.1f, 0.14f, 1};
    for (const Part& p : parts)
        out.push_back({from.object, from.model, p.shape, from.position + from.rotation * p.at, from.rotation, p.size,
                       p.shade > 0 ? Shade(from.color, p.shade) : eyes, p.name, std::string(p.name) == "Body" ? h : 0});
}

ScenePainter::UnitMotion& ScenePainter::MotionOf(const GameObject* unit, double now, const Animator& anim) {
    UnitMotion& m = motion_[unit];
    int attacks = 0, hits = 0, deaths = 0, revives = 0, victories = 0;
    for (const std::string& t : anim.triggers()) {
        if (IsAttack(t)) ++attacks;
        if (t == "Hit") ++hits;
        if (t == "Death") ++deaths;
        if (t == "Revive") ++revives;
        if (t == "Victory") ++victories;
    }
    if (!m.seen) {
        // A unit first seen keeps what it did before: only new triggers play.
        m.seen = true;
        m.down = deaths > revives;
        m.deathAt = m.down ? now - 10 : -10;
    } else {
        if (attacks > m.attacks) m.attackAt = now;
        if (hits > m.hits) m.hitAt = now;
        if (deaths > m.deaths) m.deathAt = now, m.down = true;
        if (revives > m.revives) m.down = false;
        if (victories > m.victories) m.victoryAt = now;
    }
    m.attacks = attacks, m.hits = hits, m.deaths = deaths, m.revives = revives, m.victories = victories;
    return m;
}

// The view through the camera: world points to reference units and depth.
struct ScenePainter::View {
    Vector3 eye;
    Quaternion inverse;
    float tanHalf, aspect, near;
    ScreenMapping screen;
    Vector3 Local(Vector3 p) const { return inverse * (p - eye); }
    // Reference units (origin bottom-left) of a point in camera space with z > 0.
    Vector2 Project(Vector3 l) const {
        float nx = l.x / (l.z * tanHalf * aspect), ny = l.y / (l.z * tanHalf);
        return {(nx + 1) * 0.5f * screen.canvasWidth, (ny + 1) * 0.5f * screen.canvasHeight};
    }
    SDL_FPoint Pixels(Vector2 r) const {
        return {screen.offsetX + r.x * screen.scale, screen.offsetY + (screen.canvasHeight - r.y) * screen.scale};
    }
};

// The scene's light as the solids and the shadows read it.
struct ScenePainter::Lighting {
    Vector3 toLight;
    Color color;
    LightShadows shadows;
    Color ambient;
};

// Where a solid stands this frame, after its unit's motion.
struct ScenePainter::Pose {
    Vector3 position;
    Quaternion rotation;
    Color color;
};

void ScenePainter::Paint(World& world, SDL_Renderer* renderer, const ScreenMapping& screen, SDL_Surface* pixels) {
    const sdl_draw::Target target{renderer, pixels};
    verts_.clear();
    tris_.clear();
    models_.clear();
    labels_.clear();
    if (world.id() != worldId_) {
        motion_.clear();
        worldId_ = world.id();
    }
    screen_ = screen;
    Camera* cam = Camera::Main(world);
    if (!cam) return;
    const Transform& ct = cam->gameObject()->transform;
    Quaternion r = ct.rotation();
    const View view{ct.position(), {-r.x, -r.y, -r.z, r.w}, std::tan(cam->fieldOfView * kPi / 360.0f),
                    screen.canvasWidth / screen.canvasHeight, std::max(0.05f, cam->nearClip), screen};

    if (Sky* sky = RenderSettings::ActiveSky(world)) PaintSky(*sky, view, ct.forward(), target);
    const Lighting light = LightingOf(world);
    const double now = world.time();
    // Triangles draw by layer (the ground, then the shadows on it, then the solids and the
    // billboards by their sorting order), back to front within a layer.
    for (const Solid& so : SolidsOf(world)) AddSolid(so, PoseOf(so, now), now, view, light);
    if (light.shadows != LightShadows::None) AddShadows(world, view, light);
    AddParticles(world, view);
    DrawTriangles(target);
}

// The sky: a gradient from the zenith down to the horizon, then the horizon colour.
void ScenePainter::PaintSky(const Sky& sky, const View& view, Vector3 cameraForward, const sdl_draw::Target& target) {
    const ScreenMapping& screen = view.screen;
    // Where the horizon (a point far ahead at eye height... on the ground plane) lands.
    Vector3 ahead = cameraForward;
    ahead.y = 0;
    ahead = ahead.normalized();
    float horizonY = screen.canvasHeight * 0.5f;
    if (ahead.magnitude() > 0.5f) {
        Vector3 l = view.Local(view.eye + ahead * 1000.0f);
        if (l.z > 0) horizonY = view.Project(l).y;
    }
    SDL_FPoint top = view.Pixels({0, screen.canvasHeight});
    SDL_FPoint hor = view.Pixels({0, std::clamp(horizonY, 0.0f, screen.canvasHeight)});
    float right = screen.offsetX + screen.canvasWidth * screen.scale;
    SDL_Color z{Byte(sky.zenith.r), Byte(sky.zenith.g), Byte(sky.zenith.b), 255};
    SDL_Color h{Byte(sky.horizon.r), Byte(sky.horizon.g), Byte(sky.horizon.b), 255};
    // Row by row, each row in its colour of the gradient.
    const int firstRow = std::max(0, static_cast<int>(std::ceil(top.y - 0.5f)));
    const int lastRow = static_cast<int>(std::ceil(hor.y - 0.5f)) - 1;
    const int x0 = static_cast<int>(std::ceil(screen.offsetX - 0.5f)), x1 = static_cast<int>(std::ceil(right - 0.5f));
    for (int y = firstRow; y <= lastRow && x1 > x0; ++y) {
        const float k = hor.y > top.y ? Clamp01((static_cast<float>(y) + 0.5f - top.y) / (hor.y - top.y)) : 1.0f;
        const SDL_Color row{static_cast<Uint8>(z.r + (h.r - z.r) * k + 0.5f), static_cast<Uint8>(z.g + (h.g - z.g) * k + 0.5f),
                            static_cast<Uint8>(z.b + (h.b - z.b) * k + 0.5f), 255};
        sdl_draw::FillRect(target, {static_cast<float>(x0), static_cast<float>(y), static_cast<float>(x1 - x0), 1}, row);
    }
    // Below the horizon, past the ground's edge: haze of the horizon's colour.
    SDL_FRect below{screen.offsetX, hor.y, right - screen.offsetX,
                    screen.offsetY + screen.canvasHeight * screen.scale - hor.y};
    sdl_draw::FillRect(target, below, h);
}

// The light: the first one of the scene shines along its forward direction.
ScenePainter::Lighting ScenePainter::LightingOf(World& world) {
    Vector3 toLight{0.3f, 0.8f, -0.5f};
    Color lightColor{1, 1, 1, 1};
    LightShadows shadows = LightShadows::None;
    if (Light* light = world.FindObjectOfType<Light>()) {
        toLight = light->gameObject()->transform.forward() * -1.0f;
        lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                      light->color.b * light->intensity, 1};
        if (light->isActiveAndEnabled()) shadows = light->shadows;
    }
    return {toLight.normalized(), lightColor, shadows, RenderSettings::Ambient(world)};
}

void ScenePainter::AddTri(const SDL_FPoint (&p)[3], const float (&depth)[3], SDL_Color c, int layer) {
    tris_.push_back({std::max({depth[0], depth[1], depth[2]}) * 0.5f + (depth[0] + depth[1] + depth[2]) / 6.0f,
                     static_cast<uint32_t>(verts_.size()), layer});
    for (int i = 0; i < 3; ++i) verts_.push_back({p[i], c, {0, 0}});
}

// What each unit shows of itself: its models, counted so that a unit whose content gives it no
// figure (a kind added without one, or a bare slab) is drawn as the stand-in figure.
std::vector<ScenePainter::Solid> ScenePainter::SolidsOf(World& world) {
    figureModels_.clear();
    for (Model* m : world.FindObjectsOfType<Model>())
        if (auto* anim = m->gameObject()->GetComponentInParent<Animator>(); anim && IsUnit(*anim->gameObject()))
            ++figureModels_[anim->gameObject()];
    std::vector<Solid> solids;
    for (Model* m : world.FindObjectsOfType<Model>()) {
        if (!m->visible || !m->enabled()) continue;
        const GameObject* g = m->gameObject();
        if (OnScreenCanvas(*g)) continue;
        auto* anim = g->GetComponentInParent<Animator>();
        // The stars of a stun circle over the unit's main body, a model right under its root.
        const float stun = anim && g->parent() == anim->gameObject() ? m->size.y : 0;
        const Vector3 scale = WorldScale(g);
        const Vector3 size{m->size.x * scale.x, m->size.y * scale.y * EyeOpening(*g), m->size.z * scale.z};
        const Solid own{g, m, m->shape, g->transform.position(), g->transform.rotation(), size, m->color, {}, stun * scale.y};
        if (anim && figureModels_[anim->gameObject()] == 1 && IsUnit(*anim->gameObject()))
            StandInFigure(own, anim->gameObject()->tag == "Enemy", solids);
        else
            solids.push_back(own);
    }
    for (Animator* anim : world.FindObjectsOfType<Animator>()) {
        const GameObject* unit = anim->gameObject();
        if (!IsUnit(*unit) || figureModels_.count(unit) || OnScreenCanvas(*unit)) continue;
        // A unit whose figure is switched off (a wave's enemies while they arrive) shows nothing.
        if (unit->GetComponentInChildren<Model>(true)) continue;
        // No model at all: the stand-in at the height of the unit's collider.
        Vector3 size{0.8f, 1.8f, 0.8f};
        if (auto* c = unit->GetComponent<Collider>()) size = {c->radius * 1.1f, std::max(0.8f, c->center.y * 2), c->radius * 1.1f};
        const Vector3 scale = WorldScale(unit);
        size = {size.x * scale.x, size.y * scale.y, size.z * scale.z};
        Color color = unit->tag == "Enemy" ? Color{0.55f, 0.3f, 0.3f, 1} : Color{0.35f, 0.45f, 0.7f, 1};
        StandInFigure({unit, nullptr, ModelShape::Box, unit->transform.position(), unit->transform.rotation(), size, color, {}, 0},
                      unit->tag == "Enemy", solids);
    }
    return solids;
}

// The unit the model belongs to plays its animator's triggers: an attack lunges, a victory
// jumps, a hit flashes, a death falls.
ScenePainter::Pose ScenePainter::PoseOf(const Solid& so, double now) {
    Pose pose{so.position, so.rotation, so.color};
    auto* anim = so.object->GetComponentInParent<Animator>();
    if (!anim) return pose;
    Vector3& pos = pose.position;
    Color& base = pose.color;
    const GameObject* unit = anim->gameObject();
    UnitMotion& mo = MotionOf(unit, now, *anim);
    Vector3 root = unit->transform.position();
    Vector3 fwd = unit->transform.forward();
    float sinceAttack = static_cast<float>(now - mo.attackAt);
    if (sinceAttack >= 0 && sinceAttack < 0.35f) pos += fwd * (0.7f * std::sin(kPi * sinceAttack / 0.35f));
    float sinceWin = static_cast<float>(now - mo.victoryAt);
    if (sinceWin >= 0 && sinceWin < 0.6f) pos += Vector3::up() * (0.5f * std::sin(kPi * sinceWin / 0.6f));
    float sinceHit = static_cast<float>(now - mo.hitAt);
    if (sinceHit >= 0 && sinceHit < 0.18f) {
        float k = 0.65f * (1 - sinceHit / 0.18f);
        base = {base.r + (1 - base.r) * k, base.g + (1 - base.g) * k, base.b + (1 - base.b) * k, base.a};
    }
    if (mo.down) {
        // Falls over sideways about its feet.
        float k = std::min(1.0f, static_cast<float>(now - mo.deathAt) / 0.5f);
        Quaternion fall = AxisAngle(fwd, 85.0f * k);
        pos = root + fall * (pos - root);
        pose.rotation = fall * pose.rotation;
        base = {base.r * 0.6f, base.g * 0.6f, base.b * 0.6f, base.a};
    }
    return pose;
}

void ScenePainter::AddSolid(const Solid& so, const Pose& pose, double now, const View& view, const Lighting& light) {
    const GameObject* g = so.object;
    const Vector3 pos = pose.position;
    const Quaternion rot = pose.rotation;
    const Color base = pose.color;
    // The window: the canvas and the bars on either side of it.
    const float windowW = 2 * screen_.offsetX + screen_.canvasWidth * screen_.scale;
    const float windowH = 2 * screen_.offsetY + screen_.canvasHeight * screen_.scale;
    const int layer = IsGround(so.shape, rot, pos) ? kGroundLayer : 0;
    // The ground is one flat colour: two triangles, clipped at the eye, rather than its cells.
    const std::vector<Face>& mesh = layer == kGroundLayer ? GroundMesh() : MeshOf(so.shape);
    Vector3 size = so.size;
    if (so.shape == ModelShape::Plane) size.y = 1;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool any = false;
    for (const Face& f : mesh) {
        Vector3 w[3] = {pos + rot * Vector3{f.a.x * size.x, f.a.y * size.y, f.a.z * size.z},
                        pos + rot * Vector3{f.b.x * size.x, f.b.y * size.y, f.b.z * size.z},
                        pos + rot * Vector3{f.c.x * size.x, f.c.y * size.y, f.c.z * size.z}};
        Vector3 n = Vector3::Cross(w[1] - w[0], w[2] - w[0]);
        // Faces turned away from the eye are hidden by the front ones.
        if (Vector3::Dot(n, w[0] - view.eye) >= 0) continue;
        Vector3 l[3] = {view.Local(w[0]), view.Local(w[1]), view.Local(w[2])};
        // The part in front of the near plane (a triangle or a four-cornered piece).
        Vector3 kept[4];
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            const Vector3 a = l[i], b = l[(i + 1) % 3];
            const bool aIn = a.z > view.near, bIn = b.z > view.near;
            if (aIn) kept[count++] = a;
            if (aIn != bIn && count < 4) kept[count++] = a + (b - a) * ((view.near - a.z) / (b.z - a.z));
        }
        if (count < 3) continue;
        float lit = std::max(0.0f, Vector3::Dot(n.normalized(), light.toLight));
        SDL_Color c{Byte(base.r * (light.ambient.r + light.color.r * lit)), Byte(base.g * (light.ambient.g + light.color.g * lit)),
                    Byte(base.b * (light.ambient.b + light.color.b * lit)), Byte(base.a)};
        SDL_FPoint px[4];
        for (int i = 0; i < count; ++i) {
            Vector2 s = view.Project(kept[i]);
            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
            px[i] = view.Pixels(s);
        }
        any = true;
        // Off the picture: nothing to draw (the model's rect still counts it).
        float fx0 = 1e9f, fx1 = -1e9f, fy0 = 1e9f, fy1 = -1e9f;
        for (int i = 0; i < count; ++i) {
            fx0 = std::min(fx0, px[i].x), fx1 = std::max(fx1, px[i].x);
            fy0 = std::min(fy0, px[i].y), fy1 = std::max(fy1, px[i].y);
        }
        if (fx1 < 0 || fy1 < 0 || fx0 > windowW || fy0 > windowH) continue;
        for (int i = 1; i + 1 < count; ++i) {
            const SDL_FPoint p[3] = {px[0], px[i], px[i + 1]};
            const float depth[3] = {kept[0].z, kept[i].z, kept[i + 1].z};
            AddTri(p, depth, c, layer);
        }
    }
    if (!any) return;
    models_.push_back({g, so.part, x0, y0, x1, y1});
    // Marks that are no unit carry their label above them ("Target").
    if (so.model && !so.model->label.empty() && !g->GetComponentInParent<Animator>())
        labels_.push_back({so.model->label, (x0 + x1) / 2, y1 + 4});
    if (auto* anim = g->GetComponentInParent<Animator>(); anim && so.stunHeight > 0 && anim->GetBool("Stunned"))
        AddStunStars(*anim->gameObject(), so.stunHeight, now, view, layer);
}

// A stunned unit: stars circling above its head.
void ScenePainter::AddStunStars(const GameObject& unit, float stunHeight, double now, const View& view, int layer) {
    Vector3 head = unit.transform.position() + Vector3::up() * (stunHeight + 0.35f);
    for (int k = 0; k < 3; ++k) {
        float a = static_cast<float>(now) * 4.0f + 2.0944f * static_cast<float>(k);
        Vector3 star = head + Vector3{0.35f * std::cos(a), 0, 0.35f * std::sin(a)};
        Vector3 ls = view.Local(star);
        if (ls.z <= view.near) continue;
        Vector2 s = view.Project(ls);
        float rad = 0.09f / (ls.z * view.tanHalf) * (view.screen.canvasHeight / 2);
        SDL_FPoint c = view.Pixels(s);
        float rp = rad * view.screen.scale;
        SDL_FPoint a0[3] = {{c.x, c.y - rp}, {c.x - rp, c.y + rp * 0.6f}, {c.x + rp, c.y + rp * 0.6f}};
        SDL_FPoint a1[3] = {{c.x, c.y + rp}, {c.x + rp, c.y - rp * 0.6f}, {c.x - rp, c.y - rp * 0.6f}};
        const float d[3] = {ls.z - 0.5f, ls.z - 0.5f, ls.z - 0.5f};
        AddTri(a0, d, {255, 230, 60, 255}, layer);
        AddTri(a1, d, {255, 230, 60, 255}, layer);
    }
}

// Shadows: with the light's shadows on, a dark patch on the ground under each unit, cast away
// from the light (longer the lower the light); hard shadows are darker than soft ones.
void ScenePainter::AddShadows(World& world, const View& view, const Lighting& light) {
    const Vector3 toLight = light.toLight;
    const Uint8 alpha = light.shadows == LightShadows::Hard ? 110 : 70;
    Vector3 away{-toLight.x, 0, -toLight.z};
    const float stretch = 1.0f / std::max(0.35f, toLight.y);
    if (away.magnitude() > 1e-3f) away = away.normalized();
    const Vector3 side = Vector3::Cross(Vector3::up(), away).normalized();
    for (Animator* anim : world.FindObjectsOfType<Animator>()) {
        const GameObject* unit = anim->gameObject();
        if (!IsUnit(*unit) || !unit->activeInHierarchy()) continue;
        float radius = 0.45f;
        if (auto* c = unit->GetComponent<Collider>()) radius = std::clamp(c->radius * 0.7f, 0.3f, 2.5f);
        const Vector3 feet = unit->transform.position() + Vector3{0, 0.02f, 0};
        const float along = radius * std::min(stretch, 2.5f);
        const Vector3 centre = feet + away * (along - radius);
        constexpr int kRim = 14;
        Vector3 rim[kRim];
        bool visible = true;
        for (int k = 0; k < kRim && visible; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / kRim;
            rim[k] = view.Local(centre + away * (along * std::cos(a)) + side * (radius * std::sin(a)));
            visible = rim[k].z > view.near;
        }
        if (!visible) continue;
        const Vector3 mid = view.Local(centre);
        const SDL_FPoint c = view.Pixels(view.Project(mid));
        for (int k = 0; k < kRim; ++k) {
            const Vector3& a = rim[k];
            const Vector3& b = rim[(k + 1) % kRim];
            const SDL_FPoint p[3] = {c, view.Pixels(view.Project(a)), view.Pixels(view.Project(b))};
            const float d[3] = {mid.z, a.z, b.z};
            AddTri(p, d, {0, 0, 0, alpha}, kShadowLayer);
        }
    }
}

// Particles: billboards facing the eye, with a fading trail behind the moving ones.
void ScenePainter::AddParticles(World& world, const View& view) {
    const ScreenMapping& screen = view.screen;
    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
        const int layer = ps->sortingOrder;
        for (const Particle& p : ps->particles()) {
            if (p.startSize3D.x <= 0) continue;
            Vector3 l = view.Local(p.position);
            if (l.z <= view.near) continue;
            Vector2 s = view.Project(l);
            float half = std::max(0.06f, 0.5f * std::min(p.startSize3D.x, 1.2f));
            float rad = half / (l.z * view.tanHalf) * (screen.canvasHeight / 2) * screen.scale;
            rad = std::max(rad, 2.0f);
            SDL_FPoint c = view.Pixels(s);
            float life = p.startLifetime > 0 ? std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
            SDL_Color col{Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a * (0.35f + 0.65f * life))};
            const float d[3] = {l.z - 0.05f, l.z - 0.05f, l.z - 0.05f};
            SDL_FPoint q0[3] = {{c.x - rad, c.y}, {c.x, c.y - rad}, {c.x + rad, c.y}};
            SDL_FPoint q1[3] = {{c.x - rad, c.y}, {c.x + rad, c.y}, {c.x, c.y + rad}};
            AddTri(q0, d, col, layer);
            AddTri(q1, d, col, layer);
            if (p.velocity.magnitude() > 0.5f) {
                Vector3 lt = view.Local(p.position - p.velocity * 0.12f);
                if (lt.z <= view.near) continue;
                SDL_FPoint e = view.Pixels(view.Project(lt));
                float dx = e.x - c.x, dy = e.y - c.y, len = std::sqrt(dx * dx + dy * dy);
                if (len < 1) continue;
                float nx = -dy / len * rad * 0.6f, ny = dx / len * rad * 0.6f;
                SDL_Color tail{col.r, col.g, col.b, static_cast<Uint8>(col.a / 3)};
                SDL_FPoint t0[3] = {{c.x + nx, c.y + ny}, {c.x - nx, c.y - ny}, e};
                AddTri(t0, d, tail, layer);
            }
        }
    }
}

// The triangle list, by layer and back to front within one.
void ScenePainter::DrawTriangles(const sdl_draw::Target& target) {
    std::stable_sort(tris_.begin(), tris_.end(),
                     [](const Tri& a, const Tri& b) { return a.layer != b.layer ? a.layer < b.layer : a.depth > b.depth; });
    std::vector<SDL_Vertex> ordered;
    ordered.reserve(verts_.size());
    for (const Tri& t : tris_)
        for (uint32_t i = 0; i < 3; ++i) ordered.push_back(verts_[t.first + i]);
    sdl_draw::Triangles(target, ordered.data(), static_cast<int>(ordered.size()));
}

bool ScenePainter::OnScreenCanvas(const GameObject& object) {
    const Canvas* canvas = CanvasOf(&object);
    return canvas && canvas->renderMode != RenderMode::WorldSpace;
}

void ScenePainter::PaintOnCanvas(const GameObject& root, float x, float y, float w, float h, float alpha,
                                 SDL_Renderer* renderer) {
    // The solids as the world pass would make them, in world axes, without the unit's motion.
    std::vector<Solid> solids;
    std::vector<const Model*> models;
    for (const Model* m : root.GetComponentsInChildren<Model>())
        if (m->visible && m->enabled()) models.push_back(m);
    const auto* anim = root.GetComponentInParent<Animator>();
    const bool standIn = anim && IsUnit(*anim->gameObject()) && models.size() <= 1;
    if (standIn) {
        const Model* m = models.empty() ? nullptr : models.front();
        Vector3 size = m ? m->size : Vector3{0.8f, 1.8f, 0.8f};
        const Vector3 grow = root.transform.localScale;
        size = {size.x * grow.x, size.y * grow.y, size.z * grow.z};
        StandInFigure({&root, m, ModelShape::Box, root.transform.position(), root.transform.rotation(), size,
                       m ? m->color : Color{0.35f, 0.45f, 0.7f, 1}, {}, 0},
                      anim->gameObject()->tag == "Enemy", solids);
    } else {
        for (const Model* m : models) {
            const GameObject* g = m->gameObject();
            // A menu model is the hero template scaled up: its parts grow with it.
            Vector3 size = m->size;
            for (const GameObject* a = g; a; a = a->parent()) {
                size = {size.x * a->transform.localScale.x, size.y * a->transform.localScale.y,
                        size.z * a->transform.localScale.z};
                if (a == &root) break;
            }
            size.y *= EyeOpening(*g);
            solids.push_back({g, m, m->shape, g->transform.position(), g->transform.rotation(), size, m->color, {}, 0});
        }
    }
    if (solids.empty() || w <= 0 || h <= 0) return;

    // Seen from the front of the screen: x to the right, y up, depth into the screen.
    struct Lit {
        Vector3 p[3];
        Color color;
    };
    std::vector<Lit> faces;
    const Vector3 toLight = Vector3{0.35f, 0.7f, -0.62f}.normalized();
    const Color ambient{0.42f, 0.44f, 0.5f, 1};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Solid& so : solids) {
        Vector3 size = so.size;
        if (so.shape == ModelShape::Plane) size.y = 1;
        for (const Face& f : MeshOf(so.shape)) {
            Lit lit;
            lit.p[0] = so.position + so.rotation * Vector3{f.a.x * size.x, f.a.y * size.y, f.a.z * size.z};
            lit.p[1] = so.position + so.rotation * Vector3{f.b.x * size.x, f.b.y * size.y, f.b.z * size.z};
            lit.p[2] = so.position + so.rotation * Vector3{f.c.x * size.x, f.c.y * size.y, f.c.z * size.z};
            const Vector3 n = Vector3::Cross(lit.p[1] - lit.p[0], lit.p[2] - lit.p[0]);
            if (n.z >= 0) continue;  // turned away from the viewer
            const float k = std::max(0.0f, Vector3::Dot(n.normalized(), toLight));
            lit.color = {so.color.r * (ambient.r + k), so.color.g * (ambient.g + k), so.color.b * (ambient.b + k),
                         so.color.a * alpha};
            for (const Vector3& p : lit.p)
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            faces.push_back(lit);
        }
    }
    if (faces.empty()) return;
    // The figure fills the element's rect, kept in proportion, standing on its lower edge.
    const float margin = 0.08f;
    const float span = std::max({x1 - x0, y1 - y0, 1e-4f});
    const float k = std::min(w, h) * (1 - 2 * margin) / span;
    const float cx = x + w / 2, base = y + h * margin + (std::min(w, h) * (1 - 2 * margin) - (y1 - y0) * k) / 2;
    std::stable_sort(faces.begin(), faces.end(), [](const Lit& a, const Lit& b) {
        return a.p[0].z + a.p[1].z + a.p[2].z > b.p[0].z + b.p[1].z + b.p[2].z;
    });
    std::vector<SDL_Vertex> v;
    v.reserve(faces.size() * 3);
    float dx0 = 1e9f, dy0 = 1e9f, dx1 = -1e9f, dy1 = -1e9f;
    for (const Lit& f : faces) {
        const SDL_Color c{Byte(f.color.r), Byte(f.color.g), Byte(f.color.b), Byte(f.color.a)};
        for (const Vector3& p : f.p) {
            const float rx = cx + (p.x - (x0 + x1) / 2) * k, ry = base + (p.y - y0) * k;
            dx0 = std::min(dx0, rx), dx1 = std::max(dx1, rx), dy0 = std::min(dy0, ry), dy1 = std::max(dy1, ry);
            v.push_back({{screen_.offsetX + rx * screen_.scale, screen_.offsetY + (screen_.canvasHeight - ry) * screen_.scale},
                         c,
                         {0, 0}});
        }
    }
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    models_.push_back({&root, {}, dx0, dy0, dx1, dy1});
}

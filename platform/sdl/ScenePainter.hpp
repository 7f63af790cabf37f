#pragma once
// Draws the 3D world through the scene's camera: the sky, every model as a shaded solid
// (triangles sorted back to front, lit by the scene's light and its ambient colour), the units'
// animator triggers as motion (an attack lunges, a hit flashes, a death falls, a stun circles
// above the head), the units' shadows when the light casts them and the particles as billboards
// with trails, by their sorting order.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_FPoint;
struct SDL_Color;
namespace sdl_draw {
struct Target;
}
class World;
class GameObject;
class Camera;

// Where the world is seen from and how reference units map to window pixels.
struct ScreenMapping {
    float canvasWidth = 1920, canvasHeight = 1080;  // reference units
    float scale = 1, offsetX = 0, offsetY = 0;       // pixels per unit and the letterbox
};

// One model as drawn: its object and the rect its solid covers (reference units, origin
// bottom-left).
struct DrawnModel {
    const GameObject* object;
    // A part of the stand-in figure drawn for the object ("Head", ...), else empty.
    std::string part;
    float x0, y0, x1, y1;
};

// A model label to draw over the world (the caller writes it with its text renderer).
struct WorldLabel {
    std::string text;
    float x, y;  // reference units: the label's bottom centre
};

class ScenePainter {
public:
    // Draws the sky, the models and the particles of the world; fills what was drawn. Models
    // under a screen canvas are not part of the world: PaintOnCanvas draws them.
    // pixels: the surface the renderer draws into, when shapes may be written into it
    // directly (see sdl_draw::Target); nullptr draws everything through SDL.
    void Paint(World& world, SDL_Renderer* renderer, const ScreenMapping& screen, SDL_Surface* pixels = nullptr);
    // A model placed on an interface element (a hero on a formation slot, the character menu's
    // large model): the solids under root, seen from the front of the screen, fitted into the
    // rect (reference units, origin bottom-left) and drawn at once, in the canvas's order.
    // Adds it to what was drawn.
    void PaintOnCanvas(const GameObject& root, float x, float y, float w, float h, float alpha, SDL_Renderer* renderer);
    // Whether an object is drawn by PaintOnCanvas: it sits under a screen canvas.
    static bool OnScreenCanvas(const GameObject& object);
    const std::vector<DrawnModel>& models() const { return models_; }
    // A frame without a world view (a scene with no camera) draws no models: the list from an
    // earlier frame would name objects that may be gone.
    void ForgetDrawn() {
        models_.clear();
        labels_.clear();
    }
    const std::vector<WorldLabel>& labels() const { return labels_; }

private:
    struct Tri {
        float depth;
        uint32_t first;  // index of its first vertex in verts_
        int layer;       // drawn in layer order, then back to front
    };
    static constexpr int kGroundLayer = -2;
    static constexpr int kShadowLayer = -1;
    // What a unit's animator showed last, to play its triggers.
    struct UnitMotion {
        int attacks = 0, hits = 0, deaths = 0, revives = 0, victories = 0;
        double attackAt = -10, hitAt = -10, deathAt = -10, victoryAt = -10;
        bool down = false;
        bool seen = false;
    };
    UnitMotion& MotionOf(const GameObject* unit, double now, const class Animator& anim);
    // One shape to draw: a model of the content, or a part of a stand-in figure.
    struct Solid {
        const GameObject* object;
        const class Model* model;  // nullptr for a figure drawn where the content has none
        ModelShape shape;
        Vector3 position;
        Quaternion rotation;
        Vector3 size;
        Color color;
        std::string part;
        float stunHeight;  // where a stun's stars circle, above the unit's root; 0 for none
    };
    // A unit whose content gives it no figure of its own (no model, or one bare shape) is drawn
    // as a figure of legs, body, arms, a head and eyes, in the size and colour of that shape.
    static void StandInFigure(const Solid& from, bool enemy, std::vector<Solid>& out);

    // The steps of a frame's world view, around one triangle list: the sky straight onto the
    // picture, then the solids, the shadows and the particles into the list, drawn last.
    struct View;
    struct Lighting;
    struct Pose;
    static void PaintSky(const Sky& sky, const View& view, Vector3 cameraForward, const sdl_draw::Target& target);
    static Lighting LightingOf(World& world);
    std::vector<Solid> SolidsOf(World& world);
    Pose PoseOf(const Solid& so, double now);
    void AddSolid(const Solid& so, const Pose& pose, double now, const View& view, const Lighting& light);
    void AddStunStars(const GameObject& unit, float stunHeight, double now, const View& view, int layer);
    void AddShadows(World& world, const View& view, const Lighting& light);
    void AddParticles(World& world, const View& view);
    void AddTri(const SDL_FPoint (&p)[3], const float (&depth)[3], SDL_Color c, int layer);
    void DrawTriangles(const sdl_draw::Target& target);

    std::vector<SDL_Vertex> verts_;
    std::vector<Tri> tris_;
    std::vector<DrawnModel> models_;
    std::vector<WorldLabel> labels_;
    ScreenMapping screen_;
    std::unordered_map<const GameObject*, UnitMotion> motion_;
    std::unordered_map<const GameObject*, int> figureModels_;
    uint32_t worldId_ = 0;
};

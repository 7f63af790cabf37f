#pragma once
// The window backend: SDL2 with SDL2_ttf. The world is drawn through the scene's camera, each
// model as a simple shape in its colour with its label; screen canvases go on top at the
// 1920x1080 reference resolution, scaled to the window. The mouse acts as touch.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/sdl/ScenePainter.hpp"
#include "platform/sdl/Triangles.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;
class GameObject;
class Content;
class Canvas;
class Slider;
namespace ui {
class PointerSystem;
}

class SdlRenderer : public Renderer {
public:
    // hidden: an off-screen window (for screenshots under a virtual display).
    SdlRenderer(int width, int height, bool hidden = false);
    ~SdlRenderer() override;
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    bool PumpEvents(World& world) override;
    void Render(World& world) override;
    bool Screenshot(const std::string& path) override;
    // The window's drawing size in pixels as last drawn, and where a point in reference units
    // (origin bottom-left) lands in it (origin top-left).
    int width() const { return width_; }
    int height() const { return height_; }
    void ReferenceToPixels(float rx, float ry, float& px, float& py) const { ToPixels(rx, ry, px, py); }
    // The models drawn in the last frame, with the rects they cover (reference units).
    const std::vector<DrawnModel>& DrawnModels() const { return painter_.models(); }

private:
    struct IconLook {
        int shape = 0;
        std::string glyph;
        Color color = Color::white();
        Color background{0.2f, 0.2f, 0.25f, 1};
    };
    // The content's icon of a sprite name, or nullptr.
    const IconLook* IconFor(const std::string& sprite);
    // frame: the thickness of the icon's frame over the ordinary one (0: drawn flat).
    void DrawIcon(const IconLook& icon, float x, float y, float w, float h, Color tint, float frame = 1);
    struct Cached {
        SDL_Texture* texture;
        int w, h;
    };
    // Reference units (origin bottom-left) to window pixels and back.
    void ToPixels(float rx, float ry, float& px, float& py) const;
    bool InitVideo(bool hidden);
    Vector2 ToReference(int px, int py) const;
    // The screen canvases' size for the window's shape.
    void FitCanvasToWindow();
    void Draw(World& world);
    void DrawWorld(World& world);
    void DrawScreenCanvases(World& world);
    void DrawWidget(GameObject* g);
    // A slider with no fill rect: its image dimmed across the bar, full up to the value.
    void DrawBar(float px, float py, float pw, float ph, const Slider& slider, Color c);
    // The mouse's pointer events for this world (made anew when the world changes).
    ui::PointerSystem& PointerFor(World& world);
    // Where shapes go this frame.
    sdl_draw::Target DrawTarget() const { return {renderer_, pixels_}; }
    void FillRect(float x, float y, float w, float h, Color c);
    void FillCircle(float cx, float cy, float r, Color c);
    void FillPie(float cx, float cy, float r, float fraction, Color c);
    void DrawText(const std::string& text, int size, Color c, float x, float y, float w, float h, int alignment);
    // One run of text in one style (bit 1 bold, bit 2 italic), cached.
    Cached* TextTexture(const std::string& text, int size, Color c, int style);
    // A text laid out in rows of words for a width, kept while its words' textures live: the
    // same label drawn again (most labels, most frames) is neither parsed nor measured anew.
    struct TextPiece {
        Cached* t;
        float width;
        Color color;
    };
    struct TextRow {
        std::vector<TextPiece> pieces;
        float width = 0, height = 0, advance = 0;
        int align = -1;  // the line's own alignment (0 left, 1 centre, 2 right), or -1
    };
    const std::vector<TextRow>& LayOutText(const std::string& text, int size, Color c, float w);
    // Between frames: drops the oldest words beyond the cache's size, and the layouts with them.
    void TrimTextCache();
    static constexpr size_t kTextCacheSize = 600;
    TTF_Font* Font(int size, int style);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // The software renderer's window surface, written directly; nullptr for other renderers.
    SDL_Surface* pixels_ = nullptr;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Cached> textCache_;
    std::list<std::string> textOrder_;
    std::unordered_map<std::string, std::vector<TextRow>> layouts_;
    std::string error_;
    int width_, height_;
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    float canvasHeight_ = 1080;
    ScenePainter painter_;
    std::unordered_map<std::string, IconLook> icons_;
    const Content* iconContent_ = nullptr;
    std::unique_ptr<ui::PointerSystem> pointer_;
    uint32_t pointerWorld_ = 0;
    uint64_t fullScreenSwitchFrame_ = ~uint64_t{0};
    World* lastWorld_ = nullptr;
};

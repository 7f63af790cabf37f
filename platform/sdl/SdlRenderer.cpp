/*
 * Turns a world into one window picture per Draw and hands the window's events back to that world.
 * Draw first fits the canvas and sets scale_ and the offsets, which turn reference units (origin
 * bottom-left) into pixels (origin top-left); then come the 3D view, the world canvases and, on
 * top, the screen canvases. Text runs through three linked stores: fonts, word textures, and
 * laid-out rows that point at those textures, so textures may only be dropped together with the
 * rows. Events are queued, not handled on the spot, and act when the world runs its input.
 */
#include "platform/sdl/SdlRenderer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/sdl/Png.hpp"
#include "platform/sdl/Triangles.hpp"
#include "platform/ui/Icon.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Keys.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/RichText.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/WorldCanvas.hpp"

namespace {
// Regular, bold, oblique, bold oblique.
const char* kFontNames[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};
// Font tries these in order and stops at the first that opens the face.
const char* kFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", ""};

// The added half rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut
// to 255.
Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// "#RRGGBB" or "#RRGGBBAA"; anything else keeps the fallback.
Color HexColor(const nlohmann::json& j, Color fallback) {
    // The get throws for a value that is not a string, so callers test is_string first.
    const std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return fallback;
    // Two digits make one channel: in "#FF8000" hex(1) reads FF as 1.0, hex(3) reads 80 as 128 /
    // 255, about 0.5, and the missing alpha becomes 1.
    auto hex = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
}

}  // namespace

bool SdlRenderer::InitVideo(bool hidden) {
    // An off-screen window (or a driver the player chose) may use any video driver. A window to
    // play in needs a real display: SDL would otherwise fall back to drawing into memory, and
    // the game would run on with nothing to see.
    if (hidden || SDL_getenv("SDL_VIDEODRIVER")) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        error_ = SDL_GetError();
        return false;
    }
    std::vector<const char*> drivers{"x11"};
    // Without a compositor to connect to, the Wayland driver only complains.
    if (SDL_getenv("WAYLAND_DISPLAY")) drivers.push_back("wayland");
    drivers.push_back("KMSDRM");
    // SDL picks its video driver inside SDL_Init, so the hint has to be set before each attempt;
    // the first driver that starts is kept.
    for (const char* driver : drivers) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    }
    error_ = "no display found (DISPLAY and WAYLAND_DISPLAY are not set or cannot be opened)";
    return false;
}

// A step that fails for good leaves its message in error_ and returns with renderer_ still null.
// Draw and Screenshot test for that, and the destructor copes with a half-built object.
SdlRenderer::SdlRenderer(int width, int height, bool hidden) : width_(width), height_(height) {
    if (!InitVideo(hidden)) return;
    if (TTF_Init() != 0) {
        error_ = TTF_GetError();
        return;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow("Party Battle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    // A software renderer's picture goes to the window as it is: through OpenGL (on a machine
    // whose OpenGL is itself drawn in software) the hand-over alone costs more than the drawing.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = driver && SDL_strcasecmp(driver, "software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        // No accelerated renderer could be made, so the software one takes over, with the same
        // direct hand-over to the window as above.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The game's first frames already lay out for the window's shape, not only once it draws
    // (a run of counted frames draws once, at its end).
    FitCanvasToWindow();
    // Typed characters arrive as text events, for the focused input field.
    SDL_StartTextInput();
}

SdlRenderer::~SdlRenderer() {
    // Textures belong to the renderer, which frees them when it is destroyed, and fonts need
    // SDL_ttf still running; so both go before their owners, and SDL itself goes last.
    for (auto& [k, c] : textCache_) SDL_DestroyTexture(c.texture);
    for (auto& [s, f] : fonts_) TTF_CloseFont(f);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_Quit();
}

// Flips the y axis as well as scaling. With canvasHeight_ 1080, scale_ 0.5 and no offsets, the
// canvas's top-left (0, 1080) lands on pixel (0, 0) and (100, 0) on (50, 540).
void SdlRenderer::ToPixels(float rx, float ry, float& px, float& py) const {
    px = offsetX_ + rx * scale_;
    py = offsetY_ + (canvasHeight_ - ry) * scale_;
}

// The inverse of ToPixels, using the mapping the last Draw left: with the same numbers, pixel (50,
// 540) gives back (100, 0). A point on a letterbox bar comes out beyond the canvas's edges.
Vector2 SdlRenderer::ToReference(int px, int py) const {
    return {(static_cast<float>(px) - offsetX_) / scale_, canvasHeight_ - (static_cast<float>(py) - offsetY_) / scale_};
}

ui::PointerSystem& SdlRenderer::PointerFor(World& world) {
    // Worlds are told apart by id, because a new world may be placed at the address of an earlier
    // one. A change of world drops the old pointer system along with any press it was following.
    if (!pointer_ || pointerWorld_ != world.id()) {
        pointer_ = std::make_unique<ui::PointerSystem>(world);
        pointerWorld_ = world.id();
    }
    return *pointer_;
}

bool SdlRenderer::PumpEvents(World& world) {
    // F11 (from the keyboard or a script) switches to full screen at the desktop's size, and back.
    if (window_ && world.input().GetKeyDown("F11") && world.frameCount() != fullScreenSwitchFrame_) {
        // Remembered so that a second pump within the same frame, which still sees the key as
        // pressed, does not switch straight back.
        fullScreenSwitchFrame_ = world.frameCount();
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // False means the window was asked to close; events queued behind this one stay
                // unread.
                return false;
            // The mouse is the pointer: the interface's pointer events and the engine's touch
            // input both come from it, in the world's input phase.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // The position is converted at once and copied into the closure, because the
                    // closure runs later, when e is gone. It holds the world and this renderer by
                    // reference, so both must live until the queue has run.
                    Vector2 p = ToReference(e.button.x, e.button.y);
                    world.QueueInput([&world, p, this] { PointerFor(world).PointerDown(p); });
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held: the pointer drags like a
                // finger and does not hover.
                if (e.motion.state & SDL_BUTTON_LMASK) {
                    Vector2 p = ToReference(e.motion.x, e.motion.y);
                    world.QueueInput([&world, p, this] { PointerFor(world).PointerMove(p); });
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Vector2 p = ToReference(e.button.x, e.button.y);
                    world.QueueInput([&world, p, this] { PointerFor(world).PointerUp(p); });
                }
                break;
            case SDL_TEXTINPUT: {
                // The characters sit in a buffer inside the event, which the next poll overwrites,
                // so the closure takes a string of its own.
                std::string typed = e.text.text;
                world.QueueInput([&world, typed] { ui::TypeText(world, typed); });
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Keys go in by their names, as a script's key steps do.
                const SDL_Keycode k = e.key.keysym.sym;
                // SDL names the keypad's key "Keypad Enter"; mapping it to "Return" makes both
                // Enter keys act alike.
                std::string name = k == SDLK_KP_ENTER ? "Return" : SDL_GetKeyName(k);
                if (!ui::IsKeyName(name)) break;
                const bool down = e.type == SDL_KEYDOWN;
                world.QueueInput([&world, name, down] { ui::KeyEvent(world, name, down); });
                break;
            }
            default:
                break;
        }
    }
    return true;
}

// Presenting stays apart from drawing because Screenshot calls Draw too and must read the picture
// in between.
void SdlRenderer::Render(World& world) {
    Draw(world);
    if (renderer_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::FitCanvasToWindow() {
    int w, h;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    width_ = w;
    height_ = h;
    // The canvases keep the reference width and take the window's aspect between 4:3 and
    // 21:9; a window outside that range shows bars.
    const float aspect = std::clamp(static_cast<float>(w) / static_cast<float>(std::max(1, h)), 4.0f / 3.0f, 21.0f / 9.0f);
    // For a reference width of 1920, a 1600x900 window gives a height of 1080; a square one, held
    // to 4:3, gives 1440.
    canvasHeight_ = Input::kScreenWidth / aspect;
    ui::SetScreenCanvasSize({Input::kScreenWidth, canvasHeight_});
}

void SdlRenderer::Draw(World& world) {
    if (!renderer_) return;
    // Screenshot and IconFor read this pointer later, so the world must still be alive when they
    // are called.
    lastWorld_ = &world;
    FitCanvasToWindow();
    const int w = width_, h = height_;
    // The smaller ratio lets the whole canvas fit, and the offsets centre it. A 1000x1000 window
    // with a 1920x1440 canvas takes 1000 / 1920 = 0.52; the canvas is then 750 pixels high, with a
    // bar of 125 above and below.
    scale_ = std::min(static_cast<float>(w) / Input::kScreenWidth, static_cast<float>(h) / canvasHeight_);
    offsetX_ = (static_cast<float>(w) - Input::kScreenWidth * scale_) / 2;
    offsetY_ = (static_cast<float>(h) - canvasHeight_ * scale_) / 2;
    // Has to run before any text of this frame is laid out, since the rows made from here on point
    // at cached textures.
    TrimTextCache();
    pixels_ = sdl_draw::WindowPixels(renderer_);
    // Stays as the backdrop when the scene has no main camera.
    Color bg{0.06f, 0.07f, 0.09f, 1};
    if (Camera* cam = Camera::Main(world)) bg = cam->backgroundColor;
    sdl_draw::Clear(DrawTarget(), {Byte(bg.r), Byte(bg.g), Byte(bg.b), 255});
    DrawWorld(world);
    DrawScreenCanvases(world);
}

// Takes pixels with y as the top edge, unlike the reference rects, so callers go through ToPixels
// with the rect's upper edge first.
void SdlRenderer::FillRect(float x, float y, float w, float h, Color c) {
    sdl_draw::FillRect(DrawTarget(), {x, y, w, h}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
}

void SdlRenderer::FillPie(float cx, float cy, float r, float fraction, Color c) {
    const int segments = 48;
    // The steps follow the fraction, so a small slice is as smooth as a full circle: 0.25 gives 12
    // steps of 7.5 degrees. The minimum of one keeps the divisions below valid; a fraction of 0
    // then yields a triangle without area.
    int n = std::max(1, static_cast<int>(segments * Clamp01(fraction)));
    std::vector<SDL_Vertex> v;
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    for (int i = 0; i < n; ++i) {
        // Clockwise from the top, as radial fills run.
        float a0 = -1.5707963f + 6.2831853f * Clamp01(fraction) * static_cast<float>(i) / static_cast<float>(n);
        // Pixel y grows downwards, so a growing angle turns clockwise: a fraction of 0.25 ends at
        // angle 0, pointing right.
        float a1 = -1.5707963f + 6.2831853f * Clamp01(fraction) * static_cast<float>(i + 1) / static_cast<float>(n);
        v.push_back({{cx, cy}, col, {0, 0}});
        v.push_back({{cx + r * std::cos(a0), cy + r * std::sin(a0)}, col, {0, 0}});
        v.push_back({{cx + r * std::cos(a1), cy + r * std::sin(a1)}, col, {0, 0}});
    }
    sdl_draw::Triangles(DrawTarget(), v.data(), static_cast<int>(v.size()));
}

void SdlRenderer::FillCircle(float cx, float cy, float r, Color c) { FillPie(cx, cy, r, 1.0f, c); }

TTF_Font* SdlRenderer::Font(int size, int style) {
    size = std::clamp(size, 6, 200);
    // The low two bits hold the style (1 bold, 2 oblique), which is also the index into
    // kFontNames; size 20 in bold has key 81.
    const int key = size * 4 + (style & 3);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    for (const char* dir : kFontDirs)
        if ((f = TTF_OpenFont((std::string(dir) + kFontNames[style & 3]).c_str(), size))) break;
    // Without the styled face, the regular one drawn in that style.
    if (!f && style != 0)
        if (TTF_Font* regular = Font(size, 0)) {
            // The face is opened a second time because TTF_SetFontStyle changes the font object
            // itself: styling the shared regular entry would turn all plain text of that size bold
            // or slanted. The recursive call only shows that a regular face exists, and it ends
            // there because its style is 0.
            for (const char* dir : kFontDirs)
                if ((f = TTF_OpenFont((std::string(dir) + kFontNames[0]).c_str(), size))) break;
            if (f) TTF_SetFontStyle(f, ((style & 1) ? TTF_STYLE_BOLD : 0) | ((style & 2) ? TTF_STYLE_ITALIC : 0));
            (void)regular;
        }
    // A failure is stored as null too, so a missing face is not searched for on disk again at the
    // next call.
    fonts_[key] = f;
    return f;
}

SdlRenderer::Cached* SdlRenderer::TextTexture(const std::string& text, int size, Color c, int style) {
    // Alpha is left out of the key: the texture is rendered opaque and DrawText fades it while
    // copying, so a fading label keeps using one texture. The text comes last, so a "|" inside it
    // cannot be mistaken for a separator.
    std::string key = std::to_string(size) + "|" + std::to_string(Byte(c.r)) + "," + std::to_string(Byte(c.g)) + "," +
                      std::to_string(Byte(c.b)) + "|" + std::to_string(style) + "|" + text;
    if (auto it = textCache_.find(key); it != textCache_.end()) return &it->second;
    TTF_Font* font = Font(size, style);
    if (!font || text.empty()) return nullptr;
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), col);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Cached cached{t, s->w, s->h};
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    textOrder_.push_back(key);
    // Laid-out rows keep this pointer, so an entry may only be erased when layouts_ is cleared as
    // well.
    return &(textCache_[key] = cached);
}

void SdlRenderer::TrimTextCache() {
    // Labels change every frame in battle (timers, damage numbers): the oldest words go between
    // frames, and with them the laid-out texts that may show them.
    if (textOrder_.size() <= kTextCacheSize) return;
    // Age counts from when a word was first rendered, not from its last use. A word still on
    // screen can therefore go, and is rendered again when its label is next laid out.
    while (textOrder_.size() > kTextCacheSize) {
        if (auto old = textCache_.find(textOrder_.front()); old != textCache_.end()) {
            SDL_DestroyTexture(old->second.texture);
            textCache_.erase(old);
        }
        textOrder_.pop_front();
    }
    layouts_.clear();
}

// Breaks a label into rows of word textures no wider than w pixels and stores the result. The
// returned reference lasts only until the store is cleared, which another call may do, so it is
// for drawing at once.
const std::vector<SdlRenderer::TextRow>& SdlRenderer::LayOutText(const std::string& raw, int size, Color c, float w) {
    std::string key;
    key.reserve(raw.size() + 24);
    const float scale = scale_;
    // The numbers go in as raw bytes of fixed length, so the text behind them cannot blur into
    // them. The scale belongs in the key because rows are measured in pixels: a resized window
    // needs new ones.
    key.append(reinterpret_cast<const char*>(&size), sizeof size)
        .append(reinterpret_cast<const char*>(&w), sizeof w)
        .append(reinterpret_cast<const char*>(&scale), sizeof scale);
    // Alpha counts here, unlike in TextTexture, because each piece keeps its full colour for
    // drawing.
    for (float v : {c.r, c.g, c.b, c.a}) key.push_back(static_cast<char>(Byte(v)));
    key += raw;
    if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
    // Labels that change every frame (timers, damage numbers) keep the store bounded.
    if (layouts_.size() > 4000) layouts_.clear();
    std::vector<ui::TextLine> lines = ui::ParseRichText(raw, c, static_cast<float>(size) * scale_);
    std::vector<TextRow> rows;
    auto styleOf = [](const ui::TextRun& r) { return (r.bold ? 1 : 0) | (r.italic ? 2 : 0); };
    // -1 marks a line that sets no alignment of its own; DrawText then uses the label's.
    const auto alignOf = [](ui::LineAlign a) { return a == ui::LineAlign::Default ? -1 : static_cast<int>(a); };
    for (const ui::TextLine& line : lines) {
        // Each line opens a row even when it has no runs, so a blank line still takes up its
        // advance.
        rows.push_back({});
        rows.back().align = alignOf(line.align);
        for (const ui::TextRun& run : line.runs) {
            // The same lower limit as in Font, so that the texture key and the wrapped row's
            // advance match the size really drawn.
            const int px = std::max(6, static_cast<int>(run.size));
            TTF_Font* font = Font(px, styleOf(run));
            if (!font) continue;
            // Words go on while they fit the rect's width; the next starts a row of its own.
            size_t from = 0;
            while (from < run.text.size()) {
                size_t space = run.text.find(' ', from);
                // The space stays with the word before it: "ab cd" splits into "ab " and "cd". The
                // row's width is then simply the sum of its pieces.
                size_t to = space == std::string::npos ? run.text.size() : space + 1;
                std::string word = run.text.substr(from, to - from);
                from = to;
                int tw = 0, th = 0;
                TTF_SizeUTF8(font, word.c_str(), &tw, &th);
                TextRow& row = rows.back();
                // A word that starts a row is placed even if it is wider than the rect; otherwise
                // it would leave an empty row behind. The extra pixel allows for rounding in w.
                if (row.width > 0 && row.width + static_cast<float>(tw) > w + 1) {
                    // A row closed by wrapping advances by 1.2 times the size of the run that
                    // wrapped, 24 pixels for a size of 20; only the line's last row takes the
                    // line's own advance.
                    float adv = static_cast<float>(px) * 1.2f;
                    row.advance = adv;
                    rows.push_back({});
                    rows.back().align = alignOf(line.align);
                }
                // Taken anew, because the push_back above may have moved the rows and left the
                // earlier reference dangling.
                TextRow& cur = rows.back();
                Cached* t = TextTexture(word, px, run.color, styleOf(run));
                if (!t) continue;
                cur.pieces.push_back({t, static_cast<float>(tw), run.color});
                cur.width += static_cast<float>(tw);
                cur.height = std::max(cur.height, static_cast<float>(th));
            }
        }
        rows.back().advance = line.advance;
    }
    return layouts_[key] = std::move(rows);
}

void SdlRenderer::DrawText(const std::string& raw, int size, Color c, float x, float y, float w, float h,
                           int alignment) {
    if (raw.empty()) return;
    // Sizes in pixels from here on.
    const std::vector<TextRow>& rows = LayOutText(raw, size, c, w);
    float total = 0;
    // The last row counts with its height, since nothing follows it: two rows 20 high with an
    // advance of 24 make 44, not 48.
    for (size_t i = 0; i < rows.size(); ++i) total += i + 1 < rows.size() ? rows[i].advance : rows[i].height;
    // The nine anchors run row by row: 4 is middle centre (4 % 3 = 1, 4 / 3 = 1) and 7 is lower
    // centre.
    const int col = alignment % 3, rowAlign = alignment / 3;  // upper/middle/lower x left/center/right
    float ty = rowAlign == 0 ? y : (rowAlign == 1 ? y + (h - total) / 2 : y + h - total);
    for (const TextRow& row : rows) {
        int a = row.align < 0 ? col : row.align;
        float tx = a == 0 ? x : (a == 1 ? x + (w - row.width) / 2 : x + w - row.width);
        for (const TextPiece& p : row.pieces) {
            // Pieces stand on the row's bottom edge, so words of different sizes in one row line
            // up below.
            SDL_FRect dst{tx, ty + row.height - static_cast<float>(p.t->h), static_cast<float>(p.t->w),
                          static_cast<float>(p.t->h)};
            // Set before every copy, because labels with different alpha share the texture and it
            // keeps the last value.
            SDL_SetTextureAlphaMod(p.t->texture, Byte(p.color.a));
            SDL_RenderCopyF(renderer_, p.t->texture, nullptr, &dst);
            tx += p.width;
        }
        ty += row.advance;
    }
}

void SdlRenderer::DrawWorld(World& world) {
    Camera* cam = Camera::Main(world);
    if (!cam) return painter_.ForgetDrawn();
    painter_.Paint(world, renderer_, {Input::kScreenWidth, canvasHeight_, scale_, offsetX_, offsetY_}, pixels_);
    for (const WorldLabel& label : painter_.labels()) {
        float px, py;
        // The label's point is the bottom centre of a box 300 wide and 40 high: half the width to
        // the left, the full height up, and alignment 7 puts the text at the lower centre.
        ToPixels(label.x - 150, label.y + 40, px, py);
        DrawText(label.text, 26, Color::white(), px, py, 300 * scale_, 40 * scale_, 7);
    }
    // World canvases (health bars, floating texts) at their projected places.
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        if (c->renderMode != RenderMode::WorldSpace || !c->enabled()) continue;
        GameObject* g = c->gameObject();
        if (CanvasOf(g->parent())) continue;  // drawn with the canvas above it
        // A canvas may name its own camera; without one it is seen through the main camera.
        const Camera& eye = c->worldCamera.get() ? *c->worldCamera.get() : *cam;
        Vector2 sp;
        float depth;
        // A canvas its camera cannot project is skipped as a whole. The depth found here is needed
        // for the text size below.
        if (!eye.WorldToScreenPoint(g->transform.position(), sp, &depth)) continue;
        float k = ui::WorldCanvasUnitsToReference(eye, *g, depth);  // reference units per canvas unit
        for (Graphic* gr : g->GetComponentsInChildren<Graphic>()) {
            if (!gr->enabled()) continue;
            Rect on;
            if (!ui::WorldCanvasRectOnScreen(eye, gr->gameObject(), on)) continue;
            float rx = on.x, ry = on.y, rw = on.width, rh = on.height;
            float px, py;
            // The rect's upper edge goes in, since ToPixels flips y and the fills start at the
            // top.
            ToPixels(rx, ry + rh, px, py);
            float alpha = ui::GroupAlpha(gr->gameObject());
            if (auto* img = dynamic_cast<Image*>(gr)) {
                auto* bar = gr->GetComponent<Slider>();
                const IconLook* icon = img->sprite.empty() ? nullptr : IconFor(img->sprite);
                // A slider without a fill object has nothing else to show its value, so its image
                // is drawn as the bar. With a fillRect, the image is an ordinary one.
                if (bar && bar->enabled() && !bar->fillRect) {
                    DrawBar(px, py, rw * scale_, rh * scale_, *bar, Faded(img->color, alpha));
                } else if (icon && img->type != ImageType::Filled) {
                    DrawIcon(*icon, px, py, rw * scale_, rh * scale_, Faded(img->color, alpha));
                } else {
                    float fill = img->type == ImageType::Filled ? Clamp01(img->fillAmount) : 1.0f;
                    FillRect(px, py, rw * scale_ * fill, rh * scale_, Faded(img->color, alpha));
                }
            } else if (auto* text = dynamic_cast<Text*>(gr)) {
                // k only brings the size to reference units; LayOutText applies scale_ itself, so
                // it must not be multiplied in here.
                DrawText(text->text, static_cast<int>(static_cast<float>(text->fontSize) * k), Faded(text->color, alpha),
                         px, py, rw * scale_, rh * scale_, static_cast<int>(text->alignment));
            }
        }
    }
}

void SdlRenderer::DrawBar(float px, float py, float pw, float ph, const Slider& slider, Color c) {
    // The empty track is the bar's colour at 30% brightness, laid down first so the filled part
    // covers it.
    FillRect(px, py, pw, ph, {c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, c.a});
    float f = slider.normalizedValue();
    switch (slider.direction) {
        case SliderDirection::LeftToRight: FillRect(px, py, pw * f, ph, c); break;
        case SliderDirection::RightToLeft: FillRect(px + pw * (1 - f), py, pw * f, ph, c); break;
        // Pixels count downwards, so a bar growing upwards starts lower: at 0.25 of 40 pixels it
        // begins 30 down and is 10 high.
        case SliderDirection::BottomToTop: FillRect(px, py + ph * (1 - f), pw, ph * f, c); break;
        case SliderDirection::TopToBottom: FillRect(px, py, pw, ph * f, c); break;
    }
}

const SdlRenderer::IconLook* SdlRenderer::IconFor(const std::string& sprite) {
    if (!lastWorld_) return nullptr;
    const Content* content = &lastWorld_->content();
    // The table is built once per content and rebuilt when a world with another content is drawn.
    // Pointers handed out earlier end with the old table, so callers use them at once.
    if (content != iconContent_) {
        // The icon book: one child of the "Icons" template per sprite name.
        icons_.clear();
        iconContent_ = content;
        if (const ObjectSpec* book = content->FindTemplate("Icons"))
            for (const ObjectSpec& child : book->children)
                for (const ComponentSpec& c : child.components) {
                    if (c.type != "Icon") continue;
                    IconLook look;
                    // Later field sets overwrite earlier ones, and an unknown shape name or a
                    // colour of the wrong length leaves the value so far.
                    for (const auto& set : c.fieldSets) {
                        const nlohmann::json& f = set.fields();
                        if (f.contains("shape") && f["shape"].is_string())
                            if (auto shape = EnumFromName<IconShape>(f["shape"].get<std::string>()))
                                look.shape = static_cast<int>(*shape);
                        if (f.contains("glyph") && f["glyph"].is_string()) look.glyph = f["glyph"].get<std::string>();
                        if (f.contains("color") && f["color"].is_string()) look.color = HexColor(f["color"], look.color);
                        if (f.contains("background") && f["background"].is_string())
                            look.background = HexColor(f["background"], look.background);
                    }
                    icons_[child.name] = look;
                }
    }
    auto it = icons_.find(sprite);
    // Null sends the callers to a plain filled rect in the image's colour.
    return it == icons_.end() ? nullptr : &it->second;
}

// Draws the shape twice, first in the rim's colour and then smaller in the background's; frame
// sets how much smaller. At 0 both have the same size and colour, so no rim shows.
void SdlRenderer::DrawIcon(const IconLook& icon, float x, float y, float w, float h, Color tint, float frame) {
    Color bg{icon.background.r * tint.r, icon.background.g * tint.g, icon.background.b * tint.b, icon.background.a * tint.a};
    // Without a frame the rim is the background's own colour.
    Color rim = frame > 0 ? Color{bg.r * 0.55f, bg.g * 0.55f, bg.b * 0.55f, bg.a} : bg;
    const float cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2;
    auto diamond = [&](float k, Color c) {
        SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        // Two triangles that share the vertical diagonal; k scales the corners about the centre.
        SDL_Vertex v[6] = {{{cx, cy - r * k}, col, {0, 0}}, {{cx + r * k, cy}, col, {0, 0}}, {{cx, cy + r * k}, col, {0, 0}},
                           {{cx, cy - r * k}, col, {0, 0}}, {{cx, cy + r * k}, col, {0, 0}}, {{cx - r * k, cy}, col, {0, 0}}};
        sdl_draw::Triangles(DrawTarget(), v, 6);
    };
    switch (static_cast<IconShape>(icon.shape)) {
        case IconShape::Circle:
            FillCircle(cx, cy, r, rim);
            // A full frame leaves the inner circle 86% of the radius, so the rim is 14% wide.
            FillCircle(cx, cy, r * (1 - 0.14f * frame), bg);
            break;
        case IconShape::Diamond:
            diamond(1.0f, rim);
            diamond(1 - 0.18f * frame, bg);
            break;
        case IconShape::Shield: {
            // The shield is a rect over the upper 55% with a circle centred on its lower edge,
            // both 0.8 of the radius to each side; a full frame narrows the inner pair to 0.66.
            const float inner = 0.8f - 0.14f * frame;
            FillRect(cx - r * 0.8f, y, r * 1.6f, h * 0.55f, rim);
            FillCircle(cx, y + h * 0.55f, r * 0.8f, rim);
            FillRect(cx - r * inner, y + h * 0.07f * frame, r * inner * 2, h * (0.55f - 0.07f * frame), bg);
            FillCircle(cx, y + h * 0.55f, r * inner, bg);
            break;
        }
        default:
            FillRect(x, y, w, h, rim);
            FillRect(x + w * 0.07f * frame, y + h * 0.07f * frame, w * (1 - 0.14f * frame), h * (1 - 0.14f * frame), bg);
            break;
    }
    if (!icon.glyph.empty()) {
        // The glyph keeps its own colour and takes only the tint's alpha, so it fades with the
        // icon without being recoloured.
        Color glyph{icon.color.r, icon.color.g, icon.color.b, icon.color.a * tint.a};
        // The rect is in pixels, but DrawText scales its size again, so scale_ is divided out
        // first: a 64 pixel icon at scale 0.5 asks for 76, drawn 38 pixels high, about 60% of the
        // icon.
        const float size = std::min(w, h) * 0.6f / scale_;
        DrawText(icon.glyph, static_cast<int>(size), glyph, x, y, w, h, 4);
    }
}

void SdlRenderer::DrawWidget(GameObject* g) {
    Rect r = ComputeRect(g);
    float px, py;
    ToPixels(r.x, r.y + r.height, px, py);
    float pw = r.width * scale_, ph = r.height * scale_;
    float alpha = ui::GroupAlpha(g);
    if (alpha <= 0) return;
    Rect mask;
    // The clip is set or cleared for each object, because masked and unmasked ones follow each
    // other and SDL keeps the last clip. Rounding the corner down and the size up avoids shaving
    // off a partly covered pixel at the near edge.
    if (ui::MaskRect(g, mask)) {
        float mx, my;
        ToPixels(mask.x, mask.y + mask.height, mx, my);
        SDL_Rect clip{static_cast<int>(std::floor(mx)), static_cast<int>(std::floor(my)),
                      static_cast<int>(std::ceil(mask.width * scale_)), static_cast<int>(std::ceil(mask.height * scale_))};
        SDL_RenderSetClipRect(renderer_, &clip);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // A model standing on an interface element: drawn in the element's rect, in its place in
    // the canvas's order.
    if (!g->GetComponent<RectTransform>() && g->parent() && g->parent()->GetComponent<RectTransform>() &&
        g->GetComponentInChildren<Model>()) {
        // The model's object has no rect of its own, so the parent's is used.
        const Rect on = ComputeRect(g->parent());
        painter_.PaintOnCanvas(*g, on.x, on.y, on.width, on.height, alpha, renderer_);
        return;
    }
    auto* bar = g->GetComponent<Slider>();
    // Decided before the loop because the slider and the image are separate components: the
    // image's turn draws the bar, in the image's colour.
    bool drawBar = bar && bar->enabled() && !bar->fillRect;
    // Components are drawn in their own order, so a later one covers an earlier one on the same
    // object.
    for (auto& comp : g->components()) {
        if (!comp->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(comp.get())) {
            Color c = Faded(img->color, alpha);
            const IconLook* icon = img->sprite.empty() ? nullptr : IconFor(img->sprite);
            if (icon && !drawBar && img->type != ImageType::Filled) {
                DrawIcon(*icon, px, py, pw, ph, c, std::min(1.0f, CanvasScaler::IconFrameFactor(g)));
            } else if (drawBar) {
                DrawBar(px, py, pw, ph, *bar, c);
            } else if (img->type == ImageType::Filled && img->fillMethod >= FillMethod::Radial90) {
                // Relies on the radial methods standing from Radial90 upwards in the enum. They
                // share one pie, clockwise from the top and as wide as the rect's shorter side.
                FillPie(px + pw / 2, py + ph / 2, std::min(pw, ph) / 2, img->fillAmount, c);
            } else if (img->type == ImageType::Filled && img->fillMethod == FillMethod::Vertical) {
                float f = Clamp01(img->fillAmount);
                // Fills from the bottom: the top edge moves down by the part that is still empty.
                FillRect(px, py + ph * (1 - f), pw, ph * f, c);
            } else {
                float f = img->type == ImageType::Filled ? Clamp01(img->fillAmount) : 1.0f;
                FillRect(px, py, pw * f, ph, c);
            }
        } else if (auto* text = dynamic_cast<Text*>(comp.get())) {
            DrawText(text->text, text->fontSize, Faded(text->color, alpha), px, py, pw, ph,
                     static_cast<int>(text->alignment));
        } else if (auto* field = dynamic_cast<InputField*>(comp.get())) {
            // A field with a text of its own shows through it; a bare one draws its text here.
            if (field->textComponent) continue;
            // The bar at the end is the caret, shown only while the field has the focus.
            std::string shown = field->displayText() + (field->isFocused() ? "|" : "");
            // Inset by 10 reference units on both sides, hence 20 off the width; alignment 3 is
            // middle left.
            DrawText(shown, 32, Faded(Color{0.1f, 0.1f, 0.1f, 1}, alpha), px + 10 * scale_, py, pw - 20 * scale_, ph,
                     3);
        }
    }
}

void SdlRenderer::DrawScreenCanvases(World& world) {
    // The order hit tests use, bottom first.
    for (GameObject* g : ui::ScreenObjectsInDrawOrder(world)) DrawWidget(g);
    // The last object's mask would otherwise still clip what the next frame draws first.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlRenderer::Screenshot(const std::string& path) {
    if (!renderer_ || !lastWorld_) return false;
    // Drawn again and read before presenting: the presented buffer is not ours to read.
    Draw(*lastWorld_);
    int w, h;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Four bytes a pixel, sized by the renderer's output, so letterbox bars are part of the
    // picture. ABGR8888 is named from the high byte down, which little-endian memory holds as red,
    // green, blue, alpha.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0) return false;
    SDL_RenderPresent(renderer_);
    return WritePng(path, w, h, pixels);
}

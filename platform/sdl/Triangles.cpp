#include "platform/sdl/Triangles.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sdl_draw {
namespace {
// A rectangle as edges: x0 <= x < x1, y0 <= y < y1.
struct Box {
    int x0, y0, x1, y1;
};

Box Intersect(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The renderer's pixels opened for writing, in the renderer's coordinates (its viewport's).
struct Pixels {
    uint8_t* base = nullptr;
    int pitch = 0;                 // bytes from one row to the next
    int originX = 0, originY = 0;  // the viewport's corner in the surface
    Box clip{};                    // what may be written, in the renderer's coordinates
    const SDL_PixelFormat* format = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y + originY) * pitch) + originX;
    }
};

// Whether the target's pixels may be written directly, and where: flushes what the renderer
// still holds, so that the shapes land in the order drawn.
bool Open(const Target& t, Pixels& p) {
    SDL_Surface* s = t.pixels;
    if (!s || !t.renderer || !s->pixels || SDL_MUSTLOCK(s)) return false;
    const SDL_PixelFormat* f = s->format;
    if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss) return false;
    if (SDL_GetRenderTarget(t.renderer)) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(t.renderer, &sx, &sy);
    if (sx != 1 || sy != 1) return false;
    SDL_Rect view{0, 0, s->w, s->h};
    SDL_RenderGetViewport(t.renderer, &view);
    Box clip = Intersect({0, 0, s->w, s->h}, {view.x, view.y, view.x + view.w, view.y + view.h});
    if (SDL_RenderIsClipEnabled(t.renderer)) {
        SDL_Rect c{};
        SDL_RenderGetClipRect(t.renderer, &c);
        clip = Intersect(clip, {view.x + c.x, view.y + c.y, view.x + c.x + c.w, view.y + c.y + c.h});
    }
    SDL_RenderFlush(t.renderer);
    p.base = static_cast<uint8_t*>(s->pixels);
    p.pitch = s->pitch;
    p.originX = view.x, p.originY = view.y;
    p.clip = {clip.x0 - view.x, clip.y0 - view.y, clip.x1 - view.x, clip.y1 - view.y};
    p.format = f;
    SDL_GetRenderDrawBlendMode(t.renderer, &p.blend);
    return true;
}

// SDL rounds a blend its own way for each kind of shape: a filled rectangle scales the colour
// and what lies under it by 255ths, a triangle (blitted from its scratch surface) by 256ths.
// Both cut each part down to a whole step; so does this, so that the picture stays SDL's.
enum class Steps { kRect, kTriangle };

// One colour as it goes onto the pixels: replacing them, or blended over them.
struct Ink {
    bool replace = true;
    uint32_t mapped = 0;  // the colour in the surface's format, when it replaces
    Steps steps = Steps::kRect;
    uint32_t r = 0, g = 0, b = 0;  // the colour's own part of the blend
    uint32_t a = 0, keep = 0;      // its alpha, and how much of what is under it stays
    int rs = 0, gs = 0, bs = 0, as = 0;
    uint32_t alphaMask = 0;
    uint32_t Under(uint32_t d) const { return steps == Steps::kRect ? d * keep / 255u : (d * keep) >> 8; }
};

// How a colour is drawn in a blend mode, or false where SDL must draw it.
bool MakeInk(const Pixels& p, SDL_Color c, SDL_BlendMode mode, Steps steps, Ink& k) {
    const SDL_PixelFormat* f = p.format;
    if (c.a == 255 || mode == SDL_BLENDMODE_NONE) {
        k.replace = true;
        k.mapped = SDL_MapRGBA(f, c.r, c.g, c.b, c.a);
        return true;
    }
    if (mode != SDL_BLENDMODE_BLEND) return false;
    k.replace = false;
    k.steps = steps;
    auto own = [&](uint32_t v) { return steps == Steps::kRect ? v * c.a / 255u : (v * c.a) >> 8; };
    k.r = own(c.r), k.g = own(c.g), k.b = own(c.b);
    k.a = c.a, k.keep = 255u - c.a;
    k.rs = f->Rshift, k.gs = f->Gshift, k.bs = f->Bshift, k.as = f->Ashift;
    k.alphaMask = f->Amask;
    return true;
}

// Pixels [x0, x1) of row y, inside the clip.
void Span(const Pixels& p, int y, int x0, int x1, const Ink& k) {
    if (y < p.clip.y0 || y >= p.clip.y1) return;
    x0 = std::max(x0, p.clip.x0), x1 = std::min(x1, p.clip.x1);
    if (x1 <= x0) return;
    uint32_t* px = p.Row(y) + x0;
    const int n = x1 - x0;
    if (k.replace) {
        std::fill_n(px, n, k.mapped);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const uint32_t d = px[i];
        uint32_t out = (k.r + k.Under((d >> k.rs) & 255u)) << k.rs | (k.g + k.Under((d >> k.gs) & 255u)) << k.gs |
                       (k.b + k.Under((d >> k.bs) & 255u)) << k.bs;
        if (k.alphaMask) out |= std::min(255u, k.a + k.Under((d >> k.as) & 255u)) << k.as;
        px[i] = out;
    }
}

// The rows of a triangle inside a box: emit(y, x0, x1) for each row's pixels [x0, x1), those
// whose centres lie inside the triangle; an edge shared by two triangles covers its pixels once.
template <class Emit>
void TriangleRows(const SDL_FPoint (&p)[3], Box in, Emit&& emit) {
    const float top = std::min({p[0].y, p[1].y, p[2].y}), bottom = std::max({p[0].y, p[1].y, p[2].y});
    const int first = std::max(in.y0, static_cast<int>(std::ceil(top - 0.5f)));
    const int last = std::min(in.y1 - 1, static_cast<int>(std::ceil(bottom - 0.5f)) - 1);
    for (int y = first; y <= last; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (int e = 0; e < 3; ++e) {
            const SDL_FPoint a = p[e], b = p[(e + 1) % 3];
            if ((a.y <= yc) == (b.y <= yc)) continue;  // the row does not cross this edge
            const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x), right = std::max(right, x);
        }
        if (right < left) continue;
        const int x0 = std::max(in.x0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(in.x1, static_cast<int>(std::ceil(right - 0.5f)));
        if (x1 > x0) emit(y, x0, x1);
    }
}

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool OneColour(const SDL_Vertex* t) { return SameColour(t[0].color, t[1].color) && SameColour(t[0].color, t[2].color); }
bool Opaque(const SDL_Vertex* t) { return t[0].color.a == 255 && t[1].color.a == 255 && t[2].color.a == 255; }

// Opaque triangles of one colour each, as rows of rectangles, which SDL fills far faster than
// it walks a triangle's bounding box.
void FlatTrianglesAsRects(SDL_Renderer* renderer, const SDL_Vertex* v, int count, int width, int height) {
    std::vector<SDL_Rect> rows;
    SDL_Color colour{};
    auto flush = [&] {
        if (rows.empty()) return;
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRects(renderer, rows.data(), static_cast<int>(rows.size()));
        rows.clear();
    };
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &before);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (int t = 0; t + 2 < count; t += 3) {
        const SDL_FPoint p[3] = {v[t].position, v[t + 1].position, v[t + 2].position};
        if (!SameColour(v[t].color, colour)) {
            flush();
            colour = v[t].color;
        }
        TriangleRows(p, {0, 0, width, height}, [&](int y, int x0, int x1) { rows.push_back({x0, y, x1 - x0, 1}); });
    }
    flush();
    SDL_SetRenderDrawBlendMode(renderer, before);
}

// Through SDL alone: opaque triangles of one colour as rows, other opaque ones without
// blending, see-through ones blended through SDL's scratch surface per triangle.
void TrianglesThroughSdl(SDL_Renderer* renderer, const SDL_Vertex* v, int count) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &before);
    enum Kind { kFlat, kOpaque, kSeeThrough };
    auto kindOf = [](const SDL_Vertex* t) { return !Opaque(t) ? kSeeThrough : OneColour(t) ? kFlat : kOpaque; };
    for (int start = 0; start + 2 < count;) {
        const Kind kind = kindOf(v + start);
        int end = start + 3;
        while (end + 2 < count && kindOf(v + end) == kind) end += 3;
        if (kind == kFlat) {
            FlatTrianglesAsRects(renderer, v + start, end - start, width, height);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, kind == kOpaque ? SDL_BLENDMODE_NONE : before);
            SDL_RenderGeometry(renderer, nullptr, v + start, end - start, nullptr, 0);
        }
        start = end;
    }
    SDL_SetRenderDrawBlendMode(renderer, before);
}
}  // namespace

bool WritesDirectly(const Target& target) {
    Pixels p;
    return Open(target, p);
}

SDL_Surface* WindowPixels(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strcmp(info.name, "software") != 0) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window) return nullptr;
    // The renderer takes up the window's surface anew after a resize when asked its size;
    // asked first, it and we hold the same one.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return SDL_GetWindowSurface(window);
}

void Triangles(const Target& target, const SDL_Vertex* v, int count) {
    Pixels p;
    if (!Open(target, p)) {
        TrianglesThroughSdl(target.renderer, v, count);
        return;
    }
    Ink ink;
    SDL_Color inkColour{};
    bool inkValid = false;
    for (int start = 0; start + 2 < count;) {
        // A run of triangles SDL must draw (corners of different colours, a blend mode of
        // its own) goes to it at once.
        auto direct = [&](const SDL_Vertex* t) {
            return OneColour(t) && (Opaque(t) || p.blend == SDL_BLENDMODE_NONE || p.blend == SDL_BLENDMODE_BLEND);
        };
        if (!direct(v + start)) {
            int end = start + 3;
            while (end + 2 < count && !direct(v + end)) end += 3;
            TrianglesThroughSdl(target.renderer, v + start, end - start);
            start = end;
            continue;
        }
        const SDL_Vertex* t = v + start;
        if (!inkValid || !SameColour(t[0].color, inkColour)) {
            MakeInk(p, t[0].color, Opaque(t) ? SDL_BLENDMODE_NONE : p.blend, Steps::kTriangle, ink);
            inkColour = t[0].color, inkValid = true;
        }
        SDL_FPoint corners[3] = {t[0].position, t[1].position, t[2].position};
        // SDL draws a see-through triangle between its corners cut to whole pixels.
        if (!Opaque(t))
            for (SDL_FPoint& c : corners) c = {static_cast<float>(static_cast<int>(c.x)), static_cast<float>(static_cast<int>(c.y))};
        TriangleRows(corners, p.clip, [&](int y, int x0, int x1) { Span(p, y, x0, x1, ink); });
        start += 3;
    }
}

void FillRect(const Target& target, const SDL_FRect& r, SDL_Color c) {
    SDL_Renderer* renderer = target.renderer;
    Pixels p;
    Ink ink;
    if (Open(target, p) && MakeInk(p, c, c.a == 255 ? SDL_BLENDMODE_NONE : p.blend, Steps::kRect, ink)) {
        // The pixels SDL's fill takes for a rectangle in fractions: its corner cut to whole
        // pixels toward zero, its size too, at least one pixel.
        const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
        const int w = std::max(static_cast<int>(r.w), 1), h = std::max(static_cast<int>(r.h), 1);
        const Box box = Intersect({x, y, x + w, y + h}, p.clip);
        for (int row = box.y0; row < box.y1; ++row) Span(p, row, box.x0, box.x1, ink);
        return;
    }
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    if (c.a == 255) {
        SDL_BlendMode before = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer, &before);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer, &r);
        SDL_SetRenderDrawBlendMode(renderer, before);
    } else {
        SDL_RenderFillRectF(renderer, &r);
    }
}

void Clear(const Target& target, SDL_Color c) {
    Pixels p;
    if (Open(target, p)) {
        // The whole surface, whatever the viewport and the clip.
        const SDL_Surface* s = target.pixels;
        const uint32_t mapped = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        for (int y = 0; y < s->h; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch),
                        s->w, mapped);
        return;
    }
    SDL_SetRenderDrawColor(target.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(target.renderer);
}
}  // namespace sdl_draw

#pragma once
// Untextured triangles and rectangles for SDL's software renderer, drawn the fast way where the
// picture comes out the same: without blending where nothing shows through, and opaque shapes of
// one colour row by row.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sdl_draw {
// Opaque triangles of one colour each, filled row by row: each pixel whose
// centre lies inside a triangle, edges shared by two triangles covered once. The rows go to the
// renderer as rectangles, which SDL fills far faster than it walks a triangle's bounding box.
inline void FlatTriangles(SDL_Renderer* renderer, const SDL_Vertex* v, int count, int width, int height) {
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
        const SDL_Color c = v[t].color;
        if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a) {
            flush();
            colour = c;
        }
        const float top = std::min({p[0].y, p[1].y, p[2].y}), bottom = std::max({p[0].y, p[1].y, p[2].y});
        const int first = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
        const int last = std::min(height - 1, static_cast<int>(std::ceil(bottom - 0.5f)) - 1);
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
            const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
            const int x1 = std::min(width, static_cast<int>(std::ceil(right - 0.5f)));
            if (x1 > x0) rows.push_back({x0, y, x1 - x0, 1});
        }
    }
    flush();
    SDL_SetRenderDrawBlendMode(renderer, before);
}

inline bool Opaque(const SDL_Vertex* t) { return t[0].color.a == 255 && t[1].color.a == 255 && t[2].color.a == 255; }
inline bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Opaque and of one colour: filled row by row.
inline bool Flat(const SDL_Vertex* t) {
    return Opaque(t) && SameColour(t[0].color, t[1].color) && SameColour(t[0].color, t[2].color);
}

// Untextured triangles, drawn in the order given. Opaque triangles of one colour are filled row
// by row; the others go to SDL, those that let the picture through blended, through a scratch
// surface per triangle in SDL's software renderer.
inline void Triangles(SDL_Renderer* renderer, const SDL_Vertex* v, int count) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &before);
    enum Kind { kFlat, kOpaque, kSeeThrough };
    auto kindOf = [](const SDL_Vertex* t) { return Flat(t) ? kFlat : Opaque(t) ? kOpaque : kSeeThrough; };
    for (int start = 0; start + 2 < count;) {
        const Kind kind = kindOf(v + start);
        int end = start + 3;
        while (end + 2 < count && kindOf(v + end) == kind) end += 3;
        if (kind == kFlat) {
            FlatTriangles(renderer, v + start, end - start, width, height);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, kind == kOpaque ? SDL_BLENDMODE_NONE : before);
            SDL_RenderGeometry(renderer, nullptr, v + start, end - start, nullptr, 0);
        }
        start = end;
    }
    SDL_SetRenderDrawBlendMode(renderer, before);
}

// A filled rectangle; an opaque one is filled without blending.
inline void FillRect(SDL_Renderer* renderer, const SDL_FRect& r, SDL_Color c) {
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
}  // namespace sdl_draw

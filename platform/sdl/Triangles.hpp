#pragma once
// Untextured triangles and rectangles for SDL's software renderer, drawn the fast way where the
// picture comes out the same. Where the renderer's own pixels are at hand (a 32-bit surface, no
// scale, no render target) shapes of one colour are written straight into them row by row:
// SDL fills rows with streaming stores that leave the picture out of the cache, so the next
// shape over them pays for every row's ends, and it blends a see-through triangle through a
// scratch surface as large as its bounding box. Without those pixels, opaque shapes go to SDL
// without blending and opaque triangles of one colour as rows of rectangles.
#include <SDL2/SDL.h>

namespace sdl_draw {
// Where shapes go: the renderer, and the surface it draws into when that may be written
// directly (nullptr: everything through SDL).
struct Target {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* pixels = nullptr;
};

// Whether shapes go straight into the target's pixels (else through SDL).
bool WritesDirectly(const Target& target);

// The surface a software renderer draws into for its window, when shapes may be written into
// it directly; nullptr for any other renderer.
SDL_Surface* WindowPixels(SDL_Renderer* renderer);

// Untextured triangles, drawn in the order given. Those of one colour are filled row by row
// (each pixel whose centre lies inside, edges shared by two triangles covered once); those
// whose corners differ in colour go to SDL.
void Triangles(const Target& target, const SDL_Vertex* v, int count);

// A filled rectangle, covering the pixels SDL's own fill covers; an opaque one replaces what
// is under it, a see-through one is blended in the renderer's draw blend mode.
void FillRect(const Target& target, const SDL_FRect& r, SDL_Color c);

// The whole picture in one colour.
void Clear(const Target& target, SDL_Color c);
}  // namespace sdl_draw

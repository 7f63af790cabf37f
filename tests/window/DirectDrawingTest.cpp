// Shapes written straight into a software renderer's pixels against the same shapes drawn
// through SDL: the same pixels, to the last step of each channel, for rectangles and triangles,
// opaque and see-through (fractional corners, a clip, a viewport, the surface's own channel
// order), and for a battle picture of sky, ground, figures, shadows and billboards.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Looks.hpp"
#include "platform/sdl/ScenePainter.hpp"
#include "platform/sdl/Triangles.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/window/PaintedField.hpp"

namespace {
constexpr int kWidth = 160, kHeight = 120;

// Two surfaces of one format with their renderers, started from the same speckled picture: one
// drawn through SDL, the other written directly.
class TwoPictures {
public:
    // Builds both sides alike. A failed surface leaves its renderer null, and ok() is asked before
    // the speckles are written because Pixel dereferences the surface.
    explicit TwoPictures(Uint32 format) {
        for (Side& s : sides_) {
            s.surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
            s.renderer = s.surface ? SDL_CreateSoftwareRenderer(s.surface) : nullptr;
            // SDL starts a renderer with blending off, where a fill of alpha 100 would replace the
            // pixels instead of mixing with them.
            if (s.renderer) SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
        }
        std::mt19937 random(7);
        if (!ok()) return;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The colour is picked once and stored on both sides, so they start equal.
                // Speckles give a see-through fill many different colours to mix with, which a
                // flat background would not.
                const Uint32 c = SDL_MapRGBA(sides_[0].surface->format, random() & 255, random() & 255, random() & 255, 255);
                for (Side& s : sides_) Pixel(s, x, y) = c;
            }
    }
    ~TwoPictures() {
        // The renderer goes before the surface it draws into. Either may be null if creation
        // failed.
        for (Side& s : sides_) {
            if (s.renderer) SDL_DestroyRenderer(s.renderer);
            if (s.surface) SDL_FreeSurface(s.surface);
        }
    }
    // The class owns raw SDL pointers; a copy would free them twice.
    TwoPictures(const TwoPictures&) = delete;
    TwoPictures& operator=(const TwoPictures&) = delete;

    // The renderers are tested first, then whether the second target really takes direct writes;
    // otherwise the comparison might not exercise the direct path at all.
    bool ok() const { return sides_[0].renderer && sides_[1].renderer && sdl_draw::WritesDirectly(direct()); }
    // A target with no surface goes through SDL; direct() also hands over the surface whose pixels
    // are to be written.
    sdl_draw::Target throughSdl() const { return {sides_[0].renderer, nullptr}; }
    sdl_draw::Target direct() const { return {sides_[1].renderer, sides_[1].surface}; }
    // The same renderer state on both sides.
    template <class F>
    void OnBoth(F&& f) {
        for (Side& s : sides_) f(s.renderer);
    }
    // How many colour channels differ, and the largest difference.
    struct Difference {
        int channels = 0, largest = 0;
    };
    // Decodes each pixel through its surface's format, so channel order does not matter. Alpha is
    // read but not compared. A pixel of 200, 40, 90 against 201, 40, 88 adds 2 to channels and
    // gives a largest difference of 2.
    Difference Compare() {
        Difference d;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Uint8 c[2][4];
                for (int i = 0; i < 2; ++i)
                    SDL_GetRGBA(Pixel(sides_[i], x, y), sides_[i].surface->format, &c[i][0], &c[i][1], &c[i][2], &c[i][3]);
                for (int k = 0; k < 3; ++k) {
                    const int diff = std::abs(c[0][k] - c[1][k]);
                    d.channels += diff > 0;
                    d.largest = std::max(d.largest, diff);
                }
            }
        return d;
    }

private:
    struct Side {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
    };
    // The pitch is in bytes, so the row is found through a byte pointer and only then indexed in
    // 32-bit pixels. There is no bounds check: x and y must lie inside the surface.
    static Uint32& Pixel(Side& s, int x, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.surface->pixels) + y * s.surface->pitch)[x];
    }
    Side sides_[2];
};

// The window's format on a 24-bit display and one with alpha, channels the other way round.
const Uint32 kFormats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888};

struct RectCase {
    const char* what;
    SDL_FRect rect;
};
const RectCase kRects[] = {
    {"whole pixels", {10, 12, 30, 20}},
    {"fractional corner and size", {20.7f, 5.4f, 33.6f, 17.5f}},
    {"thinner than a pixel", {50.2f, 40.9f, 0.3f, 12.0f}},
    {"of no size", {70, 70, 0, 0}},
    {"hanging over the top left", {-12.6f, -3.5f, 40.2f, 25.8f}},
    {"hanging over the bottom right", {140.5f, 100.2f, 50.0f, 50.0f}},
    {"wholly outside", {400, 10, 20, 20}},
};
}  // namespace

TEST(DirectDrawing, RectanglesCoverTheSamePixelsAsSdlsFill) {
    for (Uint32 format : kFormats)
        for (bool clipped : {false, true}) {
            TwoPictures pictures(format);
            ASSERT_TRUE(pictures.ok()) << SDL_GetError();
            if (clipped) {
                // Covers x 15 to 115 and y 8 to 98, so it cuts through some shapes: the first,
                // from x 10 to 40, loses its left five columns.
                const SDL_Rect clip{15, 8, 100, 90};
                pictures.OnBoth([&](SDL_Renderer* r) { SDL_RenderSetClipRect(r, &clip); });
            }
            for (const RectCase& c : kRects) {
                sdl_draw::FillRect(pictures.throughSdl(), c.rect, {200, 40, 90, 255});
                sdl_draw::FillRect(pictures.direct(), c.rect, {200, 40, 90, 255});
            }
            // Taken before the second pass, so a mismatch here belongs to the opaque fills. The
            // pictures are not reset, and any difference found now would remain in the next
            // comparison.
            const auto opaque = pictures.Compare();
            EXPECT_EQ(opaque.channels, 0) << SDL_GetPixelFormatName(format) << (clipped ? ", clipped" : "");
            for (const RectCase& c : kRects) {
                // The shift gives the whole-pixel case fractional corners, 10, 12 becoming 14.5,
                // 15.2, and lays the see-through fills partly over the solid ones and partly over
                // speckles.
                const SDL_FRect moved{c.rect.x + 4.5f, c.rect.y + 3.2f, c.rect.w, c.rect.h};
                sdl_draw::FillRect(pictures.throughSdl(), moved, {30, 220, 160, 100});
                sdl_draw::FillRect(pictures.direct(), moved, {30, 220, 160, 100});
            }
            const auto blended = pictures.Compare();
            EXPECT_EQ(blended.channels, 0) << SDL_GetPixelFormatName(format) << (clipped ? ", clipped" : "")
                                           << ": a see-through fill blends as SDL's does, largest difference "
                                           << blended.largest;
        }
}

TEST(DirectDrawing, TrianglesMatchSdlsInTheRenderersViewport) {
    std::mt19937 random(11);
    // Steps of a sixteenth of a pixel from -20 to just under span + 20. For the width, the
    // remainder is at most 3199, giving 179.9375, so corners also land outside the picture on
    // either side.
    auto coord = [&](int span) { return static_cast<float>(random() % (span * 16 + 640)) / 16.0f - 20.0f; };
    std::vector<SDL_Vertex> opaque, seeThrough;
    for (int t = 0; t < 40; ++t) {
        // The casts keep the low eight bits. Braces evaluate their values left to right, so the
        // fixed seed yields the same triangles on each run.
        const SDL_Color c{static_cast<Uint8>(random()), static_cast<Uint8>(random()), static_cast<Uint8>(random()), 255};
        // The same colour with an alpha from 40 to 219, never fully clear or fully opaque.
        const SDL_Color soft{c.r, c.g, c.b, static_cast<Uint8>(40 + random() % 180)};
        for (int i = 0; i < 3; ++i) {
            const SDL_FPoint at{coord(kWidth), coord(kHeight)};
            opaque.push_back({at, c, {0, 0}});
            seeThrough.push_back({at, soft, {0, 0}});
        }
    }
    // Corners of three colours: SDL's own shading, on both sides.
    opaque.push_back({{5, 5}, {255, 0, 0, 255}, {0, 0}});
    opaque.push_back({{60, 10}, {0, 255, 0, 255}, {0, 0}});
    opaque.push_back({{20, 50}, {0, 0, 255, 255}, {0, 0}});
    for (Uint32 format : kFormats) {
        TwoPictures pictures(format);
        ASSERT_TRUE(pictures.ok()) << SDL_GetError();
        // SDL counts both the clip and the corners from the viewport's origin. The clip thus
        // covers x 18 to 118 and y 13 to 83 of the surface, and a corner at 5, 5 lands at 17, 14,
        // just left of it.
        const SDL_Rect view{12, 9, 130, 100}, clip{6, 4, 100, 70};
        pictures.OnBoth([&](SDL_Renderer* r) {
            SDL_RenderSetViewport(r, &view);
            SDL_RenderSetClipRect(r, &clip);
        });
        sdl_draw::Triangles(pictures.throughSdl(), opaque.data(), static_cast<int>(opaque.size()));
        sdl_draw::Triangles(pictures.direct(), opaque.data(), static_cast<int>(opaque.size()));
        EXPECT_EQ(pictures.Compare().channels, 0) << SDL_GetPixelFormatName(format);
        // Drawn over the opaque triangles, so the blending starts from that result.
        sdl_draw::Triangles(pictures.throughSdl(), seeThrough.data(), static_cast<int>(seeThrough.size()));
        sdl_draw::Triangles(pictures.direct(), seeThrough.data(), static_cast<int>(seeThrough.size()));
        // SDL draws a see-through triangle between corners cut to whole pixels, and blends it
        // by 256ths: the same edges, the same steps.
        const auto d = pictures.Compare();
        EXPECT_EQ(d.channels, 0) << SDL_GetPixelFormatName(format) << ", largest difference " << d.largest;
    }
}

TEST(DirectDrawing, ABattlePictureWrittenDirectlyLooksAsSdlDrawsIt) {
    GameWorld w;
    World::Scope scope(*w);
    window_test::CameraAndGround(*w);
    GameObject* looks = w->CreateObject("Looks");
    looks->AddComponent<RenderSettings>()->SetSkybox("ForestSky");
    GameObject* sun = w->CreateObject("MainLight");
    sun->transform.SetEulerAngles({50, 60, 0});
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;
    for (int k = 0; k < 3; ++k) {
        GameObject* hero = w->CreateObject("Hero" + std::to_string(k));
        hero->tag = k == 2 ? "Enemy" : "Player";
        // The three stand at x -2, 0 and 2, with the middle one a unit further along z.
        hero->transform.localPosition = {-2.0f + 2.0f * static_cast<float>(k), 0, static_cast<float>(k % 2)};
        hero->AddComponent<Animator>();
        GameObject* body = w->CreateObject("Body", hero);
        auto* m = body->AddComponent<Model>();
        m->shape = ModelShape::Capsule;
        m->size = {0.8f, 1.8f, 0.8f};
        m->color = {0.4f + 0.2f * static_cast<float>(k), 0.4f, 0.7f, 1};
    }
    GameObject* sparks = w->CreateObject("Sparks");
    sparks->transform.localPosition = {0, 1.2f, -1};
    auto* ps = sparks->AddComponent<ParticleSystem>();
    // An alpha of 0.7 brings see-through drawing into the picture as well.
    ps->startColor = {1, 0.6f, 0.1f, 0.7f};
    ps->startSize = {0.5f, 0.5f, 0.5f};
    ps->Emit(6);
    // The world is stepped once here and not again, so both paintings show the same moment.
    w->Step(1.0f / 60);

    TwoPictures pictures(SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(pictures.ok()) << SDL_GetError();
    // One painter for each side, so nothing a painter keeps between calls can pass from one
    // picture to the other.
    ScenePainter throughSdl, direct;
    // The scale is 160 / 1920, a twelfth, at which the 1080 rows of the screen take up 90 of the
    // picture's 120.
    const ScreenMapping screen{1920, 1080, static_cast<float>(kWidth) / 1920, 0, 0};
    throughSdl.Paint(*w, pictures.throughSdl().renderer, screen);
    // The extra surface argument is the only difference between the two calls; it selects the
    // direct route.
    direct.Paint(*w, pictures.direct().renderer, screen, pictures.direct().pixels);
    const auto d = pictures.Compare();
    EXPECT_EQ(d.channels, 0) << "largest difference " << d.largest;
}

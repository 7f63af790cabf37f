// The scene painter drawing into memory with SDL's software renderer (no display needed): the
// units' shadows with the light's switch, billboards by sorting order, the scene's ambient colour
// and sky, and models at their objects' scale.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/engine/Looks.hpp"
#include "platform/sdl/ScenePainter.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/window/PaintedField.hpp"

namespace {
// A quarter of the 1920 by 1080 canvas on each axis, so one scale of 480 / 1920 = 0.25 fits both.
constexpr int kWidth = 480, kHeight = 270;

struct Pixel {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// A world of a camera, a ground, a light and one hero, drawn into a surface of its own.
class PainterScene {
public:
    // Declared before scope_, which is built from it: the world is made first and outlives the
    // scope.
    GameWorld w;
    GameObject* sun;
    Light* light;
    GameObject* hero;

    PainterScene() : scope_(*w) {
        window_test::CameraAndGround(*w);
        sun = w->CreateObject("MainLight");
        sun->transform.SetEulerAngles({50, 90, 0});  // shining along +x: shadows fall to the right
        light = sun->AddComponent<Light>();
        hero = w->CreateObject("Knight");
        hero->tag = "Player";
        hero->AddComponent<Animator>();
        GameObject* body = w->CreateObject("Body", hero);
        auto* m = body->AddComponent<Model>();
        m->shape = ModelShape::Capsule;
        m->size = {0.8f, 1.8f, 0.8f};
        GameObject* head = w->CreateObject("Head", hero);
        head->transform.localPosition = {0, 1.8f, 0};
        head->AddComponent<Model>()->shape = ModelShape::Sphere;
        // On a little-endian machine this packed format lies in memory as R, G, B, A bytes, the
        // order in which At() reads them.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
        // The renderer draws straight into surface_, so a test can read the picture from memory
        // after Paint(). If this fails the pointer stays null, which is why each test asserts ok()
        // before painting.
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~PainterScene() {
        // The renderer goes first because it still refers to the surface it draws into.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // A copy would hold the same renderer and surface, and both would be freed twice.
    PainterScene(const PainterScene&) = delete;
    PainterScene& operator=(const PainterScene&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    void Paint() {
        // Each picture starts from opaque black, so nothing of the one before it is left in the
        // brightness sums and pixels that the tests compare.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        painter.Paint(*w, renderer_, {1920, 1080, static_cast<float>(kWidth) / 1920, 0, 0});
    }
    Pixel At(int x, int y) const {
        // Rows are stepped by pitch, as a surface row may be padded beyond width * 4 bytes. The
        // coordinates are not checked: x must be within 0..479 and y within 0..269.
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Where a world point lands in the surface's pixels.
    void PixelOf(Vector3 p, int& x, int& y) {
        Vector2 s;
        Camera::Main(*w)->WorldToScreenPoint(p, s);
        x = static_cast<int>(s.x / 1920 * kWidth);
        // Screen points count y upwards from the bottom, surface rows downwards from the top,
        // hence the flip. A point at (960, 810) lands at x = 240 and y = 270 / 1080 * 270 = 67.5,
        // cut to 67.
        y = static_cast<int>((1080 - s.y) / 1080 * kHeight);
    }
    long Brightness() const {
        // At most 480 * 270 * 765 = 99,144,000, which fits even a 32-bit long.
        long total = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) total += At(x, y).sum();
        return total;
    }
    ScenePainter painter;

private:
    World::Scope scope_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// The ground just behind the hero, on the side away from the light.
Pixel BehindTheHero(PainterScene& s) {
    Vector3 away = s.sun->transform.forward();
    // Flattening the light's direction keeps the step along the ground; normalizing it again makes
    // the 0.55 below a true distance. The body is 0.8 wide, so 0.55 from its axis is 0.15 clear of
    // its side.
    away.y = 0;
    away = away.normalized();
    int x, y;
    s.PixelOf(s.hero->transform.position() + away * 0.55f, x, y);
    return s.At(x, y);
}
}  // namespace

TEST(ScenePainter, AUnitCastsAShadowOnlyWhenTheLightsShadowsAreOn) {
    PainterScene s;
    ASSERT_TRUE(s.ok()) << SDL_GetError();
    // The baseline is painted with the light's shadows as they are by default; the repeat with
    // None further down must match it exactly.
    s.Paint();
    const long unshadowed = s.Brightness();
    const Pixel bare = BehindTheHero(s);
    s.light->shadows = LightShadows::Soft;
    s.Paint();
    const Pixel soft = BehindTheHero(s);
    s.light->shadows = LightShadows::Hard;
    s.Paint();
    const Pixel hard = BehindTheHero(s);
    // Brightness() reads the surface as it is now, so this is the picture with the hard shadow.
    EXPECT_LT(s.Brightness(), unshadowed);
    EXPECT_LT(soft.sum(), bare.sum()) << "the ground behind the hero lies in its shadow";
    EXPECT_LT(hard.sum(), soft.sum()) << "a hard shadow is darker than a soft one";
    s.light->shadows = LightShadows::None;
    s.Paint();
    EXPECT_EQ(s.Brightness(), unshadowed);
    // A light that is off casts nothing.
    s.light->shadows = LightShadows::Hard;
    s.light->SetEnabled(false);
    s.Paint();
    EXPECT_EQ(BehindTheHero(s).sum(), bare.sum());
}

TEST(ScenePainter, ABillboardOfAHigherSortingOrderIsDrawnOverANearerOne) {
    PainterScene s;
    ASSERT_TRUE(s.ok()) << SDL_GetError();
    s.hero->SetActive(false);
    // Two sparks on the line of sight: a red one near the eye, a blue one behind it.
    const Vector3 eye = Camera::Main(*s.w)->gameObject()->transform.position();
    // Points along the camera's forward direction fall on the middle of the screen at whatever
    // distance, so both sparks meet at the one pixel read below.
    const Vector3 ahead = Camera::Main(*s.w)->gameObject()->transform.forward();
    auto spark = [&](const char* name, float distance, Color c) {
        GameObject* g = s.w->CreateObject(name);
        g->transform.localPosition = eye + ahead * distance;
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->startColor = c;
        ps->startSize = {0.6f, 0.6f, 0.6f};
        ps->Emit(1);
        return ps;
    };
    ParticleSystem* nearSpark = spark("Near", 4, {1, 0, 0, 1});
    ParticleSystem* farSpark = spark("Far", 6, {0, 0, 1, 1});
    s.Paint();
    Pixel mid = s.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(mid.r, mid.b) << "by depth the near spark covers the far one";
    farSpark->sortingOrder = 1;
    s.Paint();
    mid = s.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(mid.b, mid.r) << "a higher sorting order draws over the nearer spark";
    // Now 2 against 1: the near spark wins by order, as it first did by depth.
    nearSpark->sortingOrder = 2;
    s.Paint();
    mid = s.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(mid.r, mid.b);
}

TEST(ScenePainter, TheScenesAmbientColourLightsTheSidesAndItsSkyboxIsTheSky) {
    PainterScene s;
    ASSERT_TRUE(s.ok()) << SDL_GetError();
    s.light->intensity = 0;  // only the ambient colour lights
    GameObject* looks = s.w->CreateObject("Looks");
    auto* settings = looks->AddComponent<RenderSettings>();
    settings->ambientLight = {1, 0, 0, 1};
    s.Paint();
    int x, y;
    // Halfway up the 1.8 high body.
    s.PixelOf(s.hero->transform.position() + Vector3{0, 0.9f, 0}, x, y);
    Pixel body = s.At(x, y);
    EXPECT_GT(body.r, 200);
    // Exactly zero: with a purely red ambient colour, green or blue here would mean that some
    // other light still reaches the body.
    EXPECT_EQ(body.g, 0);
    EXPECT_EQ(body.b, 0);

    // The middle of the top row, above the far edge of the ground, where only the background
    // shows.
    const Pixel noSky = s.At(kWidth / 2, 0);
    EXPECT_EQ(noSky.sum(), 0) << "no sky: the camera's clear colour";
    settings->SetSkybox("ForestSky");
    s.Paint();
    const Pixel top = s.At(kWidth / 2, 0);
    EXPECT_NEAR(top.r, 0x5E, 4);
    EXPECT_NEAR(top.g, 0x8F, 4);
    EXPECT_NEAR(top.b, 0xB8, 4);
}

TEST(ScenePainter, AScaledModelReportsTheRectItCovers) {
    PainterScene s;
    ASSERT_TRUE(s.ok()) << SDL_GetError();
    GameObject* holder = s.w->CreateObject("Stand");
    holder->transform.localPosition = {3, 0, 0};
    GameObject* crate = s.w->CreateObject("Crate", holder);
    crate->AddComponent<Model>()->shape = ModelShape::Box;
    crate->GetComponent<Model>()->size = {0.5f, 0.5f, 0.5f};
    auto rectOf = [&](const GameObject* g) {
        // models() tells of the last Paint(), so paint before asking. A miss returns an empty
        // rect, and the ratios below then fail too.
        for (const DrawnModel& m : s.painter.models())
            if (m.object == g) return Rect{m.x0, m.y0, m.x1 - m.x0, m.y1 - m.y0};
        ADD_FAILURE() << "not drawn";
        return Rect{};
    };
    s.Paint();
    const Rect plain = rectOf(crate);
    // The scales multiply down the hierarchy: width 2 * 1 = 2 times, height 2 * 1.5 = 3 times. The
    // tolerances leave room for perspective, as a bigger box also brings its front nearer the
    // camera.
    holder->transform.localScale = {2, 2, 2};
    crate->transform.localScale = {1, 1.5f, 1};
    s.Paint();
    const Rect scaled = rectOf(crate);
    EXPECT_NEAR(scaled.width / plain.width, 2.0f, 0.25f) << "the parent's scale doubles its width";
    EXPECT_NEAR(scaled.height / plain.height, 3.0f, 0.4f) << "and its own triples its height with it";
}

TEST(ScenePainter, EyesAreDrawnAsTheirBlinkFrameShowsThem) {
    // The eye material's offset is the frame of the eye texture: open, half shut, shut.
    PainterScene s;
    ASSERT_TRUE(s.ok()) << SDL_GetError();
    GameObject* eye = s.w->CreateObject("Eye", s.hero);
    // The camera stands at z = -8, so a negative z puts the eye on the side of the head that faces
    // it.
    eye->transform.localPosition = {0.2f, 1.9f, -0.5f};
    auto* model = eye->AddComponent<Model>();
    model->shape = ModelShape::Box;
    model->size = {0.3f, 0.4f, 0.1f};
    eye->AddComponent<MeshRenderer>()->materials = {"Skin", "Eyes"};
    auto heightShown = [&](float offset) {
        // The offset is set on the shared material by name, not on this eye's renderer, and
        // reaches the eye through its "Eyes" entry at the next Paint().
        MeshRenderer::Shared("Eyes").SetTextureOffset("_MainTex", {0, offset});
        s.Paint();
        for (const DrawnModel& m : s.painter.models())
            if (m.object == eye) return m.y1 - m.y0;
        ADD_FAILURE() << "the eye is not drawn";
        return 0.0f;
    };
    const float open = heightShown(0.0f);
    EXPECT_GT(open, 0.0f);
    // The frames do not follow the offset's order: 0 is open, 0.333 shut and 0.666 half shut.
    EXPECT_NEAR(heightShown(0.666f) / open, 0.5f, 0.1f) << "half shut";
    EXPECT_LT(heightShown(0.333f) / open, 0.25f) << "shut";
    // Equal to the first height, so the shut frame leaves nothing behind; the shared offset also
    // ends at 0.
    EXPECT_FLOAT_EQ(heightShown(0.0f), open) << "and open again";
}

// Health frames and floating battle text: bar colours, facing the camera at a constant size,
// frames that make room for one another, and the floating numbers and words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/engine/BuildInfo.hpp"
#include "battle/HealthBar.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/BattleFixture.hpp"

using namespace battle_test;

namespace {
// A battle world with a main camera at (0, 2, -10) looking along z. Frames stand at height 2 by
// default, level with the camera, so distances and hidden frames can be worked out along z alone.
struct FrameRig {
    BattleWorld w;
    GameObject* camera;

    FrameRig() {
        camera = w->CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->transform.localPosition = {0, 2, -10};
        camera->AddComponent<Camera>();
    }
    // A unit with a health frame (scale 0.01) and its spacing object at the given height.
    GameObject* Unit(const std::string& name, Vector3 at, float frameHeight = 2) {
        // The tree is unit, then "HealthFrame" with the canvas and the facing, then "Frame" with
        // the spacing. The tests reach these by GetChild(0) at each level, so a child added before
        // them would break those lookups.
        GameObject* unit = w->CreateObject(name);
        unit->transform.localPosition = at;
        GameObject* frame = w->CreateObject("HealthFrame", unit);
        frame->transform.localPosition = {0, frameHeight, 0};
        frame->transform.localScale = {0.01f, 0.01f, 0.01f};
        frame->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        frame->AddComponent<HealthBarFaceCamera>();
        GameObject* spacing = w->CreateObject("Frame", frame);
        spacing->AddComponent<AdjustHealthFrameHeight>();
        return unit;
    }
    static GameObject* Frame(GameObject* unit) { return unit->GetChild(0); }
};
}  // namespace

TEST(HealthBarColors, FollowTheFillFromGreenThroughYellowToRed) {
    struct Case {
        float value;
        float red, green;
    };
    // Red is 2 x (1 - fill) in the upper half, so 60 % gives 0.8 with green full. Below half red
    // is full and green falls to nothing at a quarter: 40 % gives (40 - 25) / 25 = 0.6. At 10 and
    // 0 green is held at 0 and does not go negative.
    for (const Case& k : {Case{100, 0, 1}, Case{60, 0.8f, 1}, Case{50, 1, 1}, Case{40, 1, 0.6f}, Case{25, 1, 0},
                          Case{10, 1, 0}, Case{0, 1, 0}}) {
        Color c = HealthBarColor::ColorFor(k.value, 100);
        EXPECT_NEAR(c.r, k.red, 1e-5f) << k.value;
        EXPECT_NEAR(c.g, k.green, 1e-5f) << k.value;
        EXPECT_EQ(c.b, 0.0f);
        EXPECT_EQ(c.a, 1.0f);
    }
}

TEST(HealthBarColors, TheSlidersFillIsPaintedEveryFrame) {
    BattleWorld w;
    GameObject* bar = w->CreateObject("HealthBar");
    bar->AddComponent<RectTransform>();
    auto* slider = bar->AddComponent<Slider>();
    GameObject* fill = w->CreateObject("Fill", bar);
    auto* fillRect = fill->AddComponent<RectTransform>();
    auto* fillImage = fill->AddComponent<Image>();
    slider->fillRect = fillRect;
    slider->maxValue = 200;
    // With a maximum of 200 the fraction counts and not the raw value: 80 must give the colour of
    // 40 %, red 1 and green 0.6.
    slider->value = 80;  // 40 %
    bar->AddComponent<HealthBarColor>();
    w.Frames(1);
    EXPECT_NEAR(fillImage->color.r, 1.0f, 1e-5f);
    EXPECT_NEAR(fillImage->color.g, 0.6f, 1e-5f);
    slider->value = 200;
    w.Frames(1);
    EXPECT_NEAR(fillImage->color.r, 0.0f, 1e-5f);
    EXPECT_NEAR(fillImage->color.g, 1.0f, 1e-5f);
    // In combat the bar looks for a battle manager. This world has set none up, so the bar must
    // report it in the log.
    w.gc->inCombat = true;
    w.Frames(2);
    EXPECT_TRUE(w.Logged("BattleManager was not found by HealthBarColor script"));
}

// The bar keeps what it found (the slider, its fill's image, the manager) only while nothing it
// looked at changed: after each change it paints the image a fresh look would find.
TEST(HealthBarColors, TheImagePaintedFollowsEveryChangeOfTheFill) {
    BattleWorld w;
    GameObject* bar = w->CreateObject("HealthBar");
    bar->AddComponent<RectTransform>();
    auto* own = bar->AddComponent<Image>();
    auto* slider = bar->AddComponent<Slider>();
    GameObject* fill = w->CreateObject("Fill", bar);
    auto* fillRect = fill->AddComponent<RectTransform>();
    auto* fillImage = fill->AddComponent<Image>();
    GameObject* other = w->CreateObject("Other Fill", bar);
    auto* otherRect = other->AddComponent<RectTransform>();
    auto* otherImage = other->AddComponent<Image>();
    slider->fillRect = fillRect;
    slider->maxValue = 100;
    bar->AddComponent<HealthBarColor>();
    // The grey marks an image nobody has written to. Its 0.5 is neither the red nor the green part
    // of an expected colour, so an image painted by mistake shows up as surely as one left
    // unpainted.
    const Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, unpainted{0.5f, 0.5f, 0.5f, 1};
    // Resets the three images to grey, sets the value, runs one frame, then expects the colour on
    // one image and grey on the others. It captures by reference, so it sees otherImage as it
    // stands at each call, null included.
    auto paintedAt = [&](float value, Image* expected, const Color& colour, const char* change) {
        SCOPED_TRACE(change);
        for (Image* i : {own, fillImage, otherImage})
            if (i) i->color = unpainted;
        slider->value = value;
        w.Frames(1);
        for (Image* i : {own, fillImage, otherImage}) {
            if (!i) continue;
            const Color want = i == expected ? colour : unpainted;
            EXPECT_EQ(i->color.r, want.r);
            EXPECT_EQ(i->color.g, want.g);
        }
    };
    paintedAt(100, fillImage, green, "the fill's image");
    paintedAt(10, fillImage, red, "the same image, another value");
    slider->fillRect = otherRect;
    paintedAt(100, otherImage, green, "another fill");
    w->Destroy(otherImage);
    w.Frames(1);
    // The lambda skips null images. Without this it would write through a pointer to the destroyed
    // component.
    otherImage = nullptr;
    // The slider still points at the other fill, which now has no image, so the colour must fall
    // to the image on the bar itself and not to the first fill's.
    paintedAt(10, own, red, "a fill without an image: the bar's own");
    other->AddComponent<Image>();
    otherImage = other->GetComponent<Image>();
    paintedAt(100, otherImage, green, "an image added to the fill");
    slider->fillRect = fillRect;
    paintedAt(10, fillImage, red, "the first fill again");
}

TEST(HealthBarFacing, KeepsItsSizeOnScreenBeyondTheNearLimit) {
    FrameRig r;
    struct Case {
        float distance;
        float factor;
    };
    // The factor is the distance times 0.2, which makes the frame grow as it recedes: 10 gives 2
    // and 20 gives 4. At 2 the distance is held at 3.33, so the factor stops at 0.666 and the
    // frame looks larger on screen from there on.
    for (const Case& k : {Case{10, 2.0f}, Case{20, 4.0f}, Case{2, 3.33f * 0.2f}}) {
        GameObject* unit = r.Unit("U", {0, 0, 0});
        // The camera stays at the frame's height and straight in front of it, so its distance to
        // the frame is exactly the case's number.
        r.camera->transform.localPosition = {0, 2, -k.distance};
        r.w.Frames(1);
        GameObject* frame = FrameRig::Frame(unit);
        auto* face = frame->GetComponent<HealthBarFaceCamera>();
        EXPECT_NEAR(face->camDistance, std::max(k.distance, 3.33f), 1e-4f);
        EXPECT_NEAR(frame->transform.localScale.x, 0.01f * k.factor, 1e-6f) << k.distance;
        // The unit goes before the next case makes its own at the same place, so there is one
        // frame in view at a time.
        r.w->Destroy(unit);
        r.w.Frames(1);
    }
}

// A frame holding still is not turned again; a unit turning under it still is, with the camera
// and the frame's look unchanged.
TEST(HealthBarFacing, AFrameStillFacesTheCameraAfterItsUnitTurnsUnderIt) {
    FrameRig r;
    GameObject* unit = r.Unit("U", {1, 0, 2});
    // A few frames with nothing changing, so that the frame is already being left alone when the
    // unit first turns.
    r.w.Frames(3);
    GameObject* frame = FrameRig::Frame(unit);
    const Quaternion facing = frame->transform.rotation();
    // The last yaw brings the unit back to where it began, which is a change like the others and
    // must be followed too.
    for (float yaw : {90.0f, 200.0f, 0.0f}) {
        unit->transform.localRotation = Quaternion::Euler(0, yaw, 0);
        r.w.Frames(1);
        const Quaternion now = frame->transform.rotation();
        // Only the forward directions are compared. Both have length 1, so a dot product of 1
        // means the frame faces as it did before the unit turned.
        const Vector3 ahead = now * Vector3::forward(), wanted = facing * Vector3::forward();
        EXPECT_NEAR(Vector3::Dot(ahead, wanted), 1.0f, 1e-5f) << yaw;
        // Lets the frame hold still again, so that the next turn too comes upon a frame at rest.
        r.w.Frames(2);
    }
}

// A frame whose look would leave it as it stands is left alone; after every kind of change it
// faces the camera and keeps its size as a fresh look gives.
TEST(HealthBarFacing, AFrameLeftAloneFollowsEveryChangeOfWhatItLooksAt) {
    FrameRig r;
    GameObject* unit = r.Unit("U", {1, 0, 2});
    GameObject* frame = FrameRig::Frame(unit);
    auto* face = frame->GetComponent<HealthBarFaceCamera>();
    // Works out the expected pose from the camera and the frame's position alone, without asking
    // the component what it remembers, and compares the frame with it.
    auto fresh = [&](const std::string& change) {
        SCOPED_TRACE(change);
        const Vector3 camPos = r.camera->transform.position();
        const Vector3 pos = frame->transform.position();
        // The frame's forward points at a spot 100 units behind the camera, not at the camera
        // itself. With the spot that far back, frames at the side of the view are turned only a
        // little against one in the middle.
        const Vector3 along = camPos - r.camera->transform.rotation() * Vector3::forward() * 100.0f - pos;
        const Vector3 ahead = frame->transform.rotation() * Vector3::forward();
        EXPECT_NEAR(Vector3::Dot(ahead, along.normalized()), 1.0f, 1e-5f);
        const float distance = std::max(Vector3::Distance(pos, camPos), HealthBarFaceCamera::kMinDistance);
        EXPECT_FLOAT_EQ(face->camDistance, distance);
        EXPECT_FLOAT_EQ(frame->transform.localScale.x, face->startScale.x * (distance * 0.2f));
        EXPECT_FLOAT_EQ(frame->transform.localScale.y, face->startScale.y * (distance * 0.2f));
    };
    struct Case {
        std::string change;
        std::function<void()> apply;
    };
    // The cases run in this order on one rig and their changes add up: the start scale of 0.02 by
    // 0.03 still holds when the unit is put under the camera, and the last case needs the
    // parenting of the one before it.
    const Case cases[] = {
        {"nothing", [] {}},
        {"the camera moves", [&] { r.camera->transform.localPosition = {-2, 3, -8}; }},
        {"the camera turns", [&] { r.camera->transform.localRotation = Quaternion::Euler(10, 20, 0); }},
        {"the unit walks", [&] { unit->transform.localPosition = {-1, 0, 5}; }},
        {"the unit turns", [&] { unit->transform.localRotation = Quaternion::Euler(0, 120, 0); }},
        {"the frame is turned by another", [&] { frame->transform.localRotation = Quaternion::Euler(0, 45, 0); }},
        {"the frame is sized by another", [&] { frame->transform.localScale = {1, 1, 1}; }},
        {"a new size to grow from", [&] { face->startScale = {0.02f, 0.03f, 0.02f}; }},
        {"the distance written by another", [&] { face->camDistance = 99; }},
        {"the unit under another", [&] { unit->SetParent(r.camera, true); }},
        {"the camera moves with the unit under it", [&] { r.camera->transform.localPosition += Vector3{1.5f, 0, 0}; }},
    };
    r.w.Frames(3);
    fresh("the first frames");
    for (const Case& k : cases) {
        k.apply();
        r.w.Frames(1);
        // Looked at twice: one frame after the change, when it must have been noticed, and again
        // after two quiet frames, when leaving the frame alone must not have lost the pose.
        fresh(k.change);
        r.w.Frames(2);
        fresh(k.change + ", frames later");
    }
}

TEST(HealthBarSpacing, AFrameInFrontPushesTheOneBehindUpAndItSettlesBack) {
    FrameRig r;
    // Back, front and camera stand in one line at x 0, and both frames are at height 2, so the
    // front frame lies right in the way of the one behind.
    GameObject* back = r.Unit("Back", {0, 0, 4});
    GameObject* front = r.Unit("Front", {0, 0, 0});
    r.w.Frames(1);
    GameObject* backFrame = FrameRig::Frame(back);
    // Read after a single frame, before the push has had time to raise the frame noticeably; it
    // serves as the height to return to.
    const float rest = backFrame->transform.position().y;
    r.w.Frames(60);
    const float raised = backFrame->transform.position().y;
    EXPECT_GT(raised, rest + 0.2f) << "the frame in front hides it";
    EXPECT_NEAR(FrameRig::Frame(front)->transform.position().y, 2.0f, 1e-3f) << "nothing hides the front frame";
    r.w->Destroy(front);
    // Settling is gradual, so it gets 600 frames, and the height is then compared within 0.05 and
    // not exactly.
    r.w.Frames(600);
    EXPECT_NEAR(backFrame->transform.position().y, rest, 0.05f) << "with the way clear it settles back";
}

// A settled frame tries its rays again only against what moved since: a unit walking into its way,
// and out of it again, must still be seen.
TEST(HealthBarSpacing, AUnitWalkingInFrontOfASettledFrameLiftsItAndWalkingOnLetsItSettle) {
    FrameRig r;
    GameObject* back = r.Unit("Back", {0, 0, 4});
    GameObject* walker = r.Unit("Walker", {4, 0, 0});
    // Stands well aside and never moves, so the settled frame has a neighbour that gives it no
    // reason to look again.
    r.Unit("Bystander", {-4, 0, 4});
    r.w.Frames(120);
    GameObject* backFrame = FrameRig::Frame(back);
    const float rest = backFrame->transform.position().y;
    EXPECT_NEAR(rest, 2.0f, 1e-3f) << "nothing hides it yet";
    // Moves the walker in 40 equal steps with one frame run after each, so the spacing sees a unit
    // on its way and not one jump. From 4 to 0 that is 0.1 a frame, from 0 to -8 it is 0.2.
    auto walkTo = [&](float x) {
        const float from = walker->transform.localPosition.x;
        for (int i = 1; i <= 40; ++i) {
            walker->transform.localPosition.SetPart(&Vector3::x, from + (x - from) * static_cast<float>(i) / 40.0f);
            r.w.Frames(1);
        }
    };
    walkTo(0);
    r.w.Frames(60);
    EXPECT_GT(backFrame->transform.position().y, rest + 0.2f) << "the walker's frame hides it";
    walkTo(-8);
    r.w.Frames(600);
    EXPECT_NEAR(backFrame->transform.position().y, rest, 0.05f) << "with the walker gone by it settles back";
}

// What the spacing remembers of its last look (a settled frame, the rays cast before) answers as
// a look that remembers nothing, after every kind of change: units walking into a frame's way and
// out of it, the camera moving and turning, units made, destroyed, disabled and put under another,
// a frame grown and a unit turned. Both worlds run the same changes; every frame, every health
// frame must stand, face and size the same to the bit.
TEST(HealthBarSpacing, RememberedLooksAnswerAsFreshLooksAfterEveryChange) {
    // Plays the whole script in a world of its own and returns the numbers recorded in it. The
    // flag reaches the spacing component of each unit made, and nothing else differs between the
    // two runs.
    auto run = [](bool fresh) {
        FrameRig r;
        std::vector<GameObject*> units;
        auto add = [&](const std::string& name, Vector3 at) {
            GameObject* u = r.Unit(name, at);
            // The flag is set before any frame has run with the unit in it, so a fresh run has no
            // remembered look from the start.
            u->GetChild(0)->GetChild(0)->GetComponent<AdjustHealthFrameHeight>()->lookAfresh = fresh;
            units.push_back(u);
            return u;
        };
        GameObject* back = add("Back", {0, 0, 4});
        GameObject* walker = add("Walker", {4, 0, 0});
        GameObject* side = add("Side", {-1.5f, 0, 2});
        GameObject* far = add("Far", {0.5f, 0, 8});
        // Thirteen numbers for each living unit in each frame: position, rotation, scale and the
        // spacing's target. The target is recorded as well because a wrong one would show there
        // before the frame had moved far towards it.
        std::vector<float> trace;
        auto record = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                r.w.Frames(1);
                for (GameObject* u : units) {
                    // Destroyed units are set to null in the list and skipped. Both runs do so at
                    // the same step, which keeps their traces the same length and in the same
                    // order.
                    if (!u) continue;
                    const Transform& t = u->GetChild(0)->transform;
                    const Vector3 p = t.position();
                    const Quaternion q = t.rotation();
                    const Vector3 s = t.localScale;
                    const Vector3 aim = u->GetChild(0)->GetChild(0)->GetComponent<AdjustHealthFrameHeight>()->targetPosition;
                    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z, aim.x, aim.y, aim.z}) trace.push_back(f);
                }
            }
        };
        auto walk = [&](GameObject* u, float x, int steps) {
            const float from = u->transform.localPosition.x;
            for (int i = 1; i <= steps; ++i) {
                u->transform.localPosition.SetPart(
                    &Vector3::x, from + (x - from) * static_cast<float>(i) / static_cast<float>(steps));
                // Each step of the walk is recorded, so a difference that lasts for one frame on
                // the way is caught too.
                record(1);
            }
        };
        record(90);
        walk(walker, 0, 30);
        record(40);
        walk(walker, -6, 30);
        record(60);
        r.camera->transform.localPosition = {0.5f, 2.5f, -9};
        record(30);
        r.camera->transform.localRotation = Quaternion::Euler(4, -3, 0);
        record(30);
        GameObject* late = add("Late", {0.2f, 0, 1});
        record(60);
        // The unit stays in the list while it is switched off, so its frame's pose is still
        // recorded and compared.
        side->SetActive(false);
        record(40);
        side->SetActive(true);
        record(40);
        far->SetParent(late, true);
        record(40);
        late->transform.localPosition.SetPart(&Vector3::x, 1.2f);
        record(40);
        back->GetChild(0)->GetComponent<HealthBarFaceCamera>()->startScale = {0.02f, 0.02f, 0.02f};
        record(40);
        back->transform.localRotation = Quaternion::Euler(0, 70, 0);
        record(30);
        r.w->Destroy(walker);
        // The list is in the order of the add calls: Back 0, Walker 1, Side 2, Far 3, Late 4. A
        // unit added earlier in the script would shift these indices.
        units[1] = nullptr;
        record(1);
        r.w->Destroy(late);
        // Far was put under Late above and goes with it, so both entries must be cleared before
        // the next record reads them.
        units[4] = units[3] = nullptr;
        record(200);
        return trace;
    };
    const std::vector<float> remembered = run(false), fresh = run(true);
    // The loop below indexes both traces by the length of the first, so the lengths must agree
    // before it starts.
    ASSERT_EQ(remembered.size(), fresh.size());
    // The length itself stands for no difference found. The loop stops at the first one, and its
    // index tells the frame and the unit where the runs part.
    size_t firstDifference = remembered.size();
    // The bytes are compared and not the values, so even 0 against -0 counts as a difference.
    for (size_t i = 0; i < remembered.size() && firstDifference == remembered.size(); ++i)
        if (std::memcmp(&remembered[i], &fresh[i], sizeof(float)) != 0) firstDifference = i;
    EXPECT_EQ(firstDifference, remembered.size()) << "the first value that differs";
}

TEST(HealthBarSpacing, HeroFramesStandAtHeightTwoInTenHeroFights) {
    FrameRig r;
    r.w.gc->tenManBossFight = true;
    // The frame is made at 3.5 so that the 2 expected below can only come from the rule for
    // heroes, which needs both the ten-hero fight and the player flag.
    GameObject* hero = r.Unit("Hero", {1, 0, -3}, 3.5f);
    FrameRig::Frame(hero)->GetChild(0)->GetComponent<AdjustHealthFrameHeight>()->player = true;
    r.w.Frames(1);
    EXPECT_NEAR(FrameRig::Frame(hero)->transform.position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(FrameRig::Frame(hero)->GetChild(0)->GetComponent<AdjustHealthFrameHeight>()->startY, 2.0f, 1e-4f);
}

TEST(HealthBarGroups, ShownExactlyForTheHeroesOnTheField) {
    BattleWorld w;
    auto* bars = w->CreateObject("Bars")->AddComponent<BarManager>();
    GameObject* groups[9];
    Ref<GameObject>* fields[9] = {&bars->bars2, &bars->bars3, &bars->bars4, &bars->bars5, &bars->bars6,
                                  &bars->bars7, &bars->bars8, &bars->bars9, &bars->bars10};
    // Index i stands for group i + 2, as the groups start with the second hero. Hero 3 is
    // therefore index 1 below, and hero 7 is index 5.
    for (int i = 0; i < 9; ++i) *fields[i] = groups[i] = w->CreateObject("Group" + std::to_string(i + 2));
    w.gc->party3 = w->CreateObject("Hero3");
    w.gc->party7 = w->CreateObject("Hero7");
    w.Frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(groups[i]->activeSelf(), i == 1) << "group " << i + 2;
    // Hero 7 is on the field here as well, yet groups 6, 8, 9 and 10 show too: these five follow
    // the heroes only once the ten-hero flag is set.
    for (int i = 4; i < 9; ++i) EXPECT_TRUE(groups[i]->activeSelf()) << "outside ten-hero fights groups 6..10 stay";
    w.gc->tenManBossFight = true;
    w.Frames(1);
    for (int i = 4; i < 9; ++i) EXPECT_EQ(groups[i]->activeSelf(), i == 5) << "group " << i + 2;
}

TEST(FloatingBattleText, TheRealTemplatesShowAmountsAndWordsAndRise) {
    auto content = Content::LoadDirectory(BuiltInContentDir());
    WorldOptions o;
    o.content = content;
    World world(o);
    World::Scope scope(world);
    world.LoadSceneNow("TitleScreen");
    Prefab text(content->FindTemplate("BattleText"));
    Prefab item(content->FindTemplate("StatusText"));
    GameObject* unit = world.CreateObject("Unit");
    struct Case {
        int32_t amount;
        bool absorb;
        const char* shown;
        Color color;
    };
    std::vector<std::pair<Ref<GameObject>, Case>> made;
    // A negative amount is a heal, shown green and without its sign; 0 counts as damage and is
    // red. With the absorb flag the word replaces the amount, so the 12 must not appear.
    for (const Case& k : {Case{-25, false, "25", Color::green()}, Case{0, false, "0", Color::red()},
                          Case{40, false, "40", Color::red()}, Case{12, true, "Absorb", Color{1, 0, 1, 1}}}) {
        ScrollingBattleText* s = ScrollingBattleText::Spawn(text, *unit);
        ASSERT_TRUE(s);
        // The amount and the flag are set after the spawn but before the first step, and the text
        // must show them, so it may not be settled at the spawn.
        s->hitAmount = k.amount;
        s->absorb = k.absorb;
        made.push_back({s->gameObject(), k});
    }
    ScrollingBattleText* itemText = ScrollingBattleText::SpawnWord(item, *unit, "Item!", Color::yellow(), true);
    // The references turn null when their objects are destroyed, which is how the end of the test
    // sees that the texts are gone. A plain pointer could not tell.
    Ref<GameObject> itemObject = itemText->gameObject();
    world.Step(1 / 60.f);
    for (auto& [obj, k] : made) {
        Text* t = obj->GetChild(0)->GetComponent<Text>();
        EXPECT_EQ(t->text, k.shown);
        EXPECT_EQ(t->color.r, k.color.r) << k.shown;
        EXPECT_EQ(t->color.g, k.color.g) << k.shown;
    }
    EXPECT_EQ(itemObject->GetChild(0)->GetComponent<Text>()->text, "Item!");
    while (world.time() < 1.95) world.Step(1 / 60.f);
    // Read just short of the 2 seconds a text lives: 1.5 x 1.95 is 2.925 above the unit at the
    // origin, and 0.05 allows for the length of a step.
    EXPECT_NEAR(made[0].first->transform.position().y, 1.5f * 1.95f, 0.05f) << "a number rises 1.5 units a second";
    EXPECT_EQ(itemObject->transform.position().y, 0.0f) << "an item text stays in place";
    while (world.time() < 2.1) world.Step(1 / 60.f);
    EXPECT_FALSE(made[0].first) << "gone after 2 s";
    EXPECT_FALSE(itemObject);
}

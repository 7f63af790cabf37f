// Pointer events: their order for taps and drags, which object gets them, draw order, world
// taps through the camera and the engine's touch input fed alongside.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Looks.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/ui/UiFixture.hpp"

using namespace uitest;

namespace {

// ---------------------------------------------------------------- which events a class answers

class DropOnly : public Component, public PointerHandler {
public:
    // The macro takes the name of the class it stands in; the asserts below pin the mask that
    // PointerEventsOf then reports for it.
    PB_POINTER_EVENTS(DropOnly)
    void OnDrop(const PointerEventData&) override { ++drops; }
    int drops = 0;
};

class DropAndClick : public DropOnly {
public:
    // Repeated with the derived class's own name, because its mask differs from the base's: the
    // inherited OnDrop must still count alongside the click added here.
    PB_POINTER_EVENTS(DropAndClick)
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

// These are checked while compiling, so a class whose mask drifts from its overrides stops the
// build rather than failing a test. Equality also rules out extra bits, which matter because an
// event goes to the first object up the hierarchy that claims it.
static_assert(ui::PointerEventsOf<DropOnly>() == ui::kDrop);
static_assert(ui::PointerEventsOf<DropAndClick>() == (ui::kDrop | ui::kPointerClick));
static_assert(ui::PointerEventsOf<Button>() == ui::kPointerClick);
static_assert(ui::PointerEventsOf<ScrollRect>() == ui::kDragEvents);

// ---------------------------------------------------------------- the order of events

enum class Step { Down, Move, Up };
struct PointerStep {
    Step step;
    Vector2 at;  // from the centre of the screen
};

struct OrderCase {
    const char* name;
    // Mask of the events the item records. An event outside it must leave no line for the item in
    // the log.
    uint32_t itemAnswers;
    bool itemLetsRaysThrough;  // while it is dragged
    std::vector<PointerStep> steps;
    // Expected lines, each the object's name and the event, from the item and the slot together.
    std::vector<std::string> log;
};

// GoogleTest picks this overload up by argument lookup, so a failing case is shown by its name
// instead of as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// An item on the left (centred at -300, 0) and a slot that takes drops on the right (300, 0).
class PointerOrder : public testing::TestWithParam<OrderCase> {};

// Plays one gesture through a single PointerSystem, which has to remember the press between steps,
// and compares everything the two objects recorded.
TEST_P(PointerOrder, EventsArriveInTheirOrder) {
    const OrderCase& c = GetParam();
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    std::vector<std::string> log;
    // Both objects write to the same log, so the order between them is checked too, such as the
    // slot's drop coming before the item's end drag. The slot answers drops only, so a release on
    // it without a drag logs nothing.
    Record(AddPanel(w, "Slot", canvas, {.position = {300, 0}, .size = {200, 200}}), log, ui::kDrop);
    RecordingHandler* item = Record(AddPanel(w, "Item", canvas, {.position = {-300, 0}, .size = {200, 200}}), log, c.itemAnswers);
    item->passRaysWhileDragging = c.itemLetsRaysThrough;
    ui::PointerSystem pointer(w);
    for (const PointerStep& s : c.steps) {
        Vector2 p = FromCentre(s.at.x, s.at.y);
        if (s.step == Step::Down) pointer.PointerDown(p);
        if (s.step == Step::Move) pointer.PointerMove(p);
        if (s.step == Step::Up) pointer.PointerUp(p);
    }
    EXPECT_EQ(log, c.log);
    // Each case ends with Up, so neither a press nor a drag may be left over, whatever the release
    // was over.
    EXPECT_FALSE(pointer.pressed());
    EXPECT_FALSE(pointer.dragging());
}

constexpr uint32_t kAll = ui::kAllPointerEvents;
// Without drag events in the mask no drag can begin on the item, however far the pointer goes, and
// so the click is not lost to one.
constexpr uint32_t kTaps = ui::kPointerDown | ui::kPointerUp | ui::kPointerClick;

// The wobble strays about 6.7 and then 5.4 from the press, under the 10 that starts a drag. The
// first move past the threshold yields both "begin drag" and "drag". Coming back to -300 after a
// drag gives no click, and no drop either while the item lets rays through; when it blocks them, a
// release at -280 is inside its -400 to -200 span and it gets its own drop. With taps only, the
// release decides: over the slot there is no click, back over the item there is. The names become
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Gestures, PointerOrder,
    testing::Values(
        OrderCase{"Click", kAll, false, {{Step::Down, {-300, 0}}, {Step::Up, {-300, 0}}}, {"Item down", "Item up", "Item click"}},
        OrderCase{"ClickWithAWobbleUnderTheThreshold",
                  kAll,
                  false,
                  {{Step::Down, {-300, 0}}, {Step::Move, {-294, 3}}, {Step::Move, {-305, -2}}, {Step::Up, {-305, -2}}},
                  {"Item down", "Item up", "Item click"}},
        OrderCase{"DragOntoTheSlot",
                  kAll,
                  true,
                  {{Step::Down, {-300, 0}}, {Step::Move, {-250, 0}}, {Step::Move, {0, 0}}, {Step::Move, {300, 10}}, {Step::Up, {300, 10}}},
                  {"Item down", "Item begin drag", "Item drag", "Item drag", "Item drag", "Slot drop", "Item end drag", "Item up"}},
        OrderCase{"DragReleasedOverNothing",
                  kAll,
                  true,
                  {{Step::Down, {-300, 0}}, {Step::Move, {0, 300}}, {Step::Up, {0, 300}}},
                  {"Item down", "Item begin drag", "Item drag", "Item end drag", "Item up"}},
        OrderCase{"DragBackWhereItBeganIsNoClick",
                  kAll,
                  true,
                  {{Step::Down, {-300, 0}}, {Step::Move, {-200, 0}}, {Step::Move, {-300, 0}}, {Step::Up, {-300, 0}}},
                  {"Item down", "Item begin drag", "Item drag", "Item drag", "Item end drag", "Item up"}},
        OrderCase{"AnItemThatBlocksRaysTakesItsOwnDrop",
                  kAll,
                  false,
                  {{Step::Down, {-300, 0}}, {Step::Move, {-200, 0}}, {Step::Move, {-280, 0}}, {Step::Up, {-280, 0}}},
                  {"Item down", "Item begin drag", "Item drag", "Item drag", "Item drop", "Item end drag", "Item up"}},
        OrderCase{"PressedHereReleasedThereWithNothingToDrag",
                  kTaps,
                  false,
                  {{Step::Down, {-300, 0}}, {Step::Move, {300, 0}}, {Step::Up, {300, 0}}},
                  {"Item down", "Item up"}},
        OrderCase{"SlidOffAndBackStillClicks",
                  kTaps,
                  false,
                  {{Step::Down, {-300, 0}}, {Step::Move, {300, 0}}, {Step::Move, {-310, 0}}, {Step::Up, {-310, 0}}},
                  {"Item down", "Item up", "Item click"}}),
    [](const testing::TestParamInfo<OrderCase>& i) { return i.param.name; });

// GoogleTest builds a new fixture for each test, so the log starts empty and no press carries
// over. The world is declared first because the canvas and the pointer are built from it, and it
// is destroyed last.
class PointerDetails : public testing::Test {
protected:
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    std::vector<std::string> log;
    ui::PointerSystem pointer{w};
};

TEST_F(PointerDetails, HandlersAreToldWhereThePointerIsAndWhatIsDragged) {
    GameObject* item = AddPanel(w, "Item", canvas, {.size = {200, 200}});
    RecordingHandler* r = Record(item, log);
    // Needed for the slot to be reported under the pointer during the drag and to receive the
    // drop.
    r->passRaysWhileDragging = true;
    GameObject* slot = AddPanel(w, "Slot", canvas, {.position = {400, 0}, .size = {200, 200}});
    RecordingHandler* s = Record(slot, log, ui::kDrop);

    pointer.PointerDown({960, 540});
    // This move is about 20.6 from the press, so it alone produces two events, begin drag and
    // drag.
    pointer.PointerMove({980, 545});
    pointer.PointerMove({1360, 550});
    pointer.PointerUp({1362, 551});

    // An assert rather than an expect, since the indexing below would run past the end of a
    // shorter list. There is no seventh event: the drag has cancelled the click.
    ASSERT_EQ(r->events.size(), 6u);  // down, begin drag, drag, drag, end drag, up
    const PointerEventData& down = r->events[0];
    EXPECT_EQ(down.position, (Vector2{960, 540}));
    EXPECT_EQ(down.pointerPress, item);
    EXPECT_EQ(down.pointerDrag, item);
    EXPECT_EQ(down.pointerCurrentRaycast, item);
    EXPECT_FALSE(down.dragging);
    const PointerEventData& secondDrag = r->events[3];
    // The delta runs from the previous move, not from the press: 1360 - 980 = 380 and 550 - 545 =
    // 5. The press position stays where it was.
    EXPECT_EQ(secondDrag.delta, (Vector2{380, 5}));
    EXPECT_EQ(secondDrag.pressPosition, (Vector2{960, 540}));
    EXPECT_TRUE(secondDrag.dragging);
    EXPECT_FALSE(secondDrag.eligibleForClick);
    EXPECT_EQ(secondDrag.pointerCurrentRaycast, slot) << "the dragged item lets rays through";
    ASSERT_EQ(s->events.size(), 1u);
    const PointerEventData& drop = s->events[0];
    EXPECT_EQ(drop.pointerDrag, item);
    EXPECT_EQ(drop.position, (Vector2{1362, 551}));
    // The release lies (2, 1) beyond the last move, and the drop already carries that step and the
    // release position.
    EXPECT_EQ(drop.delta, (Vector2{2, 1}));
    // What was hit at the press is kept through the gesture, although the pointer is over the slot
    // by now.
    EXPECT_EQ(drop.pointerPressRaycast, item);
}

// The distance is measured straight from the press and not added up along the path: the first two
// moves travel about 19 in all without starting a drag. Exactly 10 is enough, as (6, 8) shows.
TEST_F(PointerDetails, ADragBeginsOnceThePointerIsTheThresholdAway) {
    Record(AddPanel(w, "Item", canvas, {.size = {200, 200}}), log);
    pointer.PointerDown(FromCentre(0, 0));
    pointer.PointerMove(FromCentre(6, 0));
    pointer.PointerMove(FromCentre(-5, 7));  // nearly 8.6 away
    EXPECT_FALSE(pointer.dragging());
    pointer.PointerMove(FromCentre(6, 8));  // 10 away
    EXPECT_TRUE(pointer.dragging());
    EXPECT_EQ(log, (std::vector<std::string>{"Item down", "Item begin drag", "Item drag"}));
}

// Card, icon and badge are nested and answer different events, so a single tap can be split
// between them. Each event climbs from the object that was hit, on its own.
TEST_F(PointerDetails, EachEventGoesToTheFirstObjectUpTheHierarchyThatAnswersIt) {
    int cardClicks = 0;
    GameObject* card = AddPanel(w, "Card", canvas, {.size = {300, 300}});
    card->AddComponent<Button>()->AddListener([&] { ++cardClicks; });
    GameObject* icon = AddPanel(w, "Icon", card, {.size = {100, 100}});
    auto* drops = icon->AddComponent<DropOnly>();
    GameObject* badge = AddPanel(w, "Badge", icon, {.size = {20, 20}});
    Record(badge, log, ui::kPointerDown);
    GameObject* item = AddPanel(w, "Item", canvas, {.position = {-500, 0}, .size = {100, 100}});
    Record(item, log, ui::kDragEvents)->passRaysWhileDragging = true;

    // The icon reaches 50 from the centre and the badge only 10, so (30, 30) hits the icon. It
    // does not answer clicks, and the click climbs to the card's button.
    ui::ClickAt(w, FromCentre(30, 30));  // on the icon: it only takes drops
    ui::ClickAt(w, FromCentre(0, 0));    // on the badge: it takes the press, the card the click
    EXPECT_EQ(cardClicks, 2);
    EXPECT_EQ(log, std::vector<std::string>{"Badge down"});

    pointer.PointerDown(FromCentre(-500, 0));
    pointer.PointerMove(FromCentre(30, 30));
    // The drop climbs from the object under the release, here the icon itself. The card gets no
    // third click, because the press began on another object.
    pointer.PointerUp(FromCentre(30, 30));
    EXPECT_EQ(drops->drops, 1);
    EXPECT_EQ(cardClicks, 2);
}

TEST_F(PointerDetails, DisabledOrInactiveHandlersAreSkipped) {
    GameObject* parent = AddPanel(w, "Parent", canvas, {.size = {300, 300}});
    Record(parent, log, ui::kPointerClick);
    GameObject* child = AddPanel(w, "Child", parent, {.size = {100, 100}});
    RecordingHandler* childHandler = Record(child, log, ui::kPointerClick);
    // Only the handler is switched off; its panel stays in place, and the click passes over it to
    // the parent. Once it is on again the child stops the climb, so the parent gets nothing from
    // the second tap.
    childHandler->SetEnabled(false);
    ui::ClickAt(w, FromCentre(0, 0));
    childHandler->SetEnabled(true);
    ui::ClickAt(w, FromCentre(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"Parent click", "Child click"}));
}

TEST_F(PointerDetails, ADraggedObjectThatGoesAwayEndsNothing) {
    GameObject* item = AddPanel(w, "Item", canvas, {.size = {200, 200}});
    Record(item, log);
    pointer.PointerDown(FromCentre(0, 0));
    pointer.PointerMove(FromCentre(50, 0));
    w.Destroy(item);
    // The step lets the destruction happen before the pointer moves again. From then on the
    // pointer has to drop its dragged object: no drag, end drag or up is logged, yet the release
    // still clears the press.
    w.Step();
    pointer.PointerMove(FromCentre(80, 0));
    pointer.PointerUp(FromCentre(80, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"Item down", "Item begin drag", "Item drag"}));
    EXPECT_FALSE(pointer.pressed());
}

TEST_F(PointerDetails, ThePressAndTheClickCanGoToDifferentObjects) {
    GameObject* item = AddPanel(w, "Item", canvas, {.size = {200, 200}});
    // The item records taps as well as drags, so a stray down or up would show. Neither may reach
    // it, since the cover answered the press.
    Record(item, log);
    struct Hider : Component, PointerHandler {
        // The handler deactivates its own object in the middle of the event, so the pointer must
        // cope with the pressed object being inactive by the release.
        PB_POINTER_EVENTS(Hider)
        void OnPointerDown(const PointerEventData&) override { gameObject()->SetActive(false); }
    };
    GameObject* cover = AddPanel(w, "Cover", item, Filling());
    cover->AddComponent<Hider>();
    ui::ClickAt(w, FromCentre(0, 0));
    EXPECT_FALSE(cover->activeSelf());
    // The cover took the press (and hid itself); the click handler found at the press was the
    // item, and the release was over it.
    EXPECT_EQ(log, (std::vector<std::string>{"Item click"}));
}

TEST_F(PointerDetails, ASecondPressWithoutARelease) {
    Record(AddPanel(w, "Item", canvas, {.size = {200, 200}}), log);
    pointer.PointerDown(FromCentre(0, 0));
    // A press while one is held first finishes the old one, with its up and click, and then starts
    // anew. The new point is 10 away from the old press, yet no drag begins, because a press does
    // not count as a move.
    pointer.PointerDown(FromCentre(10, 0));
    pointer.PointerUp(FromCentre(10, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"Item down", "Item up", "Item click", "Item down", "Item up", "Item click"}));
}

// ---------------------------------------------------------------- draw order

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    // Each entry is dereferenced, so the list must hold no null.
    for (GameObject* g : objects) out.push_back(g->name);
    return out;
}

// The members build on one another, so their order here is the order of creation: page before
// popup, and each parent before its children.
class DrawOrder : public testing::Test {
protected:
    World w;
    GameObject* page = MakeCanvas(w, "Page");
    GameObject* bag = AddPanel(w, "Bag", page, {.size = {600, 600}});
    GameObject* item = AddRect(w, "Item", bag, {.size = {100, 100}});
    // A canvas nested in the page. Until overrideSorting is set it draws in its place in the
    // hierarchy, between Bag and Icon.
    Canvas* itemCanvas = item->AddComponent<Canvas>();
    GameObject* icon = AddPanel(w, "Icon", item, Filling());
    GameObject* popup = MakeCanvas(w, "Popup", 5);
    GameObject* cover = AddPanel(w, "Cover", popup, {.size = {300, 300}});
    GameObject* hero = w.CreateObject("Hero");
    GameObject* healthBar = AddPanel(w, "HealthBar", hero, {.size = {100, 10}});

    // Runs after the member initialisers, so the health bar is already a child of the hero when
    // the canvas is added above it.
    void SetUp() override { hero->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace; }
    // healthBar's canvas is the hero's, a world canvas: never on the screen.
};

TEST_F(DrawOrder, CanvasesDrawBySortingOrderAndThenByHierarchy) {
    EXPECT_EQ(Names(ui::ScreenObjectsInDrawOrder(w)), (std::vector<std::string>{"Page", "Bag", "Item", "Icon", "Popup", "Cover"}));
    EXPECT_EQ(ui::HitTest(w, FromCentre(0, 0)), cover);
    // Hits come front to back, the reverse of drawing. Page and Item are drawn but not hit: one is
    // a bare canvas, the other a plain rect.
    EXPECT_EQ(Names(ui::RaycastAll(w, FromCentre(0, 0))), (std::vector<std::string>{"Cover", "Icon", "Bag"}));
}

TEST_F(DrawOrder, ANestedCanvasWithItsOwnSortingDrawsOnTop) {
    itemCanvas->overrideSorting = true;
    // 15 places it above the popup, which was made with 5. The whole subtree moves, so Icon goes
    // along with Item.
    itemCanvas->sortingOrder = 15;
    EXPECT_EQ(Names(ui::ScreenObjectsInDrawOrder(w)), (std::vector<std::string>{"Page", "Bag", "Popup", "Cover", "Item", "Icon"}));
    EXPECT_EQ(ui::HitTest(w, FromCentre(0, 0)), icon);
    // Switching its raycaster off lets taps through to what lies beneath.
    item->AddComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(ui::HitTest(w, FromCentre(0, 0)), cover);
}

TEST_F(DrawOrder, HiddenCanvasesAndObjectsAreLeftOut) {
    popup->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(ui::HitTest(w, FromCentre(0, 0)), icon);
    // Disabling the nested canvas hides Item and everything below it, while Bag, outside that
    // canvas, is still drawn.
    itemCanvas->SetEnabled(false);
    EXPECT_EQ(Names(ui::ScreenObjectsInDrawOrder(w)), (std::vector<std::string>{"Page", "Bag"}));
    bag->SetActive(false);
    EXPECT_EQ(ui::HitTest(w, FromCentre(0, 0)), nullptr);
}

// ---------------------------------------------------------------- world taps

class WorldTaps : public testing::Test {
protected:
    World w;
    Camera* camera = MakeCamera();
    GameObject* goblin = MakeUnit("Goblin", {2, 0, 0});
    GameObject* boss = MakeUnit("Boss", {-3, 0, 5});

    Camera* MakeCamera() {
        GameObject* g = w.CreateObject("Main Camera");
        g->tag = "MainCamera";
        g->transform.localPosition = {0, 4, -10};
        g->transform.LookAt({0, 1, 0});
        return g->AddComponent<Camera>();
    }
    GameObject* MakeUnit(const std::string& name, Vector3 at) {
        GameObject* g = w.CreateObject(name);
        g->transform.localPosition = at;
        auto* model = g->AddComponent<Model>();
        // Two units tall, so the model's middle is 1 above its feet, exactly the collider's
        // centre. The tap tests rely on the two agreeing.
        model->size = {1, 2, 1};
        g->AddComponent<Collider>();  // a sphere of 0.8 around (0, 1, 0)
        return g;
    }
    // Where the renderer draws a unit: its model's middle, projected through the camera.
    Vector2 DrawnAt(GameObject* unit) {
        Vector2 screen;
        Vector3 middle = unit->transform.position() + Vector3{0, unit->GetComponent<Model>()->size.y / 2, 0};
        // An expect, because GoogleTest's fatal asserts cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(camera->WorldToScreenPoint(middle, screen));
        return screen;
    }
};

TEST_F(WorldTaps, ATapWhereAUnitIsDrawnHitsItsCollider) {
    for (GameObject* unit : {goblin, boss}) {
        SCOPED_TRACE(unit->name);
        Vector2 at = DrawnAt(unit);
        EXPECT_EQ(ui::WorldTapAt(w, at), unit);
        // The ray itself passes through the middle of the unit.
        Vector3 origin, direction;
        camera->ScreenPointToRay(at, origin, direction);
        // Starts at a value no hit could give, so a distance left unwritten fails the check below.
        float distance = -1;
        EXPECT_EQ(RaycastColliders(w, origin, direction, &distance), unit);
        Vector3 middle = unit->transform.position() + Vector3{0, 1, 0};
        // The ray meets the sphere at its near surface, one radius of 0.8 short of the centre.
        EXPECT_NEAR(distance, Vector3::Distance(origin, middle) - 0.8f, 1e-3f);
    }
    EXPECT_EQ(ui::WorldTapAt(w, {50, 1000}), nullptr) << "sky";
}

TEST_F(WorldTaps, TheNearestColliderAlongTheRayWins) {
    Vector3 from = camera->gameObject()->transform.position();
    Vector3 middle = goblin->transform.position() + Vector3{0, 1, 0};
    // The unit is set 1 below the midpoint so that its collider's centre lands on the line of
    // sight. From (0, 4, -10) to (2, 1, 0) the midpoint is (1, 2.5, -5), so the shield stands at
    // (1, 1.5, -5).
    GameObject* shield = MakeUnit("Shield", (from + middle) * 0.5f - Vector3{0, 1, 0});
    EXPECT_EQ(ui::WorldTapAt(w, DrawnAt(goblin)), shield);
    shield->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(ui::WorldTapAt(w, DrawnAt(goblin)), goblin);
}

TEST_F(WorldTaps, APressOnTheInterfaceIsNoWorldTap) {
    Vector2 at = DrawnAt(goblin);
    ui::PointerSystem pointer(w);
    // The same pointer is pressed before and after the panel exists, so the second press must also
    // clear the goblin remembered from the first.
    pointer.PointerDown(at);
    EXPECT_TRUE(pointer.pressWasWorldTap());
    EXPECT_EQ(pointer.worldTap(), goblin);
    pointer.PointerUp(at);

    GameObject* canvas = MakeCanvas(w, "Canvas");
    // Panel positions count from the centre of the screen, at (960, 540), so subtracting it puts
    // the bar's middle right over the goblin.
    AddPanel(w, "SpellBar", canvas, {.position = at - Vector2{960, 540}, .size = {200, 200}});
    EXPECT_EQ(ui::WorldTapAt(w, at), nullptr);
    pointer.PointerDown(at);
    EXPECT_FALSE(pointer.pressWasWorldTap());
    EXPECT_EQ(pointer.worldTap(), nullptr);
    pointer.PointerUp(at);
}

TEST_F(WorldTaps, NoCameraNoWorldTap) {
    // Worked out first, since DrawnAt needs the camera. The camera member must not be used once
    // the object is destroyed.
    Vector2 at = DrawnAt(goblin);
    w.Destroy(camera->gameObject());
    w.Step();
    EXPECT_EQ(ui::WorldTapAt(w, at), nullptr);
}

// ---------------------------------------------------------------- the engine's touches

// Reads the first touch each frame, as the main menu's swipe and the battle's taps do.
class TouchReader : public Component {
public:
    std::vector<std::string> seen;
    void Update() override {
        Input& in = world().input();
        if (in.GetMouseButtonDown(0)) seen.push_back("mouse down");
        // GetTouch(0) needs a touch to exist, so frames without one stop here, after the mouse
        // check.
        if (in.touchCount() == 0) return;
        Touch t = in.GetTouch(0);
        // Kept in a member because the touch ends in a later frame. Only x is compared: 1200 to
        // 700 is a swipe left, and an equal x is a tap.
        if (t.phase == TouchPhase::Began) start_ = t.position.x;
        if (t.phase == TouchPhase::Ended)
            seen.push_back(t.position.x < start_ ? "swipe left" : t.position.x > start_ ? "swipe right" : "tap");
    }

private:
    float start_ = 0;
};

TEST(PointerAndTouches, ThePointerFeedsTheEngineTouchesToo) {
    World w;
    auto* reader = w.CreateObject("Menu")->AddComponent<TouchReader>();
    GameObject* canvas = MakeCanvas(w, "Canvas");
    std::vector<std::string> log;
    // Plain drag events are left out of the mask, so the moves in between add no lines to the log.
    Record(AddPanel(w, "SwipeArea", canvas, Filling()), log, ui::kBeginDrag | ui::kEndDrag);
    ui::PointerSystem pointer(w);
    // Gives each pointer event a step of its own, so the reader's Update can see the touch begin
    // in one frame and end in another.
    auto frame = [&](auto event) {
        w.QueueInput(event);
        w.Step();
    };
    frame([&] { pointer.PointerDown({1200, 500}); });
    frame([&] { pointer.PointerMove({1000, 510}); });
    frame([&] { pointer.PointerMove({700, 520}); });
    frame([&] { pointer.PointerUp({700, 520}); });
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"mouse down", "swipe left"}));
    EXPECT_EQ(log, (std::vector<std::string>{"SwipeArea begin drag", "SwipeArea end drag"}));
    frame([&] { ui::ClickAt(w, {300, 300}); });
    EXPECT_EQ(reader->seen.size(), 2u) << "a synthetic tap leaves the touches alone";
}

}  // namespace

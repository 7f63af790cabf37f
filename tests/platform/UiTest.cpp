// Rect layout on a screen canvas, hit-testing and clicks, and button handlers.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/ui/UiFixture.hpp"

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- layout

using uitest::AddRect;
using uitest::RectLayout;

// The expected rect is in reference-screen units, measured from the bottom left with y going up.
// An empty parent puts the widget straight on the canvas.
struct LayoutCase {
    const char* name;
    std::optional<RectLayout> parent;  // a panel between the canvas and the widget
    RectLayout widget;
    Rect expected;
};

// GoogleTest finds this overload by its name and argument type and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class UiLayout : public testing::TestWithParam<LayoutCase> {};

// On each axis the anchors mark a span of the parent. The size is that span plus the given size,
// and the pivot point sits at the same fraction of the span, moved by the position.
// LeftColumnOfAQuarter: the span is 0 to 480, the width 480 - 32 = 448, and the pivot is at the
// left edge, so x = 0 + 16.
TEST_P(UiLayout, ComputeRectOnTheReferenceScreen) {
    const LayoutCase& c = GetParam();
    World w;
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* holder = c.parent ? AddRect(w, "Panel", canvas, *c.parent) : canvas;
    Rect r = ComputeRect(AddRect(w, "Widget", holder, c.widget));
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
}

// InsideAMovedPanel works in two stages. The panel's left is 960 + 100 - 200 = 860 and its bottom
// 540 - 40 - 150 = 350. The widget hangs on the middle of the panel's right edge, (1260, 500), so
// x = 1260 + 5 and y = 500 - 10. Case names become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Anchors, UiLayout,
    testing::Values(
        LayoutCase{"Centred", {}, {.size = {200, 100}}, {860, 490, 200, 100}},
        LayoutCase{"CentredAndMoved", {}, {.position = {-60, 40}, .size = {200, 100}}, {800, 530, 200, 100}},
        LayoutCase{"BottomLeftCorner",
                   {},
                   {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {10, 20}, .size = {100, 50}},
                   {10, 20, 100, 50}},
        LayoutCase{"TopRightCorner",
                   {},
                   {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-10, -20}, .size = {100, 50}},
                   {1810, 1010, 100, 50}},
        LayoutCase{"PivotAtTopLeft", {}, {.pivot = {0, 1}}, {960, 440, 100, 100}},
        LayoutCase{"StretchedWithMargins",
                   {},
                   {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -20}},
                   {20, 10, 1880, 1060}},
        LayoutCase{"TopBar",
                   {},
                   {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 120}},
                   {0, 960, 1920, 120}},
        LayoutCase{"LeftColumnOfAQuarter",
                   {},
                   {.anchorMin = {0, 0}, .anchorMax = {0.25f, 1}, .pivot = {0, 0.5f}, .position = {16, 0}, .size = {-32, 0}},
                   {16, 0, 448, 1080}},
        LayoutCase{"InsideAMovedPanel",
                   RectLayout{.position = {100, -40}, .size = {400, 300}},
                   {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .pivot = {0, 0.5f}, .position = {5, 0}, .size = {50, 20}},
                   {1265, 490, 50, 20}},
        LayoutCase{"StretchedInsideAPanel",
                   RectLayout{.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {400, 200}},
                   {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .pivot = {0, 0}, .size = {-20, 0}},
                   {0, 0, 380, 100}}),
    [](const testing::TestParamInfo<LayoutCase>& i) { return i.param.name; });

TEST(UiLayoutBasics, ACanvasFillsTheScreenAndAPlainObjectFillsItsParent) {
    World w;
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = AddRect(w, "Panel", canvas, {.position = {10, 10}, .size = {300, 200}});
    GameObject* group = w.CreateObject("Group", panel);  // no rect transform of its own
    GameObject* label = AddRect(w, "Label", group, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});

    Rect screen = ComputeRect(canvas);
    EXPECT_EQ(screen.width, Canvas::kReferenceWidth);
    EXPECT_EQ(screen.height, Canvas::kReferenceHeight);
    Rect p = ComputeRect(panel), g = ComputeRect(group), l = ComputeRect(label);
    // The panel is centred and moved by 10 on both axes: 960 + 10 - 150 = 820 and, below, 540 + 10
    // - 100 = 450.
    EXPECT_EQ(p.x, 820);
    EXPECT_EQ(p.y, 450);
    // The label stretches over the group, and the group takes over the panel's rect, so both must
    // equal the panel's.
    for (const Rect& r : {g, l}) {
        EXPECT_EQ(r.x, p.x);
        EXPECT_EQ(r.y, p.y);
        EXPECT_EQ(r.width, p.width);
        EXPECT_EQ(r.height, p.height);
    }
    // The canvas is found from three levels down, past the group that has no rect of its own.
    EXPECT_EQ(CanvasOf(label), canvas->GetComponent<Canvas>());
}

// ---------------------------------------------------------------- clicks

// A screen with buttons that note their clicks.
class UiClicks : public testing::Test {
protected:
    World w;
    // Needs the world above it to exist already. MakeCanvas runs here before clicks is
    // constructed, so it must not touch that list.
    GameObject* canvas = MakeCanvas("Canvas", 0);
    std::vector<std::string> clicks;

    GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* g = w.CreateObject(name);
        g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return g;
    }
    // The position is an offset from the parent's centre, and the default size reaches 200 to each
    // side of it. The listener keeps its own copy of the name, since the parameter is gone by the
    // time of a click, and writes into the fixture, which must outlive the button's use.
    GameObject* MakeButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size = {400, 400}) {
        GameObject* g = AddRect(w, name, parent, {.position = position, .size = size});
        g->AddComponent<Image>();
        g->AddComponent<Button>()->AddListener([this, name] { clicks.push_back(name); });
        return g;
    }
    // Screen points relative to the centre of the reference screen.
    static Vector2 At(float dx, float dy) { return {960 + dx, 540 + dy}; }
};

// On x, relative to the centre, Back covers -200 to 200 and Front -100 to 300. So -150 hits Back
// alone, 50 lies in both and goes to Front, 280 hits Front alone and -900 hits nothing.
TEST_F(UiClicks, TheTopmostTargetWins) {
    GameObject* back = MakeButton("Back", canvas, {0, 0});
    GameObject* front = MakeButton("Front", canvas, {100, 0});  // later sibling: drawn on top

    EXPECT_EQ(ui::ClickAt(w, At(-150, 0)), back);
    EXPECT_EQ(ui::ClickAt(w, At(50, 0)), front);
    EXPECT_EQ(ui::ClickAt(w, At(280, 0)), front);
    EXPECT_EQ(ui::ClickAt(w, At(-900, 0)), nullptr);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Front", "Front"}));
}

// Both buttons cover the same spot. Main is created later, which would win if creation order
// decided, but 5 against 0 puts the popup on top. Once the popup's canvas is inactive, the same
// click reaches Play.
TEST_F(UiClicks, ACanvasSortedHigherIsOnTopWhateverItsCreationOrder) {
    GameObject* popupCanvas = canvas;  // created first
    popupCanvas->GetComponent<Canvas>()->sortingOrder = 5;
    MakeButton("Popup", popupCanvas, {0, 0});
    GameObject* main = MakeCanvas("Main", 0);
    MakeButton("Play", main, {0, 0});

    ui::ClickAt(w, At(0, 0));
    popupCanvas->SetActive(false);
    ui::ClickAt(w, At(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Popup", "Play"}));
}

// ClickAt returns the object that was hit, which need not be the one whose handler runs. With
// raycastTarget on, the label is returned, yet the click is passed up to its button, so Play is
// noted both times.
TEST_F(UiClicks, AClickOnATextChildGoesToItsButton) {
    GameObject* button = MakeButton("Play", canvas, {0, 0});
    GameObject* label = AddRect(w, "Label", button, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    auto* text = label->AddComponent<Text>();
    text->text = "Play";

    EXPECT_EQ(ui::ClickAt(w, At(0, 0)), button) << "a text is no raycast target by default";
    text->raycastTarget = true;
    EXPECT_EQ(ui::ClickAt(w, At(0, 0)), label);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play"}));
}

// Being interactable decides whether the handlers run, not whether the button is hit. Front is
// still returned at a point where Back lies beneath, and Back hears nothing.
TEST_F(UiClicks, ANonInteractableButtonOnTopSwallowsTheClick) {
    MakeButton("Back", canvas, {0, 0});
    GameObject* front = MakeButton("Front", canvas, {100, 0});
    front->GetComponent<Button>()->interactable = false;

    EXPECT_EQ(ui::ClickAt(w, At(50, 0)), front);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(front->GetComponent<Button>()->Press());
}

// Unlike a button that is not interactable, an inactive one lets clicks through: 280 was Front's
// alone and now hits nothing, while 50 falls to Back.
TEST_F(UiClicks, AnInactiveButtonIsNotThereToHit) {
    MakeButton("Back", canvas, {0, 0});
    GameObject* front = MakeButton("Front", canvas, {100, 0});
    front->SetActive(false);

    EXPECT_EQ(ui::ClickAt(w, At(280, 0)), nullptr);
    ui::ClickAt(w, At(50, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
}

// The prepare step is a plain function pointer, so the lambdas given for it cannot capture and
// must work through their two arguments.
struct PathCase {
    const char* name;
    void (*prepare)(GameObject* panel, GameObject* ok);
    const char* path;
    bool clicks;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class UiClickPath : public testing::TestWithParam<PathCase> {};

// The button has no Image or other graphic and is still clicked in the usable case, so ClickPath
// goes by path and state and not by hit-testing. The returned value and the number of presses must
// agree in every case.
TEST_P(UiClickPath, ClicksOnlyAUsableButton) {
    const PathCase& c = GetParam();
    World w;
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = AddRect(w, "Panel", canvas, {});
    GameObject* ok = AddRect(w, "OK", panel, {});
    AddRect(w, "Caption", panel, {});
    int pressed = 0;
    ok->AddComponent<Button>()->AddListener([&] { ++pressed; });
    // Runs last, once the objects and the listener are in place, so that it can spoil just one
    // thing about a setup that otherwise works.
    c.prepare(panel, ok);

    EXPECT_EQ(ui::ClickPath(w, c.path), c.clicks);
    EXPECT_EQ(pressed, c.clicks ? 1 : 0);
}

// Caption exists but has no button, and Cancel does not exist at all; both give false just like a
// button that is switched off. Everything but the first case must leave the press count at 0.
INSTANTIATE_TEST_SUITE_P(
    States, UiClickPath,
    testing::Values(PathCase{"Usable", [](GameObject*, GameObject*) {}, "Canvas/Panel/OK", true},
                    PathCase{"NotInteractable",
                             [](GameObject*, GameObject* ok) { ok->GetComponent<Button>()->interactable = false; },
                             "Canvas/Panel/OK", false},
                    PathCase{"Inactive", [](GameObject*, GameObject* ok) { ok->SetActive(false); }, "Canvas/Panel/OK",
                             false},
                    PathCase{"ParentInactive", [](GameObject* panel, GameObject*) { panel->SetActive(false); },
                             "Canvas/Panel/OK", false},
                    PathCase{"ButtonDisabled",
                             [](GameObject*, GameObject* ok) { ok->GetComponent<Button>()->SetEnabled(false); },
                             "Canvas/Panel/OK", false},
                    PathCase{"NoButtonThere", [](GameObject*, GameObject*) {}, "Canvas/Panel/Caption", false},
                    PathCase{"NoSuchPath", [](GameObject*, GameObject*) {}, "Canvas/Panel/Cancel", false}),
    [](const testing::TestParamInfo<PathCase>& i) { return i.param.name; });

// ---------------------------------------------------------------- editor handlers

class TestClickSink : public Component {
public:
    // Takes notes from editor handlers and from the fixture's own listener alike, so that one list
    // shows the order between the two kinds.
    std::vector<std::string> calls;
    void Record(std::string what) { calls.push_back(what); }
    void Ping() { calls.push_back("ping"); }
};
// Makes the type and its two methods known by name, which is how the scene's JSON refers to them.
// A method left out here cannot be bound, as the Shout case below shows.
REGISTER_COMPONENT(TestClickSink) { t.Method("Record", &TestClickSink::Record).Method("Ping", &TestClickSink::Ping); }

json RectField(json fields) { return {{"type", "RectTransform"}, {"fields", std::move(fields)}}; }

// Builds the objects Log and Canvas/Panel with the children OK and Extra. The handler targets and
// the lookups in Load spell out these paths, so renaming an object here breaks them. Label fills
// OK and is a raycast target, so a click on the button's area hits the label first.
json MenuScene(json onClick) {
    // Anchors from corner to corner with no extra size give the parent's own rect, here for both
    // Panel and Label.
    json fill = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
    json ok = {{"name", "OK"},
               {"components",
                {RectField({{"sizeDelta", {200, 80}}}), {{"type", "Image"}},
                 {{"type", "Button"}, {"fields", {{"onClick", std::move(onClick)}}}}}},
               {"children",
                {{{"name", "Label"},
                  {"components", {RectField(fill), {{"type", "Text"}, {"fields", {{"text", "OK"}, {"raycastTarget", true}}}}}}}}}};
    json panel = {{"name", "Panel"}, {"components", {RectField(fill)}}, {"children", {ok, {{"name", "Extra"}}}}};
    return {{"name", "Menu"},
            {"buildIndex", 0},
            {"objects",
             {{{"name", "Log"}, {"components", {{{"type", "TestClickSink"}}}}},
              {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {panel}}}}}};
}

// Without an argument the default is JSON null and the key is left out. A false is not null, so
// SetActive with false keeps its argument.
json Call(const std::string& target, const std::string& component, const std::string& method, json argument = {}) {
    json j = {{"target", target}, {"component", component}, {"method", method}};
    if (!argument.is_null()) j["argument"] = std::move(argument);
    return j;
}

class UiButtonHandlers : public testing::Test {
protected:
    // Goes from JSON to content to a loaded world, and then looks up the objects the tests use.
    // These pointers belong to the world and are valid only as long as it is. The listener is
    // added after loading and reads Extra's state when it is called, so its note tells whether a
    // SetActive handler has already run.
    void Load(json onClick) {
        content = Content::Builder().Scene("scenes/Menu.json", MenuScene(std::move(onClick))).Build();
        WorldOptions options;
        options.content = content;
        w = std::make_unique<World>(options);
        w->LoadSceneNow(0);
        sink = w->Find("Log")->GetComponent<TestClickSink>();
        extra = w->Find("Canvas/Panel/Extra");
        button = w->Find("Canvas/Panel/OK")->GetComponent<Button>();
        button->AddListener([this] { sink->calls.push_back(extra->activeSelf() ? "listener: on" : "listener: off"); });
    }
    // Declared before the world, so the fixture's hold on the content is released only after the
    // world is destroyed.
    std::shared_ptr<const Content> content;
    std::unique_ptr<World> w;
    TestClickSink* sink = nullptr;
    GameObject* extra = nullptr;
    Button* button = nullptr;
};

TEST_F(UiButtonHandlers, EditorHandlersRunInOrderBeforeRunTimeListeners) {
    Load({Call("Log", "TestClickSink", "Record", "editor first"), Call("Canvas/Panel/Extra", "GameObject", "SetActive", false),
          Call("Log", "TestClickSink", "Ping")});
    // Only the handlers from the scene are counted here; the listener added in Load is kept apart
    // from them.
    ASSERT_EQ(button->onClick.size(), 3u);

    EXPECT_TRUE(ui::ClickPath(*w, "Canvas/Panel/OK"));
    // SetActive leaves no note of its own. Its place shows in the last entry: the listener already
    // finds Extra switched off.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"editor first", "ping", "listener: off"}));
    EXPECT_FALSE(extra->activeSelf());
}

TEST_F(UiButtonHandlers, AClickOnTheLabelRunsTheSameHandlers) {
    Load({Call("Canvas/Panel/Extra", "GameObject", "SetActive", false), Call("Log", "TestClickSink", "Record", "tap")});
    // The middle of the screen. OK is 200 by 80 and centred in a panel that fills the canvas, so
    // its label covers this point.
    GameObject* hit = ui::ClickAt(*w, {960, 540});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "Label");
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"tap", "listener: off"}));
}

TEST_F(UiButtonHandlers, SetActiveTrueSwitchesItsTargetBackOn) {
    Load({Call("Canvas/Panel/Extra", "GameObject", "SetActive", true)});
    // Switched off first so that the handler has something to change; this also shows that a
    // handler reaches a target that is inactive when clicked.
    extra->SetActive(false);
    EXPECT_TRUE(ui::ClickPath(*w, "Canvas/Panel/OK"));
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"listener: on"}));
}

// Each call is wrong in one way: a method the type lacks, a type that is not registered, an object
// without that component, a path that leads nowhere, and a method GameObject does not offer.
TEST(UiButtonHandlerErrors, AHandlerTheSceneCannotBindIsReported) {
    struct Case {
        json call;
        std::string culprit;
    };
    for (const Case& c : {Case{Call("Log", "TestClickSink", "Shout"), "Shout"},
                          Case{Call("Log", "TestNoSink", "Ping"), "TestNoSink"},
                          Case{Call("Canvas/Panel", "TestClickSink", "Ping"), "Canvas/Panel"},
                          Case{Call("Canvas/Nowhere", "GameObject", "SetActive", true), "Canvas/Nowhere"},
                          Case{Call("Log", "GameObject", "Explode"), "Explode"}}) {
        SCOPED_TRACE(c.call.dump());
        try {
            // Binding is checked while the content is built, so no world is needed for the error
            // to appear.
            Content::Builder().Scene("scenes/Menu.json", MenuScene({c.call})).Build();
            // Reached only if nothing was thrown. It records a failure without leaving the test,
            // so the other cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // File, field and culprit must stand in the same line; spread over several lines they
            // would not tell a reader which handler is meant.
            bool named = false;
            for (auto& line : e.errors())
                named = named || (line.find("scenes/Menu.json") != std::string::npos &&
                                  line.find("onClick") != std::string::npos && line.find(c.culprit) != std::string::npos);
            EXPECT_TRUE(named) << e.what();
        }
    }
}

}  // namespace

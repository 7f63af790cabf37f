// Sliders, toggles and their groups, scroll views, canvas groups and text entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/ui/UiFixture.hpp"

using nlohmann::json;
using namespace uitest;

namespace {

// ---------------------------------------------------------------- slider

enum class Step { Down, Move, Up };
// One pointer action at a screen point. The value is checked after each step and not only at the
// end, so a case also pins down what happens in the middle of a drag.
struct PointerStep {
    Step step;
    Vector2 at;
    float value;  // the slider's value after the step
};

struct SliderCase {
    const char* name;
    SliderDirection direction;
    bool wholeNumbers;
    std::vector<PointerStep> steps;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

// A slider from 0 to 8 on a 512 x 512 square in the middle of the screen (x 704..1216,
// y 284..796): every reference unit is 1/64 of the value.
class SliderFixture {
protected:
    // Members are built in the order they are declared: the world first, then the canvas, the
    // panel on it and the slider on that panel. Each initializer uses the ones above it, so the
    // order must stay.
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    GameObject* object = AddPanel(w, "Volume", canvas, {.size = {512, 512}});
    Slider* slider = object->AddComponent<Slider>();
    ui::PointerSystem pointer{w};

    SliderFixture() { slider->maxValue = 8; }
};

// SliderFixture is not itself a GoogleTest class, so the same setup can be joined with
// TestWithParam here and with the plain Test in SliderParts.
class SliderDrag : public SliderFixture, public testing::TestWithParam<SliderCase> {};

TEST_P(SliderDrag, SetsTheValueFromThePointer) {
    const SliderCase& c = GetParam();
    slider->direction = c.direction;
    slider->wholeNumbers = c.wholeNumbers;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const PointerStep& s = c.steps[i];
        if (s.step == Step::Down) pointer.PointerDown(s.at);
        if (s.step == Step::Move) pointer.PointerMove(s.at);
        if (s.step == Step::Up) pointer.PointerUp(s.at);
        EXPECT_FLOAT_EQ(slider->value, s.value) << "after step " << i;
    }
}

// Values follow from the distance to the bar's start, divided by 64: x 832 gives (832 - 704) / 64
// = 2, and 1088 gives 6. Points beyond the ends clamp to 8 or 0, and only the axis of the
// direction counts. Rounding to even shows at 864 (2.5 becomes 2) and 928 (3.5 becomes 4). The
// reversed directions count from the far end, so 832 gives 8 - 2 = 6. A move of 4 units already
// adds 4 / 64 = 0.0625.
INSTANTIATE_TEST_SUITE_P(
    Drags, SliderDrag,
    testing::Values(
        SliderCase{"LeftToRight",
                   SliderDirection::LeftToRight,
                   false,
                   {{Step::Down, {832, 540}, 2},
                    {Step::Move, {1088, 300}, 6},
                    {Step::Move, {1400, 540}, 8},
                    {Step::Move, {600, 540}, 0},
                    {Step::Up, {650, 540}, 0}}},
        SliderCase{"WholeNumbersRoundHalvesToEven",
                   SliderDirection::LeftToRight,
                   true,
                   {{Step::Down, {864, 540}, 2}, {Step::Move, {928, 540}, 4}, {Step::Move, {1000, 540}, 5}, {Step::Up, {1000, 540}, 5}}},
        SliderCase{"RightToLeft", SliderDirection::RightToLeft, false, {{Step::Down, {832, 540}, 6}, {Step::Move, {1088, 540}, 2}}},
        SliderCase{"BottomToTop", SliderDirection::BottomToTop, false, {{Step::Down, {960, 412}, 2}, {Step::Move, {960, 668}, 6}}},
        SliderCase{"TopToBottom", SliderDirection::TopToBottom, false, {{Step::Down, {960, 412}, 6}, {Step::Move, {960, 1000}, 0}}},
        SliderCase{"ASmallMoveSlidesWithoutADragThreshold",
                   SliderDirection::LeftToRight,
                   false,
                   {{Step::Down, {832, 540}, 2}, {Step::Move, {836, 541}, 2.0625f}, {Step::Up, {836, 541}, 2.0625f}}}),
    [](const testing::TestParamInfo<SliderCase>& i) { return i.param.name; });

class SliderParts : public SliderFixture, public testing::Test {
protected:
    std::vector<float> heard;
    // Kept out of the setup so that only tests that check notifications add a listener.
    void Listen() {
        slider->AddListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderParts, ListenersHearEachChangeOnce) {
    Listen();
    // The press jumps to 2 and the move to x 896 gives 192 / 64 = 3; these are the only two calls
    // expected. Setting 3 again changes nothing, and the quiet setter stores 7 without a call.
    pointer.PointerDown({832, 540});
    pointer.PointerMove({832, 700});  // along the bar's width: no change
    pointer.PointerMove({896, 700});
    pointer.PointerUp({896, 700});
    slider->SetValue(3);  // the same again
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(heard, (std::vector<float>{2, 3}));
    EXPECT_EQ(slider->value, 7);
}

TEST_F(SliderParts, SetValueClampsAndRoundsButAWrittenValueStaysAsWritten) {
    Listen();
    // Each of these calls does change the stored value, so each is heard with the value after
    // clamping and rounding: 11 becomes 8, -2 becomes 0, 6.5 becomes 6 (halves go to even) and the
    // normalized 0.5 becomes 4.
    slider->SetValue(11);
    EXPECT_EQ(slider->value, 8);
    slider->SetValue(-2);
    EXPECT_EQ(slider->value, 0);
    slider->wholeNumbers = true;
    slider->SetValue(6.5f);
    EXPECT_EQ(slider->value, 6);
    slider->SetNormalizedValue(0.5f);
    EXPECT_EQ(slider->value, 4);
    EXPECT_EQ(heard, (std::vector<float>{8, 0, 6, 4}));
    // Writing the field skips the clamp, and the frame that follows leaves it alone. Only the
    // normalized value is held to 1, so the bar cannot be drawn past its end.
    slider->value = 12;  // a bar written each frame
    w.Step();
    EXPECT_EQ(slider->value, 12);
    EXPECT_EQ(slider->normalizedValue(), 1);
}

TEST_F(SliderParts, TheFillRunsFromTheStartToTheValueAndFollowsAWrittenValue) {
    GameObject* area = AddRect(w, "Fill Area", object, Filling());
    // The fill has no width of its own, so what the checks below measure comes from the slider: 2
    // of 8 over 512 units is 128 wide, 6 of 8 is 384.
    GameObject* fill = AddRect(w, "Fill", area, {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .size = {0, 0}});
    fill->AddComponent<Image>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->SetValue(2);
    ExpectRect(ComputeRect(fill), {704, 284, 128, 512});
    // A plain write tells nobody, so the fill catches up only when the frame runs; after SetValue
    // it is right at once.
    slider->value = 6;
    w.Step();
    ExpectRect(ComputeRect(fill), {704, 284, 384, 512});
    // From right to left the fill hangs on the right end: its left edge is 1216 - 128 = 1088,
    // written below as 704 + 384.
    slider->direction = SliderDirection::RightToLeft;
    slider->SetValue(2);
    ExpectRect(ComputeRect(fill), {704 + 384, 284, 128, 512});
    // A filled image shows the value by its fill amount over the whole bar.
    fill->GetComponent<Image>()->type = ImageType::Filled;
    // In this mode the rect stretches over the whole bar again, and 4 of 8 is carried by the fill
    // amount alone.
    slider->SetValue(4);
    EXPECT_EQ(fill->GetComponent<Image>()->fillAmount, 0.5f);
    ExpectRect(ComputeRect(fill), {704, 284, 512, 512});
}

TEST_F(SliderParts, GrabbingTheHandleKeepsItUnderThePointer) {
    GameObject* area = AddRect(w, "Handle Slide Area", object, Filling());
    // The handle is 32 wide and centred on the value: 4 lies at x 704 + 256 = 960, so it starts at
    // 944.
    GameObject* handle = AddPanel(w, "Handle", area, {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .size = {32, 0}});
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->SetValue(4);
    ExpectRect(ComputeRect(handle), {944, 284, 32, 512});

    // The offset of 10 from the grab is kept for the whole drag. Moving by 64 to 1034 puts the
    // centre at 1024, which is (1024 - 704) / 64 = 5; without the offset the press alone would
    // already change the value.
    pointer.PointerDown({970, 540});  // on the handle, 10 right of its centre
    EXPECT_EQ(slider->value, 4);
    pointer.PointerMove({1034, 540});
    EXPECT_EQ(slider->value, 5);
    pointer.PointerUp({1034, 540});
    // The handle now covers x 1008 to 1040, so this press misses it and counts as a press on the
    // bar: 128 / 64 = 2.
    pointer.PointerDown({832, 540});  // off the handle: it jumps there
    EXPECT_EQ(slider->value, 2);
}

TEST_F(SliderParts, AnUnusableSliderIgnoresThePointer) {
    // Starts at 1 because the presses at x 832 would set 2, so a press that got through is
    // noticed.
    slider->SetValue(1);
    slider->interactable = false;
    pointer.PointerDown({832, 540});
    pointer.PointerMove({1000, 540});
    pointer.PointerUp({1000, 540});
    EXPECT_EQ(slider->value, 1);
    slider->interactable = true;
    // The slider's own flag is on again; the group on the canvas above it must be enough to block
    // the press.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    pointer.PointerDown({832, 540});
    EXPECT_EQ(slider->value, 1);
}

// ---------------------------------------------------------------- editor handlers with values

class WidgetSink : public Component {
public:
    // Every method writes here, so one list shows both what was passed and the order of calls
    // across different widgets.
    std::vector<std::string> calls;
    void Volume(float v) { calls.push_back("volume " + std::to_string(static_cast<int>(v))); }
    void Music(bool on) { calls.push_back(on ? "music on" : "music off"); }
    void Entered(std::string s) { calls.push_back("entered " + s); }
    void Note(std::string s) { calls.push_back(s); }
};
// Scene data names components and methods as strings; this registration is what lets the handlers
// below reach the class by those names.
REGISTER_COMPONENT(WidgetSink) {
    t.Method("Volume", &WidgetSink::Volume)
        .Method("Music", &WidgetSink::Music)
        .Method("Entered", &WidgetSink::Entered)
        .Method("Note", &WidgetSink::Note);
}

// Builds one entry of a handler list that points at the sink. The default argument is JSON null,
// and then the key is left out, which makes the widget pass its new value; an argument that is
// given is passed instead.
json Handler(const std::string& method, json argument = {}) {
    json j = {{"target", "Log"}, {"component", "WidgetSink"}, {"method", method}};
    if (!argument.is_null()) j["argument"] = std::move(argument);
    return j;
}

// The default is an empty object and not null, so "fields" holds an object even when nothing is
// set.
json RectComponent(json fields = json::object()) { return {{"type", "RectTransform"}, {"fields", std::move(fields)}}; }

TEST(WidgetHandlers, EditorHandlersWithoutAnArgumentGetTheNewValue) {
    json fill = {{"name", "Fill"}, {"components", {RectComponent({{"anchorMax", {0, 1}}, {"sizeDelta", {0, 0}}}), {{"type", "Image"}}}}};
    // Two handlers on one event: Volume has no argument and receives the number, Note has a fixed
    // one and receives "moved". They run in the order listed.
    json slider = {{"name", "Volume"},
                   {"components",
                    {RectComponent({{"sizeDelta", {400, 40}}}),
                     {{"type", "Slider"},
                      {"fields",
                       {{"maxValue", 10},
                        {"wholeNumbers", true},
                        {"fillRect", "Canvas/Volume/Fill"},
                        {"onValueChanged", {Handler("Volume"), Handler("Note", "moved")}}}}}}},
                   {"children", {fill}}};
    // The second handler calls SetActive on the Speaker object itself, again without an argument,
    // so the speaker goes on and off with the toggle. The toggle starts on, so the first click
    // turns it off.
    json toggle = {{"name", "Music"},
                   {"components",
                    {RectComponent(),
                     {{"type", "Image"}},
                     {{"type", "Toggle"},
                      {"fields",
                       {{"isOn", true},
                        {"onValueChanged",
                         {Handler("Music"), {{"target", "Canvas/Speaker"}, {"component", "GameObject"}, {"method", "SetActive"}}}}}}}}}};
    // Set 300 below the default position that the slider and toggle keep, because this field is
    // clicked by its place on the screen and they must not lie in the way.
    json field = {{"name", "Name"},
                  {"components",
                   {RectComponent({{"anchoredPosition", {0, -300}}}),
                    {{"type", "Image"}},
                    {{"type", "InputField"}, {"fields", {{"characterLimit", 8}, {"onEndEdit", {Handler("Entered")}}}}}}}};
    // A list with one component needs the extra pair of braces: nlohmann reads a lone key and
    // value pair in braces as an object, not as an array that holds one.
    json scene = {{"name", "Options"},
                  {"buildIndex", 0},
                  {"objects",
                   {{{"name", "Log"}, {"components", {{{"type", "WidgetSink"}}}}},
                    {{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}}}},
                     {"children", {slider, toggle, field, {{"name", "Speaker"}}}}}}}};
    WorldOptions options;
    // The scene is served from memory under a path, and its buildIndex of 0 is what
    // LoadSceneNow(0) asks for.
    options.content = Content::Builder().Scene("scenes/Options.json", scene).Build();
    World w(options);
    w.LoadSceneNow(0);
    // A reference, so the calls made further down show up in it without fetching the component
    // again.
    auto& calls = w.Find("Log")->GetComponent<WidgetSink>()->calls;

    auto* volume = w.Find("Canvas/Volume")->GetComponent<Slider>();
    // 6.6 rounds to 7 because of wholeNumbers, and the fill is then 7 / 10 of the 400 wide bar =
    // 280.
    volume->SetValue(6.6f);
    EXPECT_EQ(volume->value, 7);
    EXPECT_FLOAT_EQ(ComputeRect(w.Find("Canvas/Volume/Fill")).width, 280);

    auto* music = w.Find("Canvas/Music")->GetComponent<Toggle>();
    GameObject* speaker = w.Find("Canvas/Speaker");
    ASSERT_TRUE(ui::ClickPath(w, "Canvas/Music"));
    EXPECT_FALSE(music->isOn);
    EXPECT_FALSE(speaker->activeSelf());
    ASSERT_TRUE(ui::ClickPath(w, "Canvas/Music"));
    EXPECT_TRUE(speaker->activeSelf());

    auto* name = w.Find("Canvas/Name")->GetComponent<InputField>();
    // Typed text goes to the field that has the focus, so the click must come first. The limit of
    // 8 cuts the name to "Bartholo", and Enter ends the edit, which calls onEndEdit.
    ui::ClickAt(w, ComputeRect(name->gameObject()).center());
    ui::TypeText(w, "Bartholomew");
    ui::PressEditKey(w, ui::EditKey::Enter);
    EXPECT_EQ(calls, (std::vector<std::string>{"volume 7", "moved", "music off", "music on", "entered Bartholo"}));
}

// ---------------------------------------------------------------- toggle groups

// Three tabs in a row, each with a check mark; every change is written to a log.
class TabToggles {
protected:
    // The world must be declared before everything built in it. Tests may still change the group
    // or the tabs after the constructor, since the group makes its first choice only when the
    // world steps.
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    ToggleGroup* group = canvas->AddComponent<ToggleGroup>();
    std::vector<std::string> log;
    std::vector<Toggle*> tabs;

    TabToggles() {
        // Centres at -200, 0 and 200 with a width of 150 leave gaps of 50, so a tap on one tab
        // cannot land on its neighbour.
        float x = -200;
        for (const char* name : {"Inventory", "Spells", "Stats"}) {
            GameObject* g = AddPanel(w, name, canvas, {.position = {x, 0}, .size = {150, 100}});
            x += 200;
            GameObject* check = AddPanel(w, "Check", g, {.size = {20, 20}});
            // The check mark covers the centre of the tab, exactly where Tap presses. With rays
            // off, the press reaches the tab behind it.
            check->GetComponent<Image>()->raycastTarget = false;
            auto* t = g->AddComponent<Toggle>();
            t->graphic = check->GetComponent<Image>();
            t->group = group;
            // A std::string rather than the pointer, so that the listener can append to it with +;
            // it is captured by value because the loop variable is gone when the listener runs.
            std::string n = name;
            t->AddListener([this, n](bool on) { log.push_back(n + (on ? " on" : " off")); });
            tabs.push_back(t);
        }
    }
    // Goes through the screen position and the hit test, as a finger would, and not straight to
    // the toggle.
    void Tap(size_t tab) { ui::ClickAt(w, ComputeRect(tabs[tab]->gameObject()).center()); }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (Toggle* t : tabs) out.push_back(t->isOn);
        return out;
    }
};

// Taps are indexes into the tabs, 0 for Inventory to 2 for Stats. The log covers the whole test,
// so it includes the choice the group makes at its start.
struct GroupCase {
    const char* name;
    bool allowSwitchOff;
    std::vector<size_t> taps;
    std::vector<bool> states;
    std::vector<std::string> log;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class ToggleGroups : public TabToggles, public testing::TestWithParam<GroupCase> {};

TEST_P(ToggleGroups, KeepOneChoice) {
    const GroupCase& c = GetParam();
    // Must be set before the step below: at its start a group that may not be empty turns its
    // first toggle on, and one that may be empty leaves all off.
    group->allowSwitchOff = c.allowSwitchOff;
    w.Step();  // the group starts
    for (size_t tab : c.taps) Tap(tab);
    EXPECT_EQ(States(), c.states);
    EXPECT_EQ(log, c.log);
}

// When the choice moves, the old tab reports off before the new one reports on. Tapping the chosen
// tab is silent if the group may not be empty, and turns it off if it may. In the last two cases
// nothing is chosen at the start, so their logs begin with the first tap.
INSTANTIATE_TEST_SUITE_P(
    Taps, ToggleGroups,
    testing::Values(
        GroupCase{"TheFirstIsOnFromTheStart", false, {}, {true, false, false}, {"Inventory on"}},
        GroupCase{"TappingAnotherMovesTheChoice",
                  false,
                  {1, 2},
                  {false, false, true},
                  {"Inventory on", "Inventory off", "Spells on", "Spells off", "Stats on"}},
        GroupCase{"TappingTheChosenOneKeepsIt", false, {0, 0}, {true, false, false}, {"Inventory on"}},
        GroupCase{"SwitchingOffAllowed", true, {1, 1}, {false, false, false}, {"Spells on", "Spells off"}},
        GroupCase{"StillOneAtATimeWhenSwitchingOffIsAllowed",
                  true,
                  {2, 0},
                  {true, false, false},
                  {"Stats on", "Stats off", "Inventory on"}}),
    [](const testing::TestParamInfo<GroupCase>& i) { return i.param.name; });

class ToggleDetails : public TabToggles, public testing::Test {};

TEST_F(ToggleDetails, TheCheckMarkShowsWhileOn) {
    w.Step();
    Tap(1);
    w.Step();
    for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i]->graphic->enabled(), i == 1) << tabs[i]->gameObject()->name;
    // A state written directly shows by the end of the frame.
    tabs[1]->isOn = false;
    w.Step();
    EXPECT_FALSE(tabs[1]->graphic->enabled());
}

TEST_F(ToggleDetails, SeveralOnAtTheStartLeaveOnlyTheFirst) {
    // Direct writes do not go through the group, so all three really are on until the step, when
    // the group settles on the first in order.
    for (Toggle* t : tabs) t->isOn = true;
    w.Step();
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

TEST_F(ToggleDetails, AnInactiveToggleIsNoMember) {
    // With Inventory inactive before the start, the choice falls to the next active tab, and the
    // group counts two members.
    tabs[0]->gameObject()->SetActive(false);
    w.Step();
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->Toggles().size(), 2u);
}

TEST_F(ToggleDetails, WithoutNotifyTheOthersStillGoOffQuietly) {
    w.Step();
    log.clear();
    // Quiet covers the whole change: Inventory is switched off by the group as well, and that is
    // not logged either.
    tabs[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(log.empty());
    // This empties the group although it is one that keeps a choice when tapped. It does notify,
    // but only for Stats, the one toggle that was on.
    group->SetAllTogglesOff();
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log, std::vector<std::string>{"Stats off"});
}

TEST_F(ToggleDetails, AToggleWithoutAGroupFlipsBothWays) {
    // Leaves the group before the first step, so the group neither chooses this tab nor holds it
    // on. The log is cleared afterwards because Inventory is still chosen at the start.
    tabs[1]->group = {};
    tabs[1]->isOn = false;
    w.Step();
    log.clear();
    Tap(1);
    Tap(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Spells on", "Spells off"}));
}

TEST_F(ToggleDetails, AnUnusableToggleStaysAsItIs) {
    w.Step();
    log.clear();
    // Tries two separate blocks, first the toggle's own flag, then a canvas group on the same
    // object with the flag restored. A tap on the screen, a click by path and a direct Press must
    // all be refused.
    tabs[1]->interactable = false;
    Tap(1);
    EXPECT_FALSE(ui::ClickPath(w, "Canvas/Spells"));
    tabs[1]->interactable = true;
    tabs[1]->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap(1);
    EXPECT_FALSE(tabs[1]->Press());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

// ---------------------------------------------------------------- scroll views

// A 400 x 300 view (x 100..500, y 100..400) over a list hanging from its top-left corner.
class ScrollFixture {
protected:
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    GameObject* view = AddPanel(w, "Scroll", canvas, At(100, 100, 400, 300));
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    GameObject* viewport = AddRect(w, "Viewport", view, Filling());
    // Anchor and pivot are both the top-left corner, so position (0, 0) shows the top of the list,
    // a positive y moves it up to show later rows, and a negative x shows what lies to the right.
    GameObject* content =
        AddRect(w, "Content", viewport, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {400, 1000}});
    RectTransform* contentRect = content->GetComponent<RectTransform>();
    ui::PointerSystem pointer{w};

    ScrollFixture() {
        viewport->AddComponent<RectMask2D>();
        scroll->content = contentRect;
        scroll->viewport = viewport->GetComponent<RectTransform>();
    }
    // Takes two moves, half the way and then all of it. The content must follow the total
    // distance, so nothing may be lost to the start of the drag or counted twice.
    void Drag(Vector2 from, Vector2 by) {
        pointer.PointerDown(from);
        pointer.PointerMove(from + by * 0.5f);
        pointer.PointerMove(from + by);
        pointer.PointerUp(from + by);
    }
};

struct ScrollCase {
    const char* name;
    Vector2 contentSize;
    bool horizontal;
    MovementType movement;
    Vector2 drag;
    Vector2 anchoredPosition;  // of the content afterwards
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollDrag : public ScrollFixture, public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollDrag, MovesTheContentWithinItsBounds) {
    const ScrollCase& c = GetParam();
    contentRect->sizeDelta = c.contentSize;
    scroll->horizontal = c.horizontal;
    scroll->movementType = c.movement;
    // Presses the middle of the view: 100 + 200 and 100 + 150.
    Drag({300, 250}, c.drag);
    EXPECT_FLOAT_EQ(contentRect->anchoredPosition.x, c.anchoredPosition.x);
    EXPECT_FLOAT_EQ(contentRect->anchoredPosition.y, c.anchoredPosition.y);
    EXPECT_FALSE(scroll->isDragging());
}

// The room to scroll is the content size less the view size: 1000 - 300 = 700 up and 800 - 400 =
// 400 to the left, hence the -400. Content of 200 in a view of 300 has no room at all and stays at
// 0. Unrestricted skips these limits, while Elastic ends at the same edge as Clamped.
INSTANTIATE_TEST_SUITE_P(
    Drags, ScrollDrag,
    testing::Values(ScrollCase{"UpWithinTheList", {400, 1000}, false, MovementType::Clamped, {0, 200}, {0, 200}},
                    ScrollCase{"PastTheBottom", {400, 1000}, false, MovementType::Clamped, {0, 2000}, {0, 700}},
                    ScrollCase{"PastTheTop", {400, 1000}, false, MovementType::Clamped, {0, -300}, {0, 0}},
                    ScrollCase{"SidewaysIgnoredWhenOnlyVertical", {800, 1000}, false, MovementType::Clamped, {-150, 100}, {0, 100}},
                    ScrollCase{"EachAxisClamped", {800, 1000}, true, MovementType::Clamped, {-1000, 100}, {-400, 100}},
                    ScrollCase{"UnrestrictedGoesAnywhere", {400, 1000}, false, MovementType::Unrestricted, {0, 2000}, {0, 2000}},
                    ScrollCase{"ElasticStopsAtTheEdgeToo", {400, 1000}, false, MovementType::Elastic, {0, 2000}, {0, 700}},
                    ScrollCase{"ShortContentStaysAtTheTop", {400, 200}, true, MovementType::Clamped, {30, 150}, {0, 0}}),
    [](const testing::TestParamInfo<ScrollCase>& i) { return i.param.name; });

class ScrollDetails : public ScrollFixture, public testing::Test {};

TEST_F(ScrollDetails, NormalizedPositionsRunFromTheBottomLeft) {
    std::vector<Vector2> heard;
    scroll->AddListener([&](Vector2 p) { heard.push_back(p); });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the top shows";
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0) << "nothing to scroll sideways";
    // The position is (1 - normalized) * 700, so 0 is the bottom at 700 and 0.5 is 350.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(contentRect->anchoredPosition.y, 700);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(contentRect->anchoredPosition.y, 350);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    scroll->SetVerticalNormalizedPosition(0.5f);  // no move, no call
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[0].y, 0);
    EXPECT_FLOAT_EQ(heard[1].y, 0.5f);
    // Far more than the 350 left above, so it also checks that ScrollBy stops at the top.
    scroll->ScrollBy({0, -1000});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollDetails, ShrinkingContentIsPulledBackAtTheEndOfTheFrame) {
    // The bottom is at 700. Once the content is 500 high only 500 - 300 = 200 is in range, and the
    // step brings the position back to that.
    scroll->SetVerticalNormalizedPosition(0);
    contentRect->sizeDelta = {400, 500};
    w.Step();
    EXPECT_FLOAT_EQ(contentRect->anchoredPosition.y, 200);
}

TEST_F(ScrollDetails, DraggingFromAnItemScrollsInsteadOfClickingIt) {
    std::vector<std::string> log;
    GameObject* item = AddPanel(w, "Item", content, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0, 1}, .size = {0, 100}});
    // The item answers presses and clicks but no drag events, which leaves the drag to the scroll
    // view above it.
    Record(item, log, ui::kPointerDown | ui::kPointerUp | ui::kPointerClick);
    Drag({300, 350}, {0, 50});
    EXPECT_FLOAT_EQ(contentRect->anchoredPosition.y, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"Item down", "Item up"})) << "the press ends when the drag begins";
    log.clear();
    // After the drag the item covers y 350 to 450, of which the view shows up to 400, so this
    // point is still on it. A press without a move clicks as usual.
    ui::ClickAt(w, {300, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"Item down", "Item up", "Item click"}));
}

TEST_F(ScrollDetails, WhatIsScrolledOutOfTheViewCannotBeHit) {
    // An item 500 below the top of the list: under the view until the list moves up.
    GameObject* item = AddPanel(w, "Far", content, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0, 1}, .position = {0, -500}, .size = {0, 100}});
    // The item's top is 500 below the view's top edge at 400 and it is 100 high, so its centre is
    // at 400 - 550 = -150, well under the view.
    Vector2 spot{300, 400 - 550};
    EXPECT_EQ(ui::HitTest(w, spot), nullptr);
    scroll->ScrollBy({0, 400});
    Vector2 now = ComputeRect(item).center();
    EXPECT_FLOAT_EQ(now.y, 400 - 550 + 400);
    EXPECT_EQ(ui::HitTest(w, now), item);
    // With the mask off, the same spot hits the item outside the view, which shows that the mask
    // caused the miss above and not the item's place.
    viewport->GetComponent<RectMask2D>()->SetEnabled(false);
    scroll->ScrollBy({0, -400});
    EXPECT_EQ(ui::HitTest(w, spot), item) << "without the mask it is hit where it lies";
}

// ---------------------------------------------------------------- canvas groups

struct GroupSettings {
    // The defaults are those of a group that changes nothing, so a case names only what it tests.
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool enabled = true;
};

struct CanvasGroupCase {
    const char* name;
    GroupSettings panel;                 // on the panel in front
    // Empty means that the button gets no group component at all, which is not the same as a group
    // with default settings.
    std::optional<GroupSettings> button; // on the button on that panel
    const char* hit;                     // what a tap hits
    std::vector<std::string> clicks;
    float alpha;                         // the button's drawn alpha
};

void PrintTo(const CanvasGroupCase& c, std::ostream* os) { *os << c.name; }

class CanvasGroups : public testing::TestWithParam<CanvasGroupCase> {};

CanvasGroup* Apply(GameObject* g, const GroupSettings& s) {
    auto* group = g->AddComponent<CanvasGroup>();
    group->alpha = s.alpha;
    group->interactable = s.interactable;
    group->blocksRaycasts = s.blocksRaycasts;
    group->ignoreParentGroups = s.ignoreParentGroups;
    group->SetEnabled(s.enabled);
    return group;
}

TEST_P(CanvasGroups, GovernTheSubtreeBelowThem) {
    const CanvasGroupCase& c = GetParam();
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    std::vector<std::string> clicks;
    // Back and Panel have the same size and place. Panel is added later and so lies in front; Back
    // is hit only when the panel lets rays through.
    GameObject* back = AddPanel(w, "Back", canvas, {.size = {400, 400}});
    back->AddComponent<Button>()->AddListener([&] { clicks.push_back("Back"); });
    GameObject* panel = AddPanel(w, "Panel", canvas, {.size = {400, 400}});
    GameObject* front = AddPanel(w, "Front", panel, Filling());
    auto* button = front->AddComponent<Button>();
    button->AddListener([&] { clicks.push_back("Front"); });
    Apply(panel, c.panel);
    if (c.button) Apply(front, *c.button);

    // Returns the object that was hit even if it refuses the click, so a blocked button still
    // shows up as the hit with no click recorded.
    GameObject* hit = ui::ClickAt(w, FromCentre(0, 0));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, c.hit);
    EXPECT_EQ(clicks, c.clicks);
    bool frontUsable = std::find(c.clicks.begin(), c.clicks.end(), "Front") != c.clicks.end();
    // Clicks a second time and may add to the list, so it has to stay below the check of the
    // clicks. It must also fail when the panel lets rays through, although the button itself is
    // interactable then.
    EXPECT_EQ(ui::ClickPath(w, "Canvas/Panel/Front"), frontUsable);
    // The panel's flag counts unless its group is disabled or the button's group ignores its
    // parents. The button's own interactable flag is not part of this, so a case that turns it off
    // needs a longer condition.
    EXPECT_EQ(button->IsInteractable(), c.panel.interactable || !c.panel.enabled || (c.button && c.button->ignoreParentGroups));
    // Alphas multiply up the parents: 0.5 * 0.5 = 0.25. A group that ignores its parents stops
    // there and gives its own 0.8, and a disabled one counts as 1.
    EXPECT_FLOAT_EQ(ui::GroupAlpha(front), c.alpha);
}

// The first braces fill in the panel's settings, so {} there is a group with defaults; in the
// second place {} is an empty optional, which is why the button's settings name their type.
INSTANTIATE_TEST_SUITE_P(
    Settings, CanvasGroups,
    testing::Values(CanvasGroupCase{"Defaults", {}, {}, "Front", {"Front"}, 1},
                    CanvasGroupCase{"NotInteractableSwallowsTheTap", {.interactable = false}, {}, "Front", {}, 1},
                    CanvasGroupCase{"LettingRaysThroughReachesWhatIsBehind", {.blocksRaycasts = false}, {}, "Back", {"Back"}, 1},
                    CanvasGroupCase{"FadedStillTakesTaps", {.alpha = 0.5f}, {}, "Front", {"Front"}, 0.5f},
                    CanvasGroupCase{"AlphasMultiply", {.alpha = 0.5f}, GroupSettings{.alpha = 0.5f}, "Front", {"Front"}, 0.25f},
                    CanvasGroupCase{"AGroupThatIgnoresItsParents",
                                    {.alpha = 0.5f, .interactable = false},
                                    GroupSettings{.alpha = 0.8f, .ignoreParentGroups = true},
                                    "Front",
                                    {"Front"},
                                    0.8f},
                    CanvasGroupCase{"ADisabledGroupCountsForNothing",
                                    {.alpha = 0.1f, .interactable = false, .blocksRaycasts = false, .enabled = false},
                                    {},
                                    "Front",
                                    {"Front"},
                                    1}),
    [](const testing::TestParamInfo<CanvasGroupCase>& i) { return i.param.name; });

// ---------------------------------------------------------------- text entry

class TextEntry : public testing::Test {
protected:
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    // MakeField runs while the fixture is still being built and uses the world and canvas declared
    // above. The log comes after the fields, so no edit may end before construction is done.
    InputField* name = MakeField("Name", {0, 100});
    InputField* email = MakeField("Email", {0, -100});
    std::vector<std::string> log;

    InputField* MakeField(const std::string& n, Vector2 at) {
        GameObject* g = AddPanel(w, n, canvas, {.position = at, .size = {400, 80}});
        auto* f = g->AddComponent<InputField>();
        f->textComponent = AddRect(w, "Text", g, Filling())->AddComponent<Text>();
        f->placeholder = AddRect(w, "Placeholder", g, Filling())->AddComponent<Text>();
        // The name is captured by value: it comes in as a reference to a temporary string that is
        // gone when the edit ends.
        f->AddEndEditListener([this, n](const std::string& s) { log.push_back(n + " ended: " + s); });
        return f;
    }
    void TapOn(InputField* f) { ui::ClickAt(w, ComputeRect(f->gameObject()).center()); }
};

TEST_F(TextEntry, AClickFocusesAndTypedTextGoesIn) {
    // Nothing has the focus yet, so the text is refused and must not turn up in the field later.
    EXPECT_FALSE(ui::TypeText(w, "lost"));
    TapOn(name);
    EXPECT_TRUE(name->isFocused());
    EXPECT_EQ(ui::FocusedInputField(w), name);
    EXPECT_TRUE(ui::TypeText(w, "An"));
    EXPECT_TRUE(ui::TypeText(w, "n"));
    EXPECT_EQ(name->text, "Ann");
    EXPECT_EQ(name->textComponent->text, "Ann");
    EXPECT_FALSE(name->placeholder->enabled());
    EXPECT_EQ(email->text, "");
}

struct TypingCase {
    const char* name;
    InputField::ContentType type;
    // 0 means no limit.
    int characterLimit;
    std::vector<std::string> typed;  // "\b" is a backspace
    std::string text;
    std::string shown;
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

// TextEntry already is a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Typing : public TextEntry, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, EditsTheText) {
    const TypingCase& c = GetParam();
    name->contentType = c.type;
    name->characterLimit = c.characterLimit;
    TapOn(name);
    for (const std::string& s : c.typed) {
        // A backspace must be taken even when the text is already empty, as the last one in the
        // first case finds it.
        if (s == "\b")
            EXPECT_TRUE(ui::PressEditKey(w, ui::EditKey::Backspace));
        else
            ui::TypeText(w, s);
    }
    EXPECT_EQ(name->text, c.text);
    EXPECT_EQ(name->displayText(), c.shown);
    EXPECT_EQ(name->textComponent->text, c.shown);
}

constexpr auto kStandard = InputField::ContentType::Standard;

// Limits, backspaces and stars count characters, not bytes: the accented letters take two bytes
// each, so "h\xC3\xA9ll" is four characters in five bytes. The password literal is split because a
// hex escape would otherwise swallow the digits 55. In the address the space, the second @ and the
// second dot of a pair are dropped one by one, and the rest is kept.
INSTANTIATE_TEST_SUITE_P(
    Keys, Typing,
    testing::Values(
        TypingCase{"BackspaceTakesWholeCharacters", kStandard, 0, {"n\xC3\xA9", "\b", "o", "\b", "\b", "\b"}, "", ""},
        TypingCase{"TheLimitCountsCharacters", kStandard, 4, {"h\xC3\xA9llo", "x"}, "h\xC3\xA9ll", "h\xC3\xA9ll"},
        TypingCase{"RoomAgainAfterABackspace", kStandard, 3, {"abcd", "\b", "Z"}, "abZ", "abZ"},
        TypingCase{"ControlCharactersAreDropped", kStandard, 0, {"a\nb\tc\x7F"}, "abc", "abc"},
        TypingCase{"PasswordsShowAStarPerCharacter", InputField::ContentType::Password, 0, {"p\xC3\xA4", "55"}, "p\xC3\xA4" "55", "****"},
        TypingCase{"AnAddressTakesOneAtAndNoDoubleDots",
                   InputField::ContentType::EmailAddress,
                   0,
                   {"a b@c@d..e", "+x_"},
                   "ab@cd.e+x_",
                   "ab@cd.e+x_"}),
    [](const testing::TestParamInfo<TypingCase>& i) { return i.param.name; });

TEST_F(TextEntry, TheEditEndsOnEnterAndOnAPressElsewhere) {
    std::vector<std::string> values;
    // Heard once for each TypeText call that changes the text, not once for each letter: "Jo" is
    // one call.
    name->AddValueChangedListener([&](const std::string& s) { values.push_back(s); });
    TapOn(name);
    ui::TypeText(w, "Jo");
    ui::PressEditKey(w, ui::EditKey::Enter);
    EXPECT_FALSE(name->isFocused());
    EXPECT_FALSE(ui::TypeText(w, "!"));

    TapOn(name);
    // If this press ended the edit, the log would hold "Name ended: Jo" twice.
    TapOn(name);  // a press on the field itself keeps the edit going
    ui::TypeText(w, "e");
    ui::ClickAt(w, {50, 50});  // nothing there
    EXPECT_FALSE(name->isFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"Name ended: Jo", "Name ended: Joe"}));
    EXPECT_EQ(values, (std::vector<std::string>{"Jo", "Joe"})) << "one call for each text typed";
}

TEST_F(TextEntry, EscapePutsTheTextBack) {
    name->SetText("Old");
    TapOn(name);
    ui::TypeText(w, "er");
    EXPECT_EQ(name->text, "Older");
    // Goes back to the text as it was when the field got the focus. The end listener is still
    // called, with the restored text.
    ui::PressEditKey(w, ui::EditKey::Escape);
    EXPECT_EQ(name->text, "Old");
    EXPECT_EQ(log, std::vector<std::string>{"Name ended: Old"});
}

TEST_F(TextEntry, OneFieldHasTheFocusAtATime) {
    TapOn(name);
    TapOn(email);
    EXPECT_FALSE(name->isFocused());
    EXPECT_EQ(ui::FocusedInputField(w), email);
    // It has the focus already, so this must not end and restart its edit; the log holds only one
    // end for it, from the next line.
    email->ActivateInputField();
    name->ActivateInputField();
    EXPECT_EQ(ui::FocusedInputField(w), name);
    EXPECT_EQ(log, (std::vector<std::string>{"Name ended: ", "Email ended: "}));
}

TEST_F(TextEntry, AnUnusableOrHiddenFieldTakesNoInput) {
    name->interactable = false;
    TapOn(name);
    EXPECT_FALSE(name->isFocused());
    name->interactable = true;
    TapOn(name);
    ui::TypeText(w, "x");
    // Hiding the object ends the edit at once, without a step, and the listener gets what was
    // typed so far. After that neither text nor keys find a field.
    name->gameObject()->SetActive(false);
    EXPECT_FALSE(name->isFocused());
    EXPECT_EQ(log, std::vector<std::string>{"Name ended: x"});
    EXPECT_FALSE(ui::TypeText(w, "y"));
    EXPECT_FALSE(ui::PressEditKey(w, ui::EditKey::Backspace));
}

TEST_F(TextEntry, SetTextKeepsToTheLimitAndShowsThePlaceholderWhenEmpty) {
    name->characterLimit = 3;
    name->SetText("abcdef");
    EXPECT_EQ(name->text, "abc");
    EXPECT_FALSE(name->placeholder->enabled());
    // Quiet means that no listener is called; the placeholder still has to follow the text.
    name->SetTextWithoutNotify("");
    EXPECT_TRUE(name->placeholder->enabled());
}

}  // namespace

// Where layout groups and size fitters put things, and how nested and world canvases lay out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/WorldCanvas.hpp"
#include "tests/ui/UiFixture.hpp"

using nlohmann::json;
using namespace uitest;

namespace {

// ---------------------------------------------------------------- groups, one table

struct ChildSpec {
    // An empty {} in the table is a child of 100 x 100 with no LayoutElement, so a group that
    // controls its size finds nothing preferred.
    Vector2 size{100, 100};
    // A LayoutElement is added when any of these is set (not negative).
    float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
};

// One row of the table: addGroup sets up the panel, and expected[i] is the screen rect of
// children[i]. The name becomes part of the test's name, so it can hold letters and digits but no
// spaces.
struct GroupCase {
    const char* name;
    void (*addGroup)(GameObject* panel);
    std::vector<ChildSpec> children;
    std::vector<Rect> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class LayoutGroups : public testing::TestWithParam<GroupCase> {};

// The panel of every case covers x 100..500 and y 100..400 of the screen.
TEST_P(LayoutGroups, PlaceTheirChildren) {
    const GroupCase& c = GetParam();
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    GameObject* panel = AddRect(w, "Panel", canvas, At(100, 100, 400, 300));
    c.addGroup(panel);
    std::vector<GameObject*> children;
    for (size_t i = 0; i < c.children.size(); ++i) {
        const ChildSpec& s = c.children[i];
        // Anchors and positions of their own, which the group overrides.
        GameObject* child = AddRect(w, "Child" + std::to_string(i), panel, {.position = {-333, 77}, .size = s.size});
        // Fields left at -1 are copied too and count as not set, so a child with a preferred width
        // alone has no minimum of its own.
        if (s.minWidth >= 0 || s.preferredWidth >= 0 || s.flexibleWidth >= 0) {
            auto* e = child->AddComponent<LayoutElement>();
            e->minWidth = s.minWidth;
            e->preferredWidth = s.preferredWidth;
            e->flexibleWidth = s.flexibleWidth;
        }
        children.push_back(child);
    }
    // Stops here on a table row with unequal lists, before expected[i] could be read past its end.
    ASSERT_EQ(children.size(), c.expected.size());
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(children[i]->name);
        // No frame is stepped in this test: the rect is worked out when it is asked for, from the
        // group and the children as they are now.
        ExpectRect(ComputeRect(children[i]), c.expected[i]);
    }
}

template <class G>
G* Group(GameObject* panel) {
    return panel->AddComponent<G>();
}

INSTANTIATE_TEST_SUITE_P(
    Placement, LayoutGroups,
    testing::Values(
        GroupCase{"RowSharesTheWidthAndFillsTheHeight",
                  [](GameObject* p) {
                      // Inside the padding there are 380 points; less two gaps of 10 that leaves
                      // 360, so 120 for each child. The starts are 110, 110 + 120 + 10 = 240 and
                      // 370, and the height is 300 - 20 = 280.
                      auto* g = Group<HorizontalLayoutGroup>(p);
                      g->paddingLeft = g->paddingRight = g->paddingTop = g->paddingBottom = 10;
                      g->spacing = 10;
                  },
                  {{}, {}, {}},
                  {{110, 110, 120, 280}, {240, 110, 120, 280}, {370, 110, 120, 280}}},
        GroupCase{"RowOfOwnSizesCentred",
                  [](GameObject* p) {
                      // The block is 50 + 60 + 70 + 2 * 10 = 200 wide, which leaves 100 on either
                      // side, so it starts at x 200. Each child is centred on y 250 by its own
                      // height: 40 high starts at 230, 20 high at 240.
                      auto* g = Group<HorizontalLayoutGroup>(p);
                      g->childControlWidth = g->childControlHeight = false;
                      g->childForceExpandWidth = g->childForceExpandHeight = false;
                      g->spacing = 10;
                      g->childAlignment = TextAnchor::MiddleCenter;
                  },
                  {{.size = {50, 40}}, {.size = {60, 20}}, {.size = {70, 60}}},
                  {{200, 230, 50, 40}, {260, 240, 60, 20}, {330, 220, 70, 60}}},
        GroupCase{"RowGivesTheRoomLeftToTheFlexibleChild",
                  [](GameObject* p) {
                      // 380 points are free after the padding and the children prefer 230. The 150
                      // left over go to the one flexible child: 50 + 150 = 200. The widths of 1
                      // are ignored because the group controls widths; the heights are kept, at
                      // the top: 400 - 30 = 370.
                      auto* g = Group<HorizontalLayoutGroup>(p);
                      g->paddingLeft = 20;
                      g->childControlHeight = false;
                      g->childForceExpandWidth = g->childForceExpandHeight = false;
                  },
                  {{.size = {1, 30}, .preferredWidth = 100},
                   {.size = {1, 30}, .preferredWidth = 50, .flexibleWidth = 1},
                   {.size = {1, 30}, .preferredWidth = 80}},
                  {{120, 370, 100, 30}, {220, 370, 200, 30}, {420, 370, 80, 30}}},
        GroupCase{"RowSqueezedBetweenMinimumAndPreferred",
                  [](GameObject* p) {
                      // The children prefer 600 together and need at least 200, while the panel
                      // has 400. That is halfway, so each gets halfway between its minimum and
                      // preferred width: 100 + 0.5 * 200 = 200.
                      auto* g = Group<HorizontalLayoutGroup>(p);
                      g->childControlHeight = false;
                      g->childForceExpandWidth = false;
                  },
                  {{.size = {1, 50}, .minWidth = 100, .preferredWidth = 300},
                   {.size = {1, 50}, .minWidth = 100, .preferredWidth = 300}},
                  {{100, 350, 200, 50}, {300, 350, 200, 50}}},
        GroupCase{"RowOverflowsAtTheMinimum",
                  [](GameObject* p) {
                      // The minimums and the gap need 520 of the 400 points. No child goes below
                      // its minimum, so the second starts at 100 + 250 + 20 = 370 and ends at 620,
                      // past the panel's edge at 500.
                      auto* g = Group<HorizontalLayoutGroup>(p);
                      g->childControlHeight = false;
                      g->spacing = 20;
                  },
                  {{.size = {1, 50}, .minWidth = 250}, {.size = {1, 50}, .minWidth = 250}},
                  {{100, 350, 250, 50}, {370, 350, 250, 50}}},
        GroupCase{"ColumnFromTheTopAcrossTheWidth",
                  [](GameObject* p) {
                      // Left and right padding leave 400 - 40 = 360 points of width. The column
                      // starts at 400 - 20 = 380 and goes down: the first child's bottom is at
                      // 330, the second's at 330 - 10 - 70 = 250.
                      auto* g = Group<VerticalLayoutGroup>(p);
                      g->paddingTop = 20;
                      g->paddingLeft = 10;
                      g->paddingRight = 30;
                      g->spacing = 10;
                      g->childControlHeight = false;
                      g->childForceExpandHeight = false;
                  },
                  {{.size = {40, 50}}, {.size = {40, 70}}},
                  {{110, 330, 360, 50}, {110, 250, 360, 70}}},
        GroupCase{"ColumnOfOwnSizesAtTheLowerRight",
                  [](GameObject* p) {
                      // The alignment moves the block as a whole, so the first child stays above
                      // the second: the last one rests on y 100 and the first on 150. Both end at
                      // the right edge: 500 - 100 = 400 and 500 - 150 = 350.
                      auto* g = Group<VerticalLayoutGroup>(p);
                      g->childControlWidth = g->childControlHeight = false;
                      g->childForceExpandWidth = g->childForceExpandHeight = false;
                      g->childAlignment = TextAnchor::LowerRight;
                  },
                  {{.size = {100, 50}}, {.size = {150, 50}}},
                  {{400, 150, 100, 50}, {350, 100, 150, 50}}},
        GroupCase{"ColumnControllingSizesWithNothingPreferredOrFlexible",
                  [](GameObject* p) {
                      // The control of heights keeps its default, on, so the children's own height
                      // of 10 has no say. Widths are not controlled and stay at 50.
                      auto* g = Group<VerticalLayoutGroup>(p);
                      g->childForceExpandHeight = false;
                      g->childForceExpandWidth = false;
                      g->childControlWidth = false;
                  },
                  {{.size = {50, 10}}, {.size = {50, 10}}},
                  // What a child prefers is what it gets: no height, at the top.
                  {{100, 400, 50, 0}, {100, 400, 50, 0}}},
        GroupCase{"GridOfThreeColumns",
                  [](GameObject* p) {
                      // Cells advance by size plus spacing: x 105, 215, 325. The first row's
                      // bottom is at 400 - 5 - 50 = 345 and the second's at 345 - 5 - 50 = 290.
                      auto* g = Group<GridLayoutGroup>(p);
                      g->cellSize = {100, 50};
                      g->spacing = {10, 5};
                      g->paddingLeft = g->paddingTop = 5;
                      g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
                      g->constraintCount = 3;
                  },
                  {{}, {}, {}, {}, {}},
                  {{105, 345, 100, 50},
                   {215, 345, 100, 50},
                   {325, 345, 100, 50},
                   {105, 290, 100, 50},
                   {215, 290, 100, 50}}},
        GroupCase{"FlexibleGridFitsFourColumnsAndCentresTheBlock",
                  [](GameObject* p) {
                      // 400 / 100 gives four columns, so five children make two rows. The block is
                      // 200 high in a panel of 300, which leaves 50 above and below it. The block
                      // is centred, not its last row: the fifth child stands in the first column.
                      auto* g = Group<GridLayoutGroup>(p);
                      g->cellSize = {100, 100};
                      g->childAlignment = TextAnchor::MiddleCenter;
                  },
                  {{}, {}, {}, {}, {}},
                  {{100, 250, 100, 100},
                   {200, 250, 100, 100},
                   {300, 250, 100, 100},
                   {400, 250, 100, 100},
                   {100, 150, 100, 100}}},
        GroupCase{"GridFromTheLowerRightColumnByColumn",
                  [](GameObject* p) {
                      // Three children in two rows make two columns, a block of 100 x 100 at the
                      // panel's upper left. Filling starts in the block's lower right corner at
                      // (150, 300), goes up to (150, 350), then on to the column to the left at
                      // (100, 300).
                      auto* g = Group<GridLayoutGroup>(p);
                      g->cellSize = {50, 50};
                      g->startCorner = GridLayoutGroup::Corner::LowerRight;
                      g->startAxis = GridLayoutGroup::Axis::Vertical;
                      g->constraint = GridLayoutGroup::Constraint::FixedRowCount;
                      g->constraintCount = 2;
                  },
                  {{}, {}, {}},
                  {{150, 300, 50, 50}, {150, 350, 50, 50}, {100, 300, 50, 50}}}),
    [](const testing::TestParamInfo<GroupCase>& i) { return i.param.name; });

// ---------------------------------------------------------------- who is a layout child

class LayoutChildren : public testing::Test {
protected:
    // The members are initialised in the order written here, and each one uses those above it, so
    // the world has to stay first. The order of a, b and c is also their order in the row.
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    GameObject* panel = AddRect(w, "Panel", canvas, At(100, 100, 400, 300));
    HorizontalLayoutGroup* row = panel->AddComponent<HorizontalLayoutGroup>();
    GameObject* a = AddRect(w, "A", panel);
    // A rect unlike a laid-out one, so the tests can tell when the group has let go of this child.
    GameObject* b = AddRect(w, "B", panel, At(7, 8, 30, 40));
    GameObject* c = AddRect(w, "C", panel);
};

TEST_F(LayoutChildren, AnInactiveChildTakesNoPlaceAndComesBackInItsTurn) {
    ExpectRect(ComputeRect(c), {100 + 800.0f / 3, 100, 400.0f / 3, 300});
    // With b out of the row the other two share its 400 points: 200 each, and c moves up to x 300.
    b->SetActive(false);
    ExpectRect(ComputeRect(a), {100, 100, 200, 300});
    ExpectRect(ComputeRect(c), {300, 100, 200, 300});
    b->SetActive(true);
    ExpectRect(ComputeRect(b), {100 + 400.0f / 3, 100, 400.0f / 3, 300});
}

TEST_F(LayoutChildren, AChildThatIgnoresLayoutKeepsItsOwnRect) {
    b->AddComponent<LayoutElement>()->ignoreLayout = true;
    ExpectRect(ComputeRect(b), {107, 108, 30, 40});
    ExpectRect(ComputeRect(c), {300, 100, 200, 300});
}

TEST_F(LayoutChildren, ADisabledGroupLeavesTheChildrenToTheirAnchors) {
    row->SetEnabled(false);
    ExpectRect(ComputeRect(b), {107, 108, 30, 40});
    // Without the group a falls back to AddRect's defaults: 100 x 100, centred on the panel's
    // centre at (300, 250).
    ExpectRect(ComputeRect(a), {250, 200, 100, 100});
    row->SetEnabled(true);
    ExpectRect(ComputeRect(a), {100, 100, 400.0f / 3, 300});
}

TEST_F(LayoutChildren, GrandchildrenFollowTheirLaidOutParent) {
    GameObject* label =
        AddRect(w, "Label", c, {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .pivot = {0, 0}, .size = {-10, 0}});
    Rect cell = ComputeRect(c);
    // The label's anchors span the lower half of the cell, and its size is added to that span: -10
    // takes ten points off the width, 0 leaves the height at half.
    ExpectRect(ComputeRect(label), {cell.x, cell.y, cell.width - 10, cell.height / 2});
}

TEST_F(LayoutChildren, AGridReportsTheCellsInUse) {
    // The row is switched off so that the grid alone governs the panel's children.
    row->SetEnabled(false);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    int columns = 0, rows = 0;
    grid->CellCounts(columns, rows);
    EXPECT_EQ(columns, 3) << "four would fit; there are three children";
    EXPECT_EQ(rows, 1);
    // Six children now fill the four columns that fit, and the two left over open a second row.
    for (int i = 0; i < 3; ++i) AddRect(w, "More" + std::to_string(i), panel);
    grid->CellCounts(columns, rows);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 2);
}

// ---------------------------------------------------------------- size fitters

constexpr auto kPreferred = ContentSizeFitter::FitMode::PreferredSize;
constexpr auto kUnconstrained = ContentSizeFitter::FitMode::Unconstrained;

// The expected sizes follow a rough measure: half the font size for each character of the widest
// line, and 1.2 times the font size for each line. "Hello" at 20 is 5 * 10 = 50 wide and 24 high.
struct TextCase {
    const char* name;
    std::string text;
    int fontSize;
    ContentSizeFitter::FitMode horizontal;
    float ownWidth;  // the width when not fitted: the text wraps at it
    Vector2 expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextFitter : public testing::TestWithParam<TextCase> {};

TEST_P(TextFitter, SizesTheTextToItsRoughPreferredSize) {
    const TextCase& c = GetParam();
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    // Pivot at the top-left: the text grows right and down from the centre of the screen.
    GameObject* label = AddRect(w, "Label", canvas, {.pivot = {0, 1}, .size = {c.ownWidth, 10}});
    auto* text = label->AddComponent<Text>();
    text->text = c.text;
    text->fontSize = c.fontSize;
    auto* fitter = label->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = c.horizontal;
    fitter->verticalFit = kPreferred;
    // The top-left corner is pinned to the centre of the 1920 x 1080 screen, at (960, 540). Rects
    // are given by their bottom-left corner with y going up, so the height is taken off y.
    ExpectRect(ComputeRect(label), {960, 540 - c.expected.y, c.expected.x, c.expected.y});
}

// Where the numbers come from: "Hi you" is 6 characters once the tags are out, so 60. The trailing
// newline opens a third line, so 3 * 24 = 72. The accented text has 11 characters in 13 bytes, so
// 11 * 5 = 55. 25 letters at 10 points each wrap at 100 into 10, 10 and 5, three lines. An empty
// text still has one line: 30 * 1.2 = 36.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextFitter,
    testing::Values(TextCase{"OneLine", "Hello", 20, kPreferred, 0, {50, 24}},
                    TextCase{"TagsTakeNoRoom", "<color=#FF0000>Hi</color> <b>you</b>", 20, kPreferred, 0, {60, 24}},
                    TextCase{"WidestOfSeveralLines", "ab\nabcd\n", 20, kPreferred, 0, {40, 72}},
                    TextCase{"CharactersNotBytes", "h\xC3\xA9llo w\xC3\xB6rld", 10, kPreferred, 0, {55, 12}},
                    TextCase{"WrappedAtItsOwnWidth", std::string(25, 'x'), 20, kUnconstrained, 100, {100, 72}},
                    TextCase{"EmptyIsOneLineHigh", "", 30, kPreferred, 0, {0, 36}}),
    [](const testing::TestParamInfo<TextCase>& i) { return i.param.name; });

TEST(TextFitterDetails, TheLineSpacingScalesTheHeightAndAnUnfittedWidthStays) {
    World w;
    GameObject* label = AddRect(w, "Label", MakeCanvas(w, "Canvas"));
    auto* text = label->AddComponent<Text>();
    text->text = "a\nb";
    text->fontSize = 10;
    text->lineSpacing = 1.5f;
    label->AddComponent<ContentSizeFitter>()->verticalFit = kPreferred;
    EXPECT_FLOAT_EQ(ComputeRect(label).height, 2 * 10 * 1.2f * 1.5f);
    // The horizontal fit has not been set yet, so the width is still the rect's own 100.
    EXPECT_FLOAT_EQ(ComputeRect(label).width, 100);
    text->richText = false;
    text->text = "<b>";
    label->GetComponent<ContentSizeFitter>()->horizontalFit = kPreferred;
    // Three characters at half of font size 10 make 15; as rich text the tag would take no room.
    EXPECT_FLOAT_EQ(ComputeRect(label).width, 15) << "without rich text a tag is text";
}

// The list's top-left corner stays at (50, 1080 - 50 = 1030) whatever its height, so the tests
// write its bottom as 1030 less the height. Its own height of 10 shows only where the vertical fit
// is off.
class ListFitter : public testing::Test {
protected:
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    // A list hanging from the top-left corner of the screen, growing downwards.
    GameObject* list = AddRect(
        w, "List", canvas,
        {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .position = {50, -50}, .size = {300, 10}});
    VerticalLayoutGroup* column = list->AddComponent<VerticalLayoutGroup>();
    ContentSizeFitter* fitter = list->AddComponent<ContentSizeFitter>();

    // Items keep their own heights and take the list's full width. The fitter then asks the column
    // for its preferred height: padding, items and gaps.
    void SetUp() override {
        column->paddingTop = column->paddingBottom = 5;
        column->spacing = 10;
        column->childControlHeight = false;
        column->childForceExpandHeight = false;
        fitter->verticalFit = kPreferred;
    }
    // The width of 10 has no effect while the column controls widths: items come out 300 wide.
    GameObject* AddItem(const std::string& name, float height) { return AddRect(w, name, list, {.size = {10, height}}); }
};

TEST_F(ListFitter, TheListIsAsTallAsItsItemsAndGrowsWithThem) {
    AddItem("First", 40);
    AddItem("Second", 40);
    // 5 + 40 + 10 + 40 + 5 = 100. The third item adds its 60 and one more gap: 170.
    ExpectRect(ComputeRect(list), {50, 1030 - 100, 300, 100});
    GameObject* third = AddItem("Third", 60);
    ExpectRect(ComputeRect(list), {50, 1030 - 170, 300, 170});
    ExpectRect(ComputeRect(third), {50, 1030 - 5 - 40 - 10 - 40 - 10 - 60, 300, 60});
    third->SetActive(false);
    // A switched-off item takes its gap with it, so the height is back at 100 and not 110.
    EXPECT_FLOAT_EQ(ComputeRect(list).height, 100);
}

TEST_F(ListFitter, RectsAskedThroughOneMemoAreTheRectsAskedAlone) {
    // Deepest first, so the memo learns the parents on the way; then the parents themselves,
    // each axis asked once before and once after the other.
    std::vector<GameObject*> asked;
    for (int i = 0; i < 3; ++i) {
        GameObject* item = AddItem("Item" + std::to_string(i), 30.0f + 10.0f * static_cast<float>(i));
        // The label hangs on anchors below an item placed by the column, inside a list sized by
        // the fitter, so its rect depends on all of them.
        asked.push_back(AddRect(w, "Label", item, {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .size = {-4, 2}}));
    }
    for (GameObject* child : list->children()) asked.push_back(child);
    asked.push_back(list);
    asked.push_back(canvas);
    // One memo serves all the questions, and nothing in the world changes while it is in use, so
    // what it has learnt stays true.
    ui::LayoutMemo memo;
    for (GameObject* g : asked) {
        SCOPED_TRACE(g->Path());
        // Asked twice on purpose: the first answer may be worked out, the second can come from
        // what the memo keeps, and both must equal a rect computed without it.
        ExpectRect(ui::LayoutRect(g, memo), ComputeRect(g));
        ExpectRect(ui::LayoutRect(g, memo), ComputeRect(g));
    }
}

TEST_F(ListFitter, MinimumSizeFitsTheSmallestTheItemsCanBe) {
    // The minimum and preferred heights of a LayoutElement count only while the column controls
    // heights; with the fixture's setting the items would keep their own height of 0.
    column->childControlHeight = true;
    for (const char* name : {"A", "B"}) {
        auto* e = AddItem(name, 0)->AddComponent<LayoutElement>();
        e->minHeight = 20;
        e->preferredHeight = 50;
    }
    EXPECT_FLOAT_EQ(ComputeRect(list).height, 5 + 50 + 10 + 50 + 5);
    fitter->verticalFit = ContentSizeFitter::FitMode::MinSize;
    EXPECT_FLOAT_EQ(ComputeRect(list).height, 5 + 20 + 10 + 20 + 5);
    // The list is now 60 high, so the items have 60 - 2 * 5 - 10 = 40 between them, just the two
    // minimums, even though they prefer 50.
    EXPECT_FLOAT_EQ(ComputeRect(w.Find("Canvas/List/B")).height, 20);
}

TEST_F(ListFitter, ARowOfTextsIsAsWideAsTheTexts) {
    fitter->verticalFit = kUnconstrained;
    // The fixture's column has to be off, or two groups on one object would both place the same
    // children.
    column->SetEnabled(false);
    auto* row = list->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 4;
    row->childForceExpandWidth = false;
    fitter->horizontalFit = kPreferred;
    for (const char* word : {"Gold", "Rubies"}) {
        GameObject* g = AddRect(w, word, list);
        auto* t = g->AddComponent<Text>();
        t->text = word;
        t->fontSize = 20;
    }
    EXPECT_FLOAT_EQ(ComputeRect(list).width, 40 + 4 + 60);
    // "Gold" takes 40 points and the gap 4, so "Rubies" starts at 50 + 44 = 94. With the vertical
    // fit off the list keeps its height of 10, and the row stretches its children to that.
    ExpectRect(ComputeRect(w.Find("Canvas/List/Rubies")), {50 + 44, 1030 - 10, 60, 10});
}

TEST(GridFitter, AFittedGridIsAsBigAsItsCells) {
    World w;
    GameObject* bag = AddRect(w, "Bag", MakeCanvas(w, "Canvas"), At(0, 0, 10, 10));
    auto* grid = bag->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    auto* fitter = bag->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = kPreferred;
    for (int i = 0; i < 7; ++i) AddRect(w, "Slot" + std::to_string(i), bag);
    // Seven cells in three columns need three rows: 3 * 100 + 2 * 10 = 320 wide and 3 * 50 + 2 *
    // 10 = 170 high. The seventh, Slot6, opens the last row at the bottom left.
    ExpectRect(ComputeRect(bag), {0, 0, 320, 170});
    ExpectRect(ComputeRect(w.Find("Canvas/Bag/Slot6")), {0, 0, 100, 50});

    // A flexible grid prefers the square root of its cells in columns, and is as tall as its
    // width allows.
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    // The root of 7 rounds up to three columns, which is the size of the fixed grid again.
    ExpectRect(ComputeRect(bag), {0, 0, 320, 170});
    fitter->horizontalFit = kUnconstrained;
    // 215 holds two columns (210) but not three (320), so seven cells take four rows: 230 points.
    bag->GetComponent<RectTransform>()->sizeDelta = {215, 10};
    EXPECT_FLOAT_EQ(ComputeRect(bag).height, 4 * 50 + 3 * 10) << "two columns of seven";
}

// ---------------------------------------------------------------- canvases

TEST(CanvasRects, ANestedCanvasIsLaidOutByItsAnchors) {
    World w;
    GameObject* canvas = MakeCanvas(w, "Canvas");
    GameObject* panel = AddRect(w, "Panel", canvas, At(100, 100, 400, 300));
    GameObject* item = AddRect(w, "Item", panel, At(10, 20, 50, 60));
    item->AddComponent<Canvas>()->overrideSorting = true;
    GameObject* icon = AddRect(w, "Icon", item, Filling());
    // The canvas on the item does not start a new coordinate space here: its corner is the panel's
    // plus its own, 100 + 10 and 100 + 20, and the icon fills that rect.
    ExpectRect(ComputeRect(item), {110, 120, 50, 60});
    ExpectRect(ComputeRect(icon), {110, 120, 50, 60});
}

TEST(CanvasRects, AWorldCanvasIsCentredOnItsObjectWhereverItHangs) {
    World w;
    GameObject* hero = w.CreateObject("Hero");
    GameObject* frame = AddRect(w, "HealthFrame", hero, {.size = {160, 60}});
    frame->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    GameObject* bar = AddRect(w, "HealthBar", frame, {.position = {0, -14}, .size = {150, 8}});
    // The rect is in the canvas's own points around its centre, so neither the hero's place nor a
    // screen size enters: half of 160 x 60 gives (-80, -30). The bar's centre is 14 below that:
    // -14 - 4 = -18.
    ExpectRect(ComputeRect(frame), {-80, -30, 160, 60});
    ExpectRect(ComputeRect(bar), {-75, -18, 150, 8});
}

namespace {
// A camera looking at a hero with a world-space health frame (160 x 60, at a hundredth of a unit
// a point) hanging on it.
struct HeroFrame {
    Camera* cam;
    GameObject* hero;
    GameObject* frame;
};
// The camera stands at z -10 and looks towards positive z, so the hero at z 3 is 13 units in front
// of it. The scale makes the frame 1.6 x 0.6 units. The objects belong to the world, so the
// returned pointers last no longer than it does.
HeroFrame AddHeroFrame(World& w) {
    GameObject* camObject = w.CreateObject("Camera");
    camObject->transform.localPosition = {0, 2, -10};
    auto* cam = camObject->AddComponent<Camera>();
    GameObject* hero = w.CreateObject("Hero");
    hero->transform.localPosition = {1, 0, 3};
    GameObject* frame = AddRect(w, "HealthFrame", hero, {.size = {160, 60}});
    frame->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    frame->transform.localScale = {0.01f, 0.01f, 0.01f};
    return {cam, hero, frame};
}
}  // namespace

// A health frame of every kind of part the layout knows: a row group with a fitted label, an
// object without a rect, a nested canvas, an inactive branch and a disabled image. Laid out
// from the top down in one walk, each graphic lands where it does when asked for alone.
TEST(CanvasRects, OneWalkDownAWorldCanvasPlacesEachGraphicAsAskingForItAlone) {
    World w;
    auto [cam, hero, frame] = AddHeroFrame(w);
    // An image on the canvas object itself, so the walk has to include its starting object and not
    // just the children.
    frame->AddComponent<Image>();
    GameObject* row = AddRect(w, "Row", frame, {.position = {0, 10}, .size = {150, 20}});
    row->AddComponent<HorizontalLayoutGroup>()->spacing = 4;
    AddPanel(w, "Icon", row, {.size = {16, 16}});
    GameObject* label = AddRect(w, "Label", row);
    label->AddComponent<Text>()->text = "Lv 12";
    label->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* plain = w.CreateObject("NoRect", frame);
    AddPanel(w, "InPlain", plain, At(2, 3, 10, 5));
    GameObject* nested = AddRect(w, "Nested", frame, At(5, 5, 40, 20));
    nested->AddComponent<Canvas>()->overrideSorting = true;
    AddPanel(w, "InNested", nested, Filling());
    GameObject* hidden = AddPanel(w, "Hidden", frame, At(0, 0, 500, 500));
    AddPanel(w, "UnderHidden", hidden, Filling());
    hidden->SetActive(false);
    AddPanel(w, "Dim", frame, {.position = {0, -20}, .size = {70, 6}})->GetComponent<Image>()->SetEnabled(false);

    ui::WorldCanvasPlacer placer(*cam);
    std::vector<const Graphic*> walked;
    placer.ForEachGraphicOnScreen(frame, [&](const Graphic& g, const Rect& r) {
        SCOPED_TRACE(g.gameObject()->Path());
        walked.push_back(&g);
        Rect alone;
        // ASSERT_TRUE returns from the lambda alone: if it fails, the walk goes on to the next
        // graphic and the checks after it still run.
        ASSERT_TRUE(ui::WorldCanvasRectOnScreen(*cam, g.gameObject(), alone));
        ExpectRect(r, alone);
    });
    // The list of components is read as an independent reference for the order. It is copied to
    // const pointers because vectors of different element types cannot be compared.
    const std::vector<Graphic*> listed = frame->GetComponentsInChildren<Graphic>();
    EXPECT_EQ(walked, std::vector<const Graphic*>(listed.begin(), listed.end())) << "the order of the list";
    EXPECT_EQ(walked.size(), 6u) << "the inactive branch is left out, the disabled image is not";

    // Behind the camera, nothing is placed.
    hero->transform.localPosition = {0, 0, -20};
    // At z -20 the hero is 10 units behind the camera.
    int behind = 0;
    ui::WorldCanvasPlacer(*cam).ForEachGraphicOnScreen(frame, [&](const Graphic&, const Rect&) { ++behind; });
    EXPECT_EQ(behind, 0);
}

// ---------------------------------------------------------------- a tree's layout kept across frames

// What LayOutTree visits, in order: each object with its rect.
std::vector<std::pair<const GameObject*, Rect>> Walk(const GameObject* top, const Rect& rect, ui::LayoutTreeMemo* memo) {
    std::vector<std::pair<const GameObject*, Rect>> out;
    auto visit = [&](const GameObject& g, const Rect& r) { out.emplace_back(&g, r); };
    // The same visitor serves both ways, so a walk through the memo and a fresh layout give lists
    // that can be compared entry by entry.
    if (memo)
        memo->LayOut(top, rect, visit);
    else
        ui::LayOutTree(top, rect, visit);
    return out;
}

// The order counts as well as the rects. The sizes are asserted first because both lists are read
// by one index; that assertion ends this helper, not the test that called it.
void ExpectSameWalk(const std::vector<std::pair<const GameObject*, Rect>>& walked,
                    const std::vector<std::pair<const GameObject*, Rect>>& laidOut) {
    ASSERT_EQ(walked.size(), laidOut.size());
    for (size_t i = 0; i < walked.size(); ++i) {
        SCOPED_TRACE(laidOut[i].first->name);
        EXPECT_EQ(walked[i].first, laidOut[i].first) << "the order of the walk";
        ExpectRect(walked[i].second, laidOut[i].second);
    }
}

// A health frame's tree asked every frame: the memo answers as a fresh layout would after each
// kind of change, and lays the tree out again only after a change.
TEST(LayoutTreeMemo, AnswersAsAFreshLayoutAfterEveryChangeAndKeepsTheTreeOtherwise) {
    World w;
    GameObject* unit = w.CreateObject("Unit");
    GameObject* frame = AddRect(w, "Frame", unit, {.size = {160, 60}});
    frame->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    GameObject* bar = AddPanel(w, "Bar", frame, At(5, 30, 150, 20));
    GameObject* fill = AddPanel(w, "Fill", bar, Filling());
    GameObject* swing = AddPanel(w, "Swing", frame, At(5, 5, 150, 10));
    GameObject* icons = AddRect(w, "Icons", frame, At(0, 60, 160, 20));
    // A root of its own, outside the unit. It stands for the rest of the world first and is later
    // moved into the frame's tree and out again.
    GameObject* elsewhere = AddPanel(w, "Elsewhere", nullptr, At(0, 0, 10, 10));
    // Taken once and handed in unchanged for all the steps, so that a different rect cannot be
    // what makes the memo lay the tree out again.
    const Rect rect = ComputeRect(frame);

    ui::LayoutTreeMemo memo;
    // The steps run in order on one world and one memo, and later ones build on earlier ones:
    // "Arrow" must exist before it is destroyed, and the icon must have come before it can be
    // marked. Marking and removal are two steps because each has to make the memo lay out again.
    struct Step {
        const char* name;
        std::function<void()> change;  // nullptr: nothing changes
        bool outside = false;          // the change is elsewhere in the world: the tree is kept
    } steps[] = {
        {"the first look", nullptr},
        // What a battle does every frame beside the health frames: they stay kept.
        {"an object comes elsewhere", [&] { w.CreateObject("Arrow"); }, true},
        {"a text comes on the unit beside the frame", [&] { AddPanel(w, "Damage", unit, At(0, 0, 10, 10)); }, true},
        {"a component comes on the unit", [&] { unit->AddComponent<LayoutElement>(); }, true},
        {"an object elsewhere goes", [&] { w.Destroy(w.Find("Arrow")); w.Step(0.02f); }, true},
        {"an object elsewhere is switched off and on", [&] { elsewhere->SetActive(false); elsewhere->SetActive(true); },
         true},
        {"nothing changed", nullptr},
        {"a fill's anchor moves", [&] { fill->GetComponent<RectTransform>()->anchorMax.x = 0.4f; }},
        {"nothing changed again", nullptr},
        {"a bar's size changes", [&] { swing->GetComponent<RectTransform>()->sizeDelta.x = 120; }},
        {"a bar's pivot moves", [&] { bar->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f}; }},
        {"an icon comes", [&] { AddPanel(w, "Icon", icons, At(0, 0, 20, 20)); }},
        {"a branch is switched off", [&] { swing->SetActive(false); }},
        {"and on", [&] { swing->SetActive(true); }},
        {"a branch is switched off while the unit is off",
         [&] {
             // With the unit off, the swing is already inactive in the hierarchy when its own
             // switch changes, so that change is hidden at the time and shows only when the unit
             // comes back. The memo must notice it all the same.
             unit->SetActive(false);
             swing->SetActive(false);
             unit->SetActive(true);
         }},
        {"and on again the same way",
         [&] {
             unit->SetActive(false);
             swing->SetActive(true);
             unit->SetActive(true);
         }},
        {"an object of the tree is marked for destroy", [&] { w.Destroy(icons->GetChild(0)); }},
        {"and goes", [&] { w.Step(0.02f); }},
        {"a component comes on an object of the tree", [&] { bar->AddComponent<Image>(); }},
        {"two children change places", [&] { icons->SetAsFirstSibling(); }},
        {"an object moves in from outside the tree", [&] { elsewhere->SetParent(bar); }},
        {"and out again", [&] { elsewhere->SetParent(nullptr); }},
        {"a rect transform is taken off", [&] { w.Destroy(fill->GetComponent<RectTransform>()); w.Step(0.02f); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.change) step.change();
        // The fresh walk does not touch the memo, so lastWasKept() below still tells of the memo's
        // own walk in this step.
        ExpectSameWalk(Walk(frame, rect, &memo), Walk(frame, rect, nullptr));
        // The first look has no change either, but the memo holds nothing yet and must lay out,
        // hence the exception by name.
        EXPECT_EQ(memo.lastWasKept(), (!step.change || step.outside) && std::string(step.name) != "the first look")
            << "kept exactly when nothing of the tree changed";
    }
    // Another rect asked for (the frame's own rect transform grew) lays the tree out again.
    frame->GetComponent<RectTransform>()->sizeDelta = {200, 80};
    // The frame's rect is now 200 x 80 instead of 160 x 60. It is passed in by the caller, so the
    // memo has to compare it with the one it laid out for.
    ExpectSameWalk(Walk(frame, ComputeRect(frame), &memo), Walk(frame, ComputeRect(frame), nullptr));
    EXPECT_FALSE(memo.lastWasKept());
}

// A tree with a layout group (or a size fitter) follows texts and fields the memo does not
// watch: it is laid out every time, so a longer text still moves what the group places.
TEST(LayoutTreeMemo, ATreeWithALayoutGroupIsLaidOutEveryTime) {
    World w;
    GameObject* frame = AddRect(w, "Frame", nullptr, {.size = {300, 60}});
    frame->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    GameObject* row = AddRect(w, "Row", frame, At(0, 0, 300, 30));
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    // The row takes the label's own width, which the fitter derives from the text, and puts the
    // icon right after it. A change of text alone therefore moves the icon.
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    GameObject* label = AddRect(w, "Label", row);
    Text* text = label->AddComponent<Text>();
    text->text = "Lv 1";
    label->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* icon = AddPanel(w, "Icon", row, {.size = {16, 16}});
    const Rect rect = ComputeRect(frame);

    ui::LayoutTreeMemo memo;
    ExpectSameWalk(Walk(frame, rect, &memo), Walk(frame, rect, nullptr));
    // The icon is the row's last child, so it comes last in the walk. This is the memo's second
    // walk with nothing changed in between, and it still must not be a kept one.
    const Rect before = Walk(frame, rect, &memo).back().second;
    EXPECT_FALSE(memo.lastWasKept());
    text->text = "Lv 12345";
    // The text grows from 4 characters to 8 and the label becomes twice as wide, with no change to
    // a rect transform or to the tree. Kept rects would leave the icon where it was.
    const auto walked = Walk(frame, rect, &memo);
    EXPECT_FALSE(memo.lastWasKept());
    ExpectSameWalk(walked, Walk(frame, rect, nullptr));
    EXPECT_EQ(walked.back().first, icon);
    EXPECT_GT(walked.back().second.x, before.x) << "the icon moved over for the longer text";
}

// The world canvas kept for a unit is the one FindInChildren finds, after every change that can
// move it.
TEST(WorldCanvasesBelow, FindWhatASearchOfTheChildrenFindsAfterEveryChange) {
    World w;
    GameObject* unit = w.CreateObject("Unit");
    GameObject* model = w.CreateObject("Model", unit);
    GameObject* screenLabel = AddRect(w, "ScreenLabel", model);
    // This canvas comes before the frame in the order of the children but is no world canvas at
    // first. Turning it into one later must change the answer from the frame's canvas to this one.
    auto* screenCanvas = screenLabel->AddComponent<Canvas>();
    GameObject* frame = AddRect(w, "Frame", unit);
    frame->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    GameObject* shelf = w.CreateObject("Shelf");
    // The reference answer: a full search that remembers nothing between steps.
    auto fresh = [&] {
        return unit->FindInChildren<Canvas>([](const Canvas& k) { return k.renderMode == RenderMode::WorldSpace; });
    };
    // One object is asked through all the steps, so an answer it keeps too long shows up as a
    // difference from the fresh search.
    ui::WorldCanvasesBelow kept;
    struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"the first look", [] {}},
        {"nothing changed", [] {}},
        {"an earlier canvas turns into a world canvas", [&] { screenCanvas->renderMode = RenderMode::WorldSpace; }},
        {"its branch is switched off", [&] { model->SetActive(false); }},
        {"and on", [&] { model->SetActive(true); }},
        {"the frame goes first", [&] { frame->SetAsFirstSibling(); }},
        {"it moves away", [&] { frame->SetParent(shelf); }},
        {"its canvas is destroyed", [&] { w.Destroy(screenLabel->GetComponent<Canvas>()); }},
        {"the frame comes back", [&] { frame->SetParent(unit); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The world is not stepped in this test, so the answers must agree straight after the
        // change, even when a canvas has just been handed to Destroy.
        EXPECT_EQ(kept.Of(*unit), fresh());
    }
}

// A tree asked for whole is placed on the canvas a fresh look up its parents finds, after every
// change that can change which canvas that is.
TEST(WorldCanvasPlacer, ATreeAskedForWholeIsPlacedOnItsCanvasAfterEveryChange) {
    World w;
    auto [cam, hero, frame] = AddHeroFrame(w);
    GameObject* bar = AddPanel(w, "Bar", frame, {.position = {0, -14}, .size = {150, 8}});
    GameObject* other = w.CreateObject("Other");
    other->transform.localPosition = {-2, 1, 6};
    // The shelf differs from the hero's frame in place, size and scale, so a bar placed on the
    // wrong one of the two lands visibly elsewhere.
    GameObject* shelf = AddRect(w, "Shelf", other, {.size = {300, 100}});
    shelf->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    shelf->transform.localScale = {0.02f, 0.02f, 0.02f};
    // The steps build on one another: "that canvas" is the one added to the hero two steps before,
    // and the last step gives the frame a canvas only after its first one was destroyed.
    struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"the first look", [] {}},
        {"nothing changed", [] {}},
        {"the hero moves", [&] { hero->transform.localPosition.SetPart(&Vector3::x, -1); }},
        {"the bar goes onto another canvas", [&] { bar->SetParent(shelf, false); }},
        {"and back", [&] { bar->SetParent(frame, false); }},
        {"a canvas above the frame", [&] { hero->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace; }},
        {"that canvas is no world canvas", [&] { hero->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay; }},
        {"that canvas is destroyed", [&] { w.Destroy(hero->GetComponent<Canvas>()); }},
        {"the frame's own canvas is destroyed", [&] { w.Destroy(frame->GetComponent<Canvas>()); }},
        {"a canvas again", [&] { frame->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // A step lets a destroyed canvas really go before the two answers are compared.
        w.Step(1.0f / 60);
        Rect fresh;
        const bool placed = ui::WorldCanvasRectOnScreen(*cam, bar, fresh);
        int visited = 0;
        ui::WorldCanvasPlacer(*cam).ForEachGraphicOnScreen(bar, [&](const Graphic&, const Rect& r) {
            ++visited;
            ExpectRect(r, fresh);
        });
        // The bar holds a single graphic, so it is visited once when a world canvas is found above
        // it, and not at all when there is none.
        EXPECT_EQ(visited, placed ? 1 : 0);
    }
}

// ---------------------------------------------------------------- from scene data, by path

class LayoutClickSink : public Component {
public:
    std::vector<std::string> calls;
    void Note(std::string what) { calls.push_back(what); }
};
// Registration lets the scene data create the component by its type name and lets a button's
// onClick call Note by name.
REGISTER_COMPONENT(LayoutClickSink) { t.Method("Note", &LayoutClickSink::Note); }

json StageButton(const std::string& name) {
    // The braces make an array of one object: JSON lists made up of pairs that start with a string
    // become objects, and the outermost pair of braces adds the array. The button passes its own
    // name, so the log tells which one was clicked.
    json onClick = {{{"target", "Log"}, {"component", "LayoutClickSink"}, {"method", "Note"}, {"argument", name}}};
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}, {"fields", {{"onClick", onClick}}}}}}};
}

TEST(LayoutFromSceneData, ALaidOutButtonIsWhereTheGroupPutItAndClicksThere) {
    json column = {{"paddingTop", 20},       {"paddingLeft", 10},           {"paddingRight", 10},
                   {"spacing", 15},          {"childControlHeight", false}, {"childForceExpandHeight", false}};
    json rect = {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"sizeDelta", {300, 400}}};
    json list = {{"name", "Stages"},
                 {"components",
                  {{{"type", "RectTransform"}, {"fields", rect}}, {{"type", "VerticalLayoutGroup"}, {"fields", column}}}},
                 {"children", {StageButton("Stage1"), StageButton("Stage2"), StageButton("Stage3")}}};
    // The build index 0 is what LoadSceneNow(0) asks for below. The log is an object outside the
    // canvas, found by the name given as the click's target.
    json scene = {{"name", "Map"},
                  {"buildIndex", 0},
                  {"objects",
                   {{{"name", "Log"}, {"components", {{{"type", "LayoutClickSink"}}}}},
                    {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {list}}}}}};
    WorldOptions options;
    options.content = Content::Builder().Scene("scenes/Map.json", scene).Build();
    World w(options);
    w.LoadSceneNow(0);

    GameObject* second = w.Find("Canvas/Stages/Stage2");
    ASSERT_NE(second, nullptr);
    Rect r = ComputeRect(second);
    // From the list's top at 400: 20 of padding, Stage1 at the default height of 100, a gap of 15,
    // then Stage2's own 100, so its bottom is at 165. The width is 300 - 2 * 10 = 280.
    ExpectRect(r, {10, 400 - 20 - 100 - 15 - 100, 280, 100});
    EXPECT_EQ(ui::ClickAt(w, r.center()), second);
    // y 273 lies between Stage2's top at 265 and Stage1's bottom at 280. The list itself has no
    // graphic there to be hit.
    EXPECT_EQ(ui::ClickAt(w, {150, 400 - 20 - 100 - 7}), nullptr) << "the spacing between two buttons";
    // One entry shows both that the hit button ran its onClick and that the miss ran none.
    EXPECT_EQ(w.Find("Log")->GetComponent<LayoutClickSink>()->calls, std::vector<std::string>{"Stage2"});
}

// ---------------------------------------------------------------- kept on screen

// A pop-up placed partly off the screen (as a list beside a tooltip near an edge is) is moved
// just far enough in, with what it holds; on a world canvas it stays where it was put.
TEST(KeepOnScreenLayout, APopupPlacedOverAnEdgeIsMovedWhollyOnTheScreen) {
    // With the margin of 8 the pop-up may cover x 8..1912 and y 8..1072. Past the right: it is put
    // at 900 + 900 = 1800 and would end at 2000, so it moves to 1912 - 200 = 1712, while y stays
    // at 400. If it is too tall to fit, the top edge wins and the bottom runs off the screen.
    struct Case {
        const char* name;
        Vector2 at;  // its bottom-left corner from the tooltip's, which stands at (900, 500)
        Vector2 size;
        Rect expected;  // on the screen
    } cases[] = {
        {"below the bottom", {-600, -570}, {200, 100}, {300, 8, 200, 100}},
        {"above the top", {-600, 530}, {200, 100}, {300, 972, 200, 100}},
        {"past the right", {900, -100}, {200, 100}, {1712, 400, 200, 100}},
        {"past the left", {-990, -100}, {200, 100}, {8, 400, 200, 100}},
        {"in a corner", {-990, 560}, {200, 100}, {8, 972, 200, 100}},
        {"already on", {-600, -100}, {200, 100}, {300, 400, 200, 100}},
        {"taller than the screen keeps its top", {-600, -500}, {200, 1200}, {300, 1072 - 1200, 200, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* canvas = MakeCanvas(w, "Canvas");
        GameObject* tooltip = AddRect(w, "Tooltip", canvas, At(900, 500, 100, 100));
        GameObject* list = AddRect(w, "List", tooltip, At(c.at.x, c.at.y, c.size.x, c.size.y));
        list->AddComponent<KeepOnScreen>()->margin = 8;
        GameObject* row = AddRect(w, "Row", list, At(10, 10, 50, 20));
        const Rect r = ComputeRect(list);
        ExpectRect(r, c.expected);
        // The row's place is counted from the list's moved corner, so what the pop-up holds moves
        // with it.
        ExpectRect(ComputeRect(row), {r.x + 10, r.y + 10, 50, 20});
        // The walk the renderer and the hit test take puts it in the same place.
        Rect walked{};
        // The walked rect starts out as zeros, so a walk that does not reach the list fails the
        // comparison below.
        auto visit = [&](const GameObject& g, const Rect& at) {
            if (&g == list) walked = at;
        };
        ui::LayOutTree(canvas, ComputeRect(canvas), visit);
        ExpectRect(walked, c.expected);
    }

    World w;
    GameObject* holder = w.CreateObject("Unit");
    auto* worldCanvas = holder->AddComponent<Canvas>();
    worldCanvas->renderMode = RenderMode::WorldSpace;
    holder->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    GameObject* label = AddRect(w, "Label", holder, At(-500, -500, 40, 40));
    label->AddComponent<KeepOnScreen>();
    // The canvas is centred on the origin with its corner at (-50, -50), so the label's corner is
    // at -50 - 500 = -550. Kept on the screen, it could not have negative coordinates.
    ExpectRect(ComputeRect(label), {-550, -550, 40, 40});
}

}  // namespace

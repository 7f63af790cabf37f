// The content reference: written from the component field tables, kept in docs/content.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/ContentReference.hpp"
#include "platform/engine/Registry.hpp"

namespace {

// Checks the Markdown text built from registered component field tables. Two probe components are
// registered by macro, looked up by name and rendered one section at a time, so their text can be
// compared exactly. The full reference is then searched to show that the probes stay out of it,
// that its sections are sorted and that it matches the committed document. A final test fails when
// a field in the tables has no description.
enum class ProbeMood { Calm, Angry, Asleep };
}  // namespace
// These names are what the reference prints: the type cell reads "one of Calm, Angry, Asleep", and
// the default comes out as "Angry" in quotes.
ENUM_NAMES(ProbeMood, {"Calm", ProbeMood::Calm}, {"Angry", ProbeMood::Angry}, {"Asleep", ProbeMood::Asleep});

namespace {
// One field of each kind the reference writes in words, with defaults that are not the type's zero.
class ReferenceProbe : public Component {
public:
    float speed = 2.5f;
    int32_t count = 3;
    bool loud = true;
    // The bar would end a Markdown table cell and the quotes would end the text, so the expected
    // default has a backslash before each of them.
    std::string label = "a|b \"c\"";
    ProbeMood mood = ProbeMood::Angry;
    std::vector<float> weights{0.25f, 1.0f};
    // Round brackets matter: braces would make a list of the two numbers 51 and 7. With 51 entries
    // the default is shortened to the first four and the total.
    std::vector<int32_t> records = std::vector<int32_t>(51, 7);
    std::vector<ProbeMood> moods;
    std::vector<Prefab> spawns;
    Prefab spawn;
    Ref<GameObject> target;
    // A reference to a component type prints that type's name, where a reference to a plain
    // GameObject prints only "an object reference".
    Ref<ReferenceProbe> twin;
    Vector3 offset{0, 1.5f, 0};
    Color tint{1, 0, 0, 0.5f};
    PersistentCall onClick;
    double below = 0;

    void Poke() {}
    // Registered after Poke but expected before it, which shows that handler methods are listed by
    // name and not in table order.
    void Nudge(int) {}
    void HitRPC(int32_t, float) {}
    void WaveRPC() {}
};
REGISTER_COMPONENT(ReferenceProbe) {
    // Each Doc belongs to the Field just before it. An infinite bound leaves that side open: {1,
    // HUGE_VAL} prints "at least 1" and {-HUGE_VAL, 0.3} prints "at most 0.3". The bound 0.1f must
    // print as 0.1, although the nearest float is slightly larger.
    t.Field("speed", &ReferenceProbe::speed, {0, 10})
        .Doc("How fast it moves, in units of distance per second.")
        .Field("count", &ReferenceProbe::count, {1, HUGE_VAL})
        .Doc("How many there are.")
        .Field("loud", &ReferenceProbe::loud)
        .Doc("Whether it | shouts.")
        .Field("label", &ReferenceProbe::label)
        .Field("mood", &ReferenceProbe::mood)
        .Doc("Its mood.")
        .Field("weights", &ReferenceProbe::weights, {0.1f, 1})
        .Field("records", &ReferenceProbe::records)
        .Field("moods", &ReferenceProbe::moods)
        .Field("spawns", &ReferenceProbe::spawns)
        .Field("spawn", &ReferenceProbe::spawn)
        .Field("target", &ReferenceProbe::target)
        .Field("twin", &ReferenceProbe::twin)
        .Field("offset", &ReferenceProbe::offset)
        .Field("tint", &ReferenceProbe::tint)
        .Field("onClick", &ReferenceProbe::onClick)
        .Field("below", &ReferenceProbe::below, {-HUGE_VAL, 0.3})
        .Method("Poke", &ReferenceProbe::Poke)
        .Method("Nudge", &ReferenceProbe::Nudge)
        .Rpc("HitRPC", &ReferenceProbe::HitRPC)
        .Rpc("WaveRPC", &ReferenceProbe::WaveRPC, RpcFrom::Anyone);
}

class NoFieldsProbe : public Component {};
REGISTER_COMPONENT(NoFieldsProbe) {}

TEST(ContentReference, WritesEachFieldsTypeDefaultRangeAndDescription) {
    const ComponentType* type = ComponentRegistry::Instance().Find("ReferenceProbe");
    ASSERT_NE(type, nullptr);
    // The whole section is compared, so rows must keep the order of the Field calls, and a missing
    // range or description must still leave an empty cell. A field added to the probe needs its
    // row here too.
    EXPECT_EQ(ContentReferenceSection(*type),
              "## ReferenceProbe\n\n"
              "| field | type | default | range | description |\n"
              "|---|---|---|---|---|\n"
              "| `speed` | a number | `2.5` | 0 to 10 | How fast it moves, in units of distance per second. |\n"
              "| `count` | a whole number | `3` | at least 1 | How many there are. |\n"
              "| `loud` | true/false | `true` |  | Whether it \\| shouts. |\n"
              "| `label` | a text | `\"a\\|b \\\"c\\\"\"` |  |  |\n"
              "| `mood` | one of Calm, Angry, Asleep | `\"Angry\"` |  | Its mood. |\n"
              "| `weights` | a list of numbers | `[0.25, 1]` | 0.1 to 1 |  |\n"
              "| `records` | a list of whole numbers | `[7, 7, 7, 7, ... (51 in all)]` |  |  |\n"
              "| `moods` | a list of names, each one of Calm, Angry, Asleep | `[]` |  |  |\n"
              "| `spawns` | a list of templates (by name) | `[]` |  |  |\n"
              "| `spawn` | a template (by name, or null) | `null` |  |  |\n"
              "| `target` | an object reference (a path, or null) | `null` |  |  |\n"
              "| `twin` | a reference to an object with a ReferenceProbe (a path, or null) | `null` |  |  |\n"
              "| `offset` | a vector [x, y, z] | `[0, 1.5, 0]` |  |  |\n"
              "| `tint` | a colour (\"#RRGGBB\" or [r, g, b, a]) | `[1, 0, 0, 0.5]` |  |  |\n"
              "| `onClick` | a handler (target, component, method, argument) | `none` |  |  |\n"
              "| `below` | a number | `0` | at most 0.3 |  |\n"
              "\nHandler methods: `Nudge`, `Poke`.\n"
              "\nRemote calls: `HitRPC` (2 arguments), `WaveRPC` (0 arguments, from any peer).\n");
}

TEST(ContentReference, LeavesTestFixturesOutAndSaysWhenATypeHasNoFields) {
    const ComponentType* type = ComponentRegistry::Instance().Find("NoFieldsProbe");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(ContentReferenceSection(*type), "## NoFieldsProbe\n\nNo fields.\n");

    const std::string reference = ContentReference();
    // Both probes are registered in this same program, so their absence shows that the reference
    // filters them out.
    EXPECT_EQ(reference.find("## ReferenceProbe"), std::string::npos);
    EXPECT_EQ(reference.find("## NoFieldsProbe"), std::string::npos);
    // Finding a real section keeps the two checks above from passing on an empty reference. The
    // leading newline ties the match to the start of a line.
    EXPECT_NE(reference.find("\n## Text\n"), std::string::npos);
    // rfind with position 0 matches only at the start. Probe fields such as label have no Doc, so
    // they would turn up here if fixtures were counted.
    for (const std::string& field : UndescribedFields()) EXPECT_NE(field.rfind("ReferenceProbe.", 0), 0u) << field;
}

TEST(ContentReference, ListsTheSectionsByName) {
    const std::string reference = ContentReference();
    std::vector<std::string> names;
    std::istringstream lines(reference);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("## ", 0) == 0) names.push_back(line.substr(3));
    // An empty or very short list would count as sorted, so a good number of sections is required
    // first.
    ASSERT_GT(names.size(), 50u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Two calls must give the same text, or the comparison with the committed document could fail
    // with nothing changed.
    EXPECT_EQ(ContentReference(), reference);
}

TEST(ContentReference, IsUpToDate) {
    std::ifstream in(ContentReferencePath(), std::ios::binary);
    // The extra brackets around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string current = ContentReference();
    if (committed == current) return;
    // Name the first line that differs rather than print both files.
    std::istringstream a(committed), b(current);
    std::string lineA, lineB;
    int number = 0;
    while (true) {
        ++number;
        // Both reads happen on every pass, with no short circuit, so the two texts stay on the
        // same line number.
        const bool moreA = static_cast<bool>(std::getline(a, lineA)), moreB = static_cast<bool>(std::getline(b, lineB));
        // The marker makes an ended text differ from a blank line in the other one; without it an
        // extra blank line at the end would go unseen.
        if (!moreA) lineA = "(end of file)";
        if (!moreB) lineB = "(end of file)";
        // The second condition stops the loop when the texts differ only in a final newline, which
        // getline does not show: both sides then read "(end of file)".
        if (lineA != lineB || (!moreA && !moreB)) break;
    }
    ADD_FAILURE() << "docs/content.md is out of date; write it again with\n    " << kContentReferenceCommand
                  << "\nfirst difference, line " << number << ":\n  docs/content.md: " << lineA
                  << "\n  field tables:    " << lineB;
}

TEST(ContentReference, EveryFieldIsDescribed) {
    const std::vector<std::string> missing = UndescribedFields();
    std::string list;
    // Every missing field is gathered into one message, so a single run shows all that is left to
    // describe.
    for (const std::string& field : missing) list += "\n  " + field;
    EXPECT_TRUE(missing.empty()) << missing.size() << " field(s) have no .Doc(\"...\") after their .Field(...):"
                                 << list;
}

}  // namespace

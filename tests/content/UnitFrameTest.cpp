// The unit frame (health and swing bars, level label, status-effect slots) is one template per
// kind of unit, nested by every hero and enemy template rather than copied into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/battle/UnitFixture.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
namespace fs = std::filesystem;

// The same tree of names and component types.
void ExpectSameShape(const ObjectSpec& a, const ObjectSpec& b, const std::string& where) {
    // ASSERT returns from this call before the loops index past the shorter list; the caller goes
    // on. Order counts, while field values and the names of the two roots are not compared.
    ASSERT_EQ(a.children.size(), b.children.size()) << where;
    ASSERT_EQ(a.components.size(), b.components.size()) << where;
    for (size_t i = 0; i < a.components.size(); ++i) EXPECT_EQ(a.components[i].type, b.components[i].type) << where;
    for (size_t i = 0; i < a.children.size(); ++i) {
        EXPECT_EQ(a.children[i].name, b.children[i].name) << where;
        ExpectSameShape(a.children[i], b.children[i], where + "/" + a.children[i].name);
    }
}

const ObjectSpec* FrameOf(const ObjectSpec& unit) {
    // Looks at direct children only. The pointer leads into the unit's spec and is good for as
    // long as that lives.
    for (const ObjectSpec& c : unit.children)
        if (c.name == "HealthFrame") return &c;
    return nullptr;
}
}  // namespace

TEST(UnitFrame, EveryHeroAndEnemyTemplateNestsItsKindsFrame) {
    const auto content = RealContent();
    int units = 0;
    for (const char* folder : {"heroes", "enemies", "bosses"})
        for (const auto& entry : fs::directory_iterator(fs::path(BuiltInContentDir()) / "templates" / folder)) {
            if (entry.path().extension() != ".json") continue;
            // The file is read raw because the reference to the nested template is written there;
            // the loaded specs are then compared to show that nesting gave the shared tree.
            nlohmann::json j;
            {
                std::ifstream in(entry.path());
                j = nlohmann::json::parse(in);
            }
            const nlohmann::json* frame = nullptr;
            if (j.contains("children"))
                for (const auto& c : j["children"])
                    if (c.value("name", "") == "HealthFrame") frame = &c;
            if (!frame) continue;  // a spawner or a companion without a frame of its own
            SCOPED_TRACE(entry.path().filename().string());
            ++units;
            // The Player tag picks HeroFrame; a missing or different tag means EnemyFrame.
            const std::string kind = j.value("tag", "") == "Player" ? "HeroFrame" : "EnemyFrame";
            EXPECT_EQ(frame->value("template", ""), kind) << "the frame is nested, not copied";
            const ObjectSpec* unit = content->FindTemplate(j["name"].get<std::string>());
            const ObjectSpec* shared = content->FindTemplate(kind);
            ASSERT_TRUE(unit && shared);
            ASSERT_TRUE(FrameOf(*unit));
            ExpectSameShape(*FrameOf(*unit), *shared, "HealthFrame");
        }
    // Units without a frame are skipped above, so a renamed frame would empty the test without
    // failing it; this floor catches that.
    EXPECT_GE(units, 30);
}

TEST(UnitFrame, TheFramesBarsFillTheirOwnUnitsFillRects) {
    units_test::UnitWorld u;
    struct Case {
        const char* unit;
        std::vector<const char*> bars;
    };
    const Case cases[] = {{"Knight", {"Frame/HealthBar", "Frame/SwingBar"}}, {"Wolf", {"Frame/HealthBar"}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.unit);
        // Two units of one kind, so a bar tied to the fill of the first copy or of the template
        // shows up in the second.
        GameObject* a = u.w.Instantiate(k.unit);
        GameObject* b = u.w.Instantiate(k.unit);
        for (GameObject* unit : {a, b})
            for (const char* bar : k.bars) {
                GameObject* frame = unit->Find("HealthFrame");
                ASSERT_TRUE(frame);
                auto* slider = frame->Find(bar) ? frame->Find(bar)->GetComponent<Slider>() : nullptr;
                ASSERT_TRUE(slider) << bar;
                // The fill is looked up by path under this unit's frame and compared by address
                // with the one the slider holds, since an equal-looking rect of another unit would
                // still move the wrong bar.
                GameObject* fill = frame->Find(std::string(bar) + "/Fill");
                ASSERT_TRUE(fill && slider->fillRect.get()) << bar;
                EXPECT_EQ(slider->fillRect.get(), fill->GetComponent<RectTransform>()) << bar;
            }
    }
}

// The battle field as the player sees it once a wave stands and the camera holds its battle view:
// every unit wholly on the screen and of a size a player can read, the units apart from one
// another and the health frames apart from each other and from the units, at a 16:9 screen, a
// 19.5:9 phone and a 4:3 tablet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/BaseCharacterClass.hpp"
#include "battle/BattleManager.hpp"
#include "battle/SpellBarManager.hpp"
#include "platform/ui/Layout.hpp"
#include "core/MainCamera.hpp"
#include "battle/EnemyController.hpp"
#include "enemies/EnemyTurn.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/ui/WorldCanvas.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ScreenShape.hpp"
#include "tests/support/TextInk.hpp"

namespace {

struct Aspect {
    const char* name;
    float value;
};
const Aspect kAspects[] = {{"16:9", 16.0f / 9.0f}, {"19.5:9", 19.5f / 9.0f}, {"4:3", 4.0f / 3.0f}};

struct Box {
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    bool empty() const { return r < l; }
    float width() const { return r - l; }
    float height() const { return b - t; }
    void Add(float x, float y) {
        l = std::min(l, x), r = std::max(r, x);
        t = std::min(t, y), b = std::max(b, y);
    }
};
// Overlap of two boxes as a share of the smaller one's area.
float SharedPart(const Box& a, const Box& b) {
    const float w = std::min(a.r, b.r) - std::max(a.l, b.l), h = std::min(a.b, b.b) - std::max(a.t, b.t);
    if (w <= 0 || h <= 0) return 0;
    return w * h / std::max(1.0f, std::min(a.width() * a.height(), b.width() * b.height()));
}
bool Overlap(const Box& a, const Box& b) { return SharedPart(a, b) > 0; }
std::string Show(const Box& b) {
    return std::to_string(int(b.l)) + "," + std::to_string(int(b.t)) + " " + std::to_string(int(b.width())) + "x" +
           std::to_string(int(b.height()));
}

// The screen box of a unit's figure: the corners of every model of its body projected, in screen
// units from the top left. The health frame, the texts and the effects are not the figure.
Box FigureOf(const Camera& cam, const GameObject& unit) {
    Box box;
    const Vector2 screen = Camera::ScreenSize();
    for (const Model* m : unit.GetComponentsInChildren<Model>()) {
        const GameObject* g = m->gameObject();
        if (!m->visible || !m->enabled() || !g->activeInHierarchy()) continue;
        bool part = true;
        for (const GameObject* a = g; a && a != &unit; a = a->parent())
            if (a->name == "HealthFrame" || a->name == "CastingRing" || a->name == "BattleText") part = false;
        if (!part) continue;
        Vector3 scale = g->transform.localScale;
        for (const GameObject* a = g->parent(); a; a = a->parent())
            scale = {scale.x * a->transform.localScale.x, scale.y * a->transform.localScale.y, scale.z * a->transform.localScale.z};
        const Vector3 half{m->size.x * scale.x / 2, m->size.y * scale.y / 2, m->size.z * scale.z / 2};
        for (int c = 0; c < 8; ++c) {
            const Vector3 corner{c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y, c & 4 ? half.z : -half.z};
            Vector2 s;
            if (cam.WorldToScreenPoint(g->transform.position() + g->transform.rotation() * corner, s)) box.Add(s.x, screen.y - s.y);
        }
    }
    return box;
}

// A screen rect (from the bottom left) as a box from the top left.
Box BoxOf(const Rect& r) {
    const Vector2 screen = Camera::ScreenSize();
    Box box;
    box.Add(r.x, screen.y - r.y - r.height);
    box.Add(r.x + r.width, screen.y - r.y);
    return box;
}

// The screen box of a unit's health frame (every graphic of its world canvas), from the top left.
Box FrameOf(const Camera& cam, const GameObject& unit) {
    Box box;
    const Vector2 screen = Camera::ScreenSize();
    ui::WorldCanvasPlacer placer(cam);
    if (const Canvas* c = unit.FindInChildren<Canvas>([](const Canvas& k) { return k.renderMode == RenderMode::WorldSpace; }))
        placer.ForEachGraphicOnScreen(c->gameObject(), [&](const Graphic& g, const Rect& r) {
            if (!g.enabled()) return;
            box.Add(r.x, screen.y - r.y - r.height);
            box.Add(r.x + r.width, screen.y - r.y);
        });
    return box;
}

struct Unit {
    std::string name;
    bool hero = false, boss = false;
    Box figure, frame;
};

// A battle scene with the given heroes, stepped until a wave stands and the camera holds the
// battle view with every unit home.
struct Field {
    GameWorld w;
    std::vector<Unit> units;
    // ready, when given, says when the field is looked at in place of the wave standing home
    // (the arena's rivals are heroes' classes: they stand at their places from the start).
    Field(int scene, const std::vector<stage_run::Hero>& heroes, bool withBoss = false,
          const std::function<bool()>& ready = {}) {
        stage_run::EnterTitle(*w, [this] { w.Frames(1); });
        stage_run::SetRoster(heroes);
        w->LoadSceneNow(scene);
        BattleManager* bm = BattleManager::bm.get();
        MainCamera* director = MainCamera::Find(*w);
        EXPECT_TRUE(bm && director);
        if (!bm || !director) return;
        auto standing = [&] {
            if (director->cameraMode != CameraModes::Manual) return false;
            if (ready) return ready();
            bool any = false, boss = false;
            for (GameObject* e : w->FindGameObjectsWithTag("Enemy"))
                if (auto* c = e->GetComponent<EnemyController>(); c && e->activeInHierarchy()) {
                    any = true;
                    boss |= IsBoss(*e);
                    // Home, and shown: a wave's enemies keep their figures off while they arrive.
                    if (!(e->transform.position() == c->startPosition) || !e->GetComponentInChildren<Model>()) return false;
                }
            return any && (boss || !withBoss);
        };
        EXPECT_TRUE(w.FramesUntil(standing, 60 * 240));
        w.Frames(1);  // the camera takes its battle view at the end of the frame
        Camera* cam = director->GetComponent<Camera>();
        auto add = [&](GameObject* g, bool hero) {
            if (!g || !g->activeInHierarchy()) return;
            units.push_back({g->name, hero, !hero && IsBoss(*g), FigureOf(*cam, *g), FrameOf(*cam, *g)});
        };
        for (const Ref<GameObject>& h : bm->party) add(h.get(), true);
        for (GameObject* e : w->FindGameObjectsWithTag("Enemy"))
            if (e->GetComponent<EnemyController>()) add(e, false);
    }
    static bool IsBoss(const GameObject& g) {
        auto* turn = g.GetComponent<EnemyTurn>();
        return turn && turn->boss;
    }
};

void ExpectALayoutAPlayerCanRead(const Field& f) {
    const Vector2 screen = Camera::ScreenSize();
    ASSERT_FALSE(f.units.empty());
    for (const Unit& u : f.units) {
        ASSERT_FALSE(u.figure.empty()) << u.name << " is drawn";
        EXPECT_TRUE(u.figure.l >= 0 && u.figure.t >= 0 && u.figure.r <= screen.x && u.figure.b <= screen.y)
            << u.name << " at " << Show(u.figure) << " is wholly on the screen";
        // A unit a player can make out: at least a tenth of the screen's height.
        EXPECT_GE(u.figure.height(), screen.y * 0.1f) << u.name << " at " << Show(u.figure);
        if (!u.frame.empty()) {
            EXPECT_TRUE(u.frame.l >= 0 && u.frame.t >= 0 && u.frame.r <= screen.x && u.frame.b <= screen.y)
                << u.name << "'s health frame at " << Show(u.frame) << " is on the screen";
        }
    }
    for (size_t i = 0; i < f.units.size(); ++i)
        for (size_t j = i + 1; j < f.units.size(); ++j) {
            const Unit &a = f.units[i], &b = f.units[j];
            // Figures may touch at an edge as they stand in depth; none hides most of another.
            EXPECT_LT(SharedPart(a.figure, b.figure), 0.25f) << a.name << " at " << Show(a.figure) << " and " << b.name << " at "
                                                            << Show(b.figure);
            if (!a.frame.empty() && !b.frame.empty()) {
                EXPECT_FALSE(Overlap(a.frame, b.frame)) << "the health frames of " << a.name << " at " << Show(a.frame) << " and "
                                                        << b.name << " at " << Show(b.frame);
            }
            if (!a.frame.empty()) {
                EXPECT_FALSE(Overlap(a.frame, b.figure)) << a.name << "'s health frame at " << Show(a.frame) << " lies on " << b.name
                                                         << " at " << Show(b.figure);
            }
            if (!b.frame.empty()) {
                EXPECT_FALSE(Overlap(b.frame, a.figure)) << b.name << "'s health frame at " << Show(b.frame) << " lies on " << a.name
                                                         << " at " << Show(a.figure);
            }
        }
}

}  // namespace

TEST(UnitLayout, FiveHeroesAndAWaveOfWolvesStandApartOnTheScreen) {
    for (const Aspect& a : kAspects) {
        SCOPED_TRACE(a.name);
        ScreenShape shape(a.value);
        Field f(scenes::Stage(4), stage_run::CampaignParty(4));
        ExpectALayoutAPlayerCanRead(f);
        EXPECT_EQ(f.units.size(), 8u) << "five heroes and three wolves";
    }
}

TEST(UnitLayout, ABossStandsLargerThanTheHeroesAndApartFromThem) {
    for (const Aspect& a : kAspects) {
        SCOPED_TRACE(a.name);
        ScreenShape shape(a.value);
        Field f(scenes::Stage(10), stage_run::CampaignParty(10), true);
        ExpectALayoutAPlayerCanRead(f);
        float tallestHero = 0;
        int bosses = 0;
        for (const Unit& u : f.units)
            if (u.hero) tallestHero = std::max(tallestHero, u.figure.height());
        for (const Unit& u : f.units)
            if (u.boss) {
                ++bosses;
                EXPECT_GT(u.figure.height(), tallestHero * 1.1f) << u.name << " at " << Show(u.figure);
            }
        EXPECT_GT(bosses, 0) << "the stage's boss stands on the field";
    }
}

// The sand wyrm raid: ten heroes in four rows of two and three before two wyrms, under the
// raid's steeper camera. Each row stands in the gaps of the row in front and deep enough behind
// the row two ahead, so no hero hides behind another and no bar lies on a neighbour, and the
// back row stands above the spell bar.
TEST(UnitLayout, TenHeroesOfARaidStandApartFromEachOtherAndFromTheWyrms) {
    std::vector<stage_run::Hero> raid = stage_run::CampaignParty(20);
    for (const char* c : {"Paladin", "Priest", "Monk", "Frost Mage", "Mage"}) raid.push_back({c, 20});
    for (const Aspect& a : kAspects) {
        SCOPED_TRACE(a.name);
        ScreenShape shape(a.value);
        Field f(scenes::kSandwyrmRaid, raid, true);
        ExpectALayoutAPlayerCanRead(f);
        // The back row stands above the spell bar, not behind it.
        GameObject* bar = f.w->FindWithTag("SpellBarManager");
        ASSERT_TRUE(bar);
        const Rect spells = ComputeRect(bar->GetComponent<SpellBarManager>()->frame1.get());
        const float barTop = Camera::ScreenSize().y - (spells.y + spells.height);
        int heroes = 0;
        for (const Unit& u : f.units) {
            heroes += u.hero;
            if (u.hero) {
                EXPECT_LE(u.figure.b, barTop) << u.name << " at " << Show(u.figure) << " stands behind the spell bar";
            }
        }
        EXPECT_EQ(heroes, 10);
    }
}

// The five-hero arena: the front rival stands before two rows of two. The front target's
// readout (its health label and the marker's "Target" line) stands clear of every bar behind it,
// and the bars stand apart from each other, at every screen shape.
TEST(UnitLayout, TheArenasFrontTargetsReadoutStandsClearOfTheRowsBehind) {
    for (const Aspect& a : kAspects) {
        SCOPED_TRACE(a.name);
        ScreenShape shape(a.value);
        // Every hero and rival at its place, and the front rival marked with its readout shown.
        auto marked = [] {
            BattleManager* m = BattleManager::bm.get();
            if (!m || !m->targetCursor || !m->target || !m->hpText || m->hpText->text.empty()) return false;
            for (const BaseCharacterClass* c : m->gameObject()->world().FindObjectsOfType<BaseCharacterClass>())
                if (!(c->gameObject()->transform.position() == c->startPosition)) return false;
            return true;
        };
        Field f(scenes::kFiveHeroArena, stage_run::CampaignParty(1), false, marked);
        for (size_t i = 0; i < f.units.size(); ++i)
            for (size_t j = i + 1; j < f.units.size(); ++j) {
                const Unit &p = f.units[i], &q = f.units[j];
                EXPECT_FALSE(Overlap(p.frame, q.frame))
                    << "the health frames of " << p.name << " at " << Show(p.frame) << " and " << q.name << " at " << Show(q.frame);
            }
        BattleManager* bm = BattleManager::bm.get();
        ASSERT_TRUE(bm && marked());
        Camera* cam = MainCamera::Find(*f.w)->GetComponent<Camera>();
        Text* label = bm->hpText.get();
        GameObject* target = bm->target.get();
        GameObject* marker = bm->targetCursor->Find("Marker");
        ASSERT_TRUE(marker);
        const float half = marker->GetComponent<Model>()->size.y * marker->transform.localScale.y / 2;
        Vector2 top;
        ASSERT_TRUE(cam->WorldToScreenPoint(marker->transform.position() + Vector3::up() * half, top));
        const Box line = BoxOf({top.x - BattleManager::kTargetLineHalfWidth, top.y, 2 * BattleManager::kTargetLineHalfWidth,
                                BattleManager::kTargetLineHeight});
        const Box health = BoxOf(text_ink::Ink(*label, ComputeRect(label->gameObject())));
        int behind = 0;
        for (const Unit& u : f.units) {
            if (u.hero || u.name == target->name || u.frame.empty()) continue;
            ++behind;
            EXPECT_FALSE(Overlap(health, u.frame)) << "\"" << label->text << "\" at " << Show(health) << " and " << u.name
                                                   << "'s health frame at " << Show(u.frame);
            EXPECT_FALSE(Overlap(line, u.frame)) << "the marker's line at " << Show(line) << " and " << u.name << "'s health frame at "
                                                 << Show(u.frame);
        }
        EXPECT_EQ(behind, 4) << "four rivals stand behind the target";
    }
}

// The battle scenes of the first stages as content: every part the battle code finds by tag or
// by place is there, the waves are set up, and the back button leads to the world map.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/LootManager.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/SpellBarManager.hpp"
#include "core/MainCamera.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/WorldCanvas.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/TextInk.hpp"

namespace {

// Puts a world of its own into a stage's battle: the constructor goes through the title, loads the
// scene and then picks up the battle manager. A test holds one of these and steps `w` itself. `bm`
// is a plain pointer read once, so it speaks only for the battle loaded here, not for a scene
// loaded later.
struct StageScene {
    GameWorld w;
    BattleManager* bm = nullptr;
    explicit StageScene(int stage) {
        auto step = [this] { w.Frames(1); };
        stage_run::EnterTitle(*w, step);
        // Stage scenes start at build index 5: stage 1 loads 5, stage 4 loads 8. The title must
        // come first, as it brings up what the battle scene relies on.
        w->LoadSceneNow(stage + 4);
        bm = BattleManager::bm.get();
    }
};

}  // namespace

TEST(BattleScenes, EveryStageCarriesThePartsTheBattleFinds) {
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        StageScene s(stage);
        // ASSERT guards what is dereferenced below and ends the whole test, later stages included;
        // EXPECT lets the remaining checks run.
        ASSERT_TRUE(s.bm);
        EXPECT_EQ(s.bm->gameObject()->tag, "BattleManager");
        EXPECT_TRUE(SpellAnnouncer::Find(*s.w));
        EXPECT_TRUE(LootManager::Find(*s.w));
        GameObject* bar = s.w->FindWithTag("SpellBarManager");
        ASSERT_TRUE(bar);
        EXPECT_TRUE(bar->GetComponent<SpellBarManager>());
        // Pointer equality: the manager must hold the very component found by tag, not just some
        // spell bar.
        EXPECT_EQ(s.bm->spellMngr.get(), bar->GetComponent<SpellBarManager>());
        MainCamera* director = MainCamera::Find(*s.w);
        ASSERT_TRUE(director);
        EXPECT_TRUE(director->GetComponent<Camera>());
        // Read before the test steps a frame, so this is the camera's opening mode.
        EXPECT_EQ(director->cameraMode, CameraModes::Incomming);
        ASSERT_EQ(s.bm->positions.size(), 5u);
        for (const Ref<GameObject>& p : s.bm->positions) EXPECT_TRUE(p);
        for (const Ref<GameObject>* banner : {&s.bm->flyInTextLeft, &s.bm->flyInTextRight}) {
            ASSERT_TRUE(*banner);
            EXPECT_EQ((*banner)->childCount(), 3u);
            EXPECT_TRUE((*banner)->GetComponent<Animator>());
            // The text is reached by child index, so the order of a banner's three children
            // matters: the middle one must carry it.
            EXPECT_TRUE((*banner)->GetChild(1)->GetComponent<Text>());
        }
        EXPECT_TRUE(s.bm->enemyText);
        EXPECT_TRUE(s.bm->hpText);
        EXPECT_TRUE(s.bm->targetCursorPrefab);
        EXPECT_TRUE(s.bm->evilSpawn);
        EXPECT_TRUE(s.bm->newBestTimeIndicator);
        // The indicator must be in the scene yet start hidden.
        EXPECT_FALSE(s.bm->newBestTimeIndicator->activeSelf());
        // The controller took the battle's widgets and started the fight.
        GameController* gc = GameController::gameController.get();
        EXPECT_EQ(gc->enemyText.get(), s.bm->enemyText.get());
        EXPECT_EQ(gc->mainLight.get(), s.bm->mainLight.get());
        EXPECT_TRUE(gc->inCombat);
        EXPECT_EQ(gc->bm.get(), s.bm);
        // Waves: a static list for every wave but the last, whose enemies fill the spawn points.
        EXPECT_TRUE(s.bm->staticEnemies);
        EXPECT_GE(s.bm->waves, 2);
        EXPECT_EQ(s.bm->enemiesPerWave, static_cast<int32_t>(s.bm->enemies.size()));
        // Each enemy of the last wave needs a spawn point of its own, so five is the most it can
        // hold.
        EXPECT_LE(s.bm->finalWave.size(), s.bm->positions.size());
        // Counts by tag over the whole scene: a stray object tagged "Enemy" would break this even
        // with the wave list intact.
        EXPECT_EQ(s.w->FindGameObjectsWithTag("Enemy").size(), s.bm->enemies.size());
        // The party has five entries whatever the roster; a place without a hero is a null entry,
        // so only the front one is required here.
        EXPECT_EQ(s.bm->party.size(), 5u);
        EXPECT_TRUE(s.bm->party[0]) << "the free Knight stands in the front slot";
    }
}

TEST(BattleScenes, FormationMarkersComeWithTheController) {
    StageScene s(1);
    GameController* gc = GameController::gameController.get();
    // Both sizes are asserted first, since entry 0 is read directly below.
    ASSERT_EQ(gc->slotPositions5Man.size(), 5u);
    ASSERT_EQ(gc->slotPositions10Man.size(), 10u);
    for (const Ref<GameObject>& m : gc->slotPositions5Man) ASSERT_TRUE(m) << "the markers survive scene loads";
    EXPECT_EQ(s.bm->party[0]->transform.position(), gc->slotPositions5Man[0]->transform.position());
    // Heroes stand on the near side of the field, enemies on the far side: every hero's marker
    // nearer the camera's end of the field than every enemy's spawn point.
    float farthestHero = -1e9f, nearestEnemy = 1e9f;
    // The highest z of both hero formations is set against the lowest z of the spawn points, so
    // the single comparison below covers every pair. The starting values of -1e9 and 1e9 give way
    // to the first marker seen.
    for (const Ref<GameObject>& m : gc->slotPositions5Man) farthestHero = std::max(farthestHero, m->transform.position().z);
    for (const Ref<GameObject>& m : gc->slotPositions10Man) farthestHero = std::max(farthestHero, m->transform.position().z);
    for (const Ref<GameObject>& p : s.bm->positions) nearestEnemy = std::min(nearestEnemy, p->transform.position().z);
    EXPECT_LT(farthestHero, nearestEnemy);
}

TEST(BattleScenes, BackButtonReturnsToTheWorldMap) {
    StageScene s(2);
    ASSERT_TRUE(ui::ClickPath(*s.w, "Battle/Canvas/BackButton"));
    // The click is followed by a frame before the confirm box is looked up; that box is a spawned
    // copy, hence the "(Clone)" in its path.
    s.w.Frames(1);
    // The battle is still being fought: leaving it is asked first.
    EXPECT_EQ(s.w->activeSceneIndex(), scenes::Stage(2));
    ASSERT_TRUE(ui::ClickPath(*s.w, "Battle/Canvas/ConfirmBox(Clone)/Buttons/FirstButton"));
    s.w.Frames(1);
    EXPECT_EQ(s.w->activeSceneIndex(), scenes::kWorldMap);
}

TEST(BattleScenes, StageFourEndsWithTheDarkWolf) {
    StageScene s(4);
    // Calling `back()` on an empty vector is undefined, so this has to stop the test.
    ASSERT_FALSE(s.bm->finalWave.empty());
    EXPECT_EQ(s.bm->finalWave.back().name(), "DarkWolfBoss");
    // The pack leader stands behind the two front places its pack takes.
    EXPECT_GE(s.bm->finalWave.size(), 3u);
}

TEST(BattleScenes, TheFlyInHandsOverToTheBattleViewOnceTheWaveStandsInPlace) {
    StageScene s(1);
    MainCamera* director = MainCamera::Find(*s.w);
    ASSERT_TRUE(director);
    // At 60 frames a second this is one second in, half of the two seconds the wave needs.
    s.w.Frames(60);
    EXPECT_EQ(director->cameraMode, CameraModes::Incomming) << "the wave is still arriving";
    EXPECT_FALSE(s.bm->waveInPlace());
    // The wave shows its bars 2 s after the scene has loaded: the ordinary view follows.
    ASSERT_TRUE(s.w.FramesUntil([&] { return director->cameraMode == CameraModes::Manual; }, 90));
    EXPECT_TRUE(s.bm->waveInPlace());
    // Two frames in the new mode let the camera take its place before the exact comparison of
    // positions.
    s.w.Frames(2);
    EXPECT_EQ(director->gameObject()->transform.position(), director->manualPositioner->transform.position());
    // Both sides are in front of the camera, the party included.
    Camera* cam = director->GetComponent<Camera>();
    Vector2 screen;
    // The screen point is an out parameter, so it is only read once the projection has succeeded.
    ASSERT_TRUE(cam->WorldToScreenPoint(s.bm->party[0]->transform.position(), screen));
    EXPECT_GT(screen.y, 0.0f);
    EXPECT_LT(screen.y, 1080.0f);
}

namespace {
// True when the two rectangles share some area. The comparisons are strict, so touching edges do
// not count: with a at x 0 and 10 wide and b at x 10, `b.x < a.x + a.width` is 10 < 10, which is
// false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

TEST(BattleScenes, TheTargetsHealthLabelSitsOnItsOwnFrameNotOnAHerosBar) {
    StageScene s(1);
    MainCamera* director = MainCamera::Find(*s.w);
    ASSERT_TRUE(s.w.FramesUntil([&] { return director->cameraMode == CameraModes::Manual && s.bm->target; }, 400));
    s.w.Frames(2);
    Text* label = s.bm->hpText.get();
    ASSERT_TRUE(label);
    ASSERT_FALSE(label->text.empty());
    const Rect at = ComputeRect(label->gameObject());
    Camera* cam = director->GetComponent<Camera>();
    GameObject* hero = s.bm->party[0].get();
    ASSERT_TRUE(hero);
    for (GameObject* bar : {hero->Find("HealthFrame/Frame/HealthBar"), hero->Find("HealthFrame/Frame/SwingBar")}) {
        ASSERT_TRUE(bar);
        Rect r;
        // The bars live on a canvas in the world, so they are projected to the screen first; only
        // then can they be compared with the label's rectangle.
        ASSERT_TRUE(ui::WorldCanvasRectOnScreen(*cam, bar, r));
        EXPECT_FALSE(Overlap(at, r)) << bar->name << " of the hero at " << r.x << "," << r.y;
    }
    GameObject* targetBar = s.bm->target->Find("HealthFrame/Frame/HealthBar");
    ASSERT_TRUE(targetBar);
    Rect own;
    ASSERT_TRUE(ui::WorldCanvasRectOnScreen(*cam, targetBar, own));
    // Screen y grows upwards. For a bar at y 500 that is 12 high, the label's lower edge must lie
    // from 512 up to, but not including, 572.
    EXPECT_GE(at.y, own.y + own.height) << "above the target's own bar";
    EXPECT_LT(at.y, own.y + own.height + 60) << "close to it";
    // The label's centre may be off the bar's centre by at most half the bar's width, so it stays
    // somewhere over the bar.
    EXPECT_NEAR(at.x + at.width / 2, own.x + own.width / 2, own.width / 2) << "over it";
}

TEST(BattleScenes, TheIntroBannerFliesInAndLeavesAndTheWaveBannerComesBack) {
    StageScene s(1);
    GameObject* left = s.bm->flyInTextLeft.get();
    GameObject* right = s.bm->flyInTextRight.get();
    ASSERT_TRUE(left && right);
    s.w.Frames(30);
    EXPECT_FLOAT_EQ(ui::GroupAlpha(left), 1) << "\"Stage 1\" is shown as the battle opens";
    EXPECT_FLOAT_EQ(ui::GroupAlpha(right), 1) << "\"Fight!\"";
    // Three seconds since the load, counting the 30 frames before.
    s.w.Frames(150);
    EXPECT_FLOAT_EQ(ui::GroupAlpha(left), 0) << "the intro has left the screen";
    EXPECT_FLOAT_EQ(ui::GroupAlpha(right), 0);
    // The next wave plays both banners again; they leave by themselves once more.
    for (GameObject* banner : {left, right}) banner->GetComponent<Animator>()->SetTrigger("FlyIn");
    // The test has just set the triggers itself, so the replay does not depend on the party
    // beating a wave.
    s.w.Frames(30);
    EXPECT_FLOAT_EQ(ui::GroupAlpha(left), 1);
    s.w.Frames(150);
    EXPECT_FLOAT_EQ(ui::GroupAlpha(left), 0);
    EXPECT_FLOAT_EQ(ui::GroupAlpha(right), 0);
}

// A boss stands taller than its marker: the health label over the boss's frame must still keep
// off the marker's "Target" line drawn just above the marker.
TEST(BattleScenes, TheTargetsHealthLabelKeepsOffTheMarkersLineOverABoss) {
    GameWorld w(1);
    stage_run::EnterTitle(*w, [&] { w.Frames(1); });
    // The roster has to be set between the title and the scene load, which is why this test does
    // not use `StageScene`.
    stage_run::SetRoster(stage_run::CampaignParty(9));
    w->LoadSceneNow(scenes::Stage(10));
    BattleManager* bm = BattleManager::bm.get();
    MainCamera* director = MainCamera::Find(*w);
    ASSERT_TRUE(bm && director);
    // Evaluated afresh at every call, because the target can change or go away. The null check
    // comes first so that the name is only read from a live target.
    auto bossTargeted = [&] {
        GameObject* t = bm->target.get();
        return t && t->name == "BlindSwordsman(Clone)" && bm->targetCursor && director->cameraMode == CameraModes::Manual;
    };
    ASSERT_TRUE(w.FramesUntil(bossTargeted, 60 * 180));
    Camera* cam = director->GetComponent<Camera>();
    int checked = 0;
    // Samples every 30 frames for at most 1200, so up to 40 times, and stops once the boss is no
    // longer the target. A `continue` still runs the step, so skipped samples advance the fight
    // too.
    for (int frame = 0; frame < 20 * 60 && bossTargeted(); frame += 30, w.Frames(30)) {
        Text* label = bm->hpText.get();
        ASSERT_TRUE(label);
        if (label->text.empty()) continue;
        GameObject* marker = bm->targetCursor->Find("Marker");
        ASSERT_TRUE(marker);
        // Half the marker's height in the world: a model 2 high at scale 0.5 gives 0.5. Going up
        // by that from its centre reaches its top.
        const float half = marker->GetComponent<Model>()->size.y * marker->transform.localScale.y / 2;
        Vector2 top;
        if (!cam->WorldToScreenPoint(marker->transform.position() + Vector3::up() * half, top)) continue;
        // The strip kept free for the line is 80 wide and centred on the marker's top: for x 500
        // it spans 460 to 540, rising from the top's y.
        const Rect line{top.x - 40, top.y, 80, BattleManager::kTargetLineHeight};
        const Rect at = text_ink::Ink(*label, ComputeRect(label->gameObject()));
        EXPECT_FALSE(text_ink::Overlap(at, line)) << "\"" << label->text << "\" at " << at.x << "," << at.y << " and the marker's line at "
                                                  << line.x << "," << line.y;
        ++checked;
    }
    // Without this, a run in which every sample was skipped would pass with nothing compared.
    EXPECT_GT(checked, 0);
}

// Scene music, the options switches and the volume, and the sound bank's synthesis.
#include <gtest/gtest.h>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/FadeMusic.hpp"
#include "frontend/OptionsMenu.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Audio.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/ui/Ui.hpp"
#include "core/SceneIndex.hpp"
#include "tests/support/CodeBox.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ReturningPlayer.hpp"
#include "tests/support/TitleWorld.hpp"

namespace {
// The world these tests run in starts with no music objects and an empty shared music reference. A
// test adds its own with Music() and moves time with Steps(), so the levels it checks come only
// from the musics it made.
struct MusicWorld : test_support::TitleWorld {
    // The title screen's own menu music goes: each test plays the musics it makes.
    MusicWorld() {
        for (FadeMusic* f : w->FindObjectsOfType<FadeMusic>(true)) w->DestroyImmediate(f->gameObject());
        // The reference is static and so outlives any one world. It is emptied after the objects
        // are destroyed, so that the first music a test makes can become the current one.
        FadeMusic::fadeMusic = Ref<FadeMusic>();
    }
    // A music object of this scene, as the scene data writes one.
    FadeMusic* Music(const std::string& name, float volume, bool menu) {
        // The volume given is the music's full level: a cross-fade scales the source between 0 and
        // this value. The menu flag is what marks a music as one that carries on between menu
        // scenes.
        GameObject* g = w->CreateObject(name);
        auto* src = g->AddComponent<AudioSource>();
        src->volume = volume;
        auto* music = g->AddComponent<FadeMusic>();
        music->mainMenuMusic = menu;
        g->AddComponent<KeepAcrossScenes>();
        return music;
    }
    // Steps of 1/8 s, exact in binary.
    void Steps(int n) {
        // Eight steps make one second, so a five-second fade takes 40 steps.
        for (int i = 0; i < n; ++i) w->Step(0.125f);
    }
};
}  // namespace

TEST(Music, MenuMusicKeepsPlayingFromOneMenuSceneToTheNext) {
    MusicWorld m;
    FadeMusic* first = m.Music("MenuMusic", 0.6f, true);
    // One step before the load lets the first music become the current one; the copy that arrives
    // with the world map then finds it already in place.
    m.Steps(1);
    EXPECT_EQ(FadeMusic::fadeMusic.get(), first);
    m.w->LoadSceneNow(scenes::kWorldMap);  // the world map brings its own menu music
    m.Steps(1);
    EXPECT_EQ(FadeMusic::fadeMusic.get(), first) << "the music survived the load and plays on";
    int menuMusics = 0;
    // The flag adds 0 or 1, so this counts the menu musics left, inactive ones included.
    for (FadeMusic* f : m.w->FindObjectsOfType<FadeMusic>(true)) menuMusics += f->mainMenuMusic;
    EXPECT_EQ(menuMusics, 1) << "the new copy removed itself";
}

TEST(Music, ACrossFadeBlendsBothForFiveSecondsAndEndsOnTheNewVolumeExactly) {
    MusicWorld m;
    FadeMusic* menu = m.Music("MenuMusic", 0.8f, true);
    m.Steps(1);
    FadeMusic* battle = m.Music("BattleMusic", 0.7f, false);
    m.Steps(1);  // the fade starts in the new music's first frame
    m.Steps(19);
    ASSERT_NE(menu->gameObject(), nullptr);
    EXPECT_EQ(FadeMusic::fadeMusic.get(), menu) << "the new music takes over only when its fade ends";
    // The fade gains 0.2 per second, and the step that starts it adds nothing. After 19 more steps
    // p is 0.2 * 0.125 * 19 = 0.475, so the old music stands at 0.8 * 0.525 = 0.42 and the new one
    // at 0.7 * 0.475 = 0.3325.
    const float p = 0.2f * 0.125f * 19;  // the progress written at the last step
    EXPECT_NEAR(menu->source()->volume, 0.8f * (1 - p), 1e-5f);
    EXPECT_NEAR(battle->source()->volume, 0.7f * p, 1e-5f);
    m.w->timeScale = 0;  // paused: both volumes hold
    // The held levels are read after one paused step, so a last write made during that step is
    // already in them. The 40 steps that follow would be enough to finish the whole fade if paused
    // time still counted.
    m.Steps(1);
    const float heldOld = menu->source()->volume, heldNew = battle->source()->volume;
    m.Steps(40);
    EXPECT_EQ(menu->source()->volume, heldOld);
    EXPECT_EQ(battle->source()->volume, heldNew);
    m.w->timeScale = 1;
    // 19 of the 40 steps were done before the pause, which leaves 21; 30 steps finish the fade
    // with some to spare.
    m.Steps(30);
    EXPECT_EQ(FadeMusic::fadeMusic.get(), battle);
    EXPECT_EQ(m.w->Find("MenuMusic"), nullptr);
    EXPECT_EQ(battle->source()->volume, 0.7f) << "not the last blended step below it";
}

TEST(Music, TheBattleTrackFollowsTheStagesCleared) {
    struct Row {
        int cleared;
        // Each pair of rows stands on both sides of a change: the track moves on at 11, 21 and 31
        // cleared, not at 10, 20 and 30.
        size_t track;
    } rows[] = {{0, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {30, 2}, {31, 3}, {40, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cleared);
        EXPECT_EQ(ChangeMusicByProgress::TrackFor(r.cleared), r.track);
    }
    MusicWorld m;
    // The count is set before the load so that the scene's music can pick by it. It differs on
    // purpose from the stage loaded: 21 cleared means track 2, whatever stage is being played.
    PartyManager::pm->levelsCleared = 21;
    m.w->LoadSceneNow(scenes::Stage(3));
    m.Steps(1);
    AudioSource* src = nullptr;
    for (ChangeMusicByProgress* c : m.w->FindObjectsOfType<ChangeMusicByProgress>()) src = c->src.get();
    // The pointer stays null if the scene holds no such component, so this stops the test before
    // the clip is read.
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->clip, "MountainBattle");
    EXPECT_TRUE(src->isPlaying());
}

TEST(Options, TheVolumeSliderSetsTheListenerAndTheRecordsVolume) {
    MusicWorld m;
    PartyManager::pm->masterVolume = 0.4f;
    m.w->LoadSceneNow(scenes::kWorldMap);
    // The panel is switched on by hand, and the step after it lets the slider take up the saved
    // volume before it is read.
    m.w->Find("Canvas/OptionsPanel")->SetActive(true);
    m.Steps(1);
    auto* slider = m.w->Find("Canvas/OptionsPanel/Volume")->GetComponent<Slider>();
    EXPECT_EQ(slider->value, 0.4f) << "the slider starts at the saved volume";
    EXPECT_EQ(AudioListener::volume, 0.4f);
    slider->SetValue(0.75f);
    EXPECT_EQ(AudioListener::volume, 0.75f);
    EXPECT_EQ(PartyManager::pm->masterVolume, 0.75f);
}

TEST(Options, SwitchesShowTheirFlagAndWriteIt) {
    MusicWorld m;
    GameController* gc = GameController::gameController.get();
    // The two flags get opposite values, so a switch tied to the wrong flag, or one that ignores
    // its flag, shows up here.
    gc->enableSpellQueueing = true;
    gc->enableDescriptions = false;
    m.w->LoadSceneNow(scenes::kWorldMap);
    m.w->Find("Canvas/OptionsPanel")->SetActive(true);
    m.Steps(1);
    auto* queue = m.w->Find("Canvas/OptionsPanel/SpellQueueing")->GetComponent<Toggle>();
    auto* hints = m.w->Find("Canvas/OptionsPanel/SpellDescriptions")->GetComponent<Toggle>();
    EXPECT_TRUE(queue->isOn);
    EXPECT_FALSE(hints->isOn);
    EXPECT_TRUE(gc->enableSpellQueueing) << "showing the flag writes nothing new";
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/OptionsPanel/SpellQueueing"));
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/OptionsPanel/SpellDescriptions"));
    EXPECT_FALSE(gc->enableSpellQueueing);
    EXPECT_TRUE(gc->enableDescriptions);
    const bool before = gc->useAlternateMenuTheme;
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/OptionsPanel/MotionBlur"));
    EXPECT_EQ(gc->useAlternateMenuTheme, before) << "the motion-blur switch changes nothing";
}

// A switch that is off draws no check; a box stands where the check goes, so the player sees a
// switch there and that it is off (without it an off switch was a bare bar with a gap).
TEST(Options, EverySwitchShowsABoxWhereItsCheckGoesWhenOff) {
    MusicWorld m;
    GameController* gc = GameController::gameController.get();
    // Clearing these flags does not settle every switch, as motion blur follows none of them; one
    // still on is clicked off in the loop below.
    gc->enableSpellQueueing = gc->enableDescriptions = gc->useAlternateMenuTheme = false;
    m.w->LoadSceneNow(scenes::kWorldMap);
    GameObject* panel = m.w->Find("Canvas/OptionsPanel");
    panel->SetActive(true);
    m.Steps(1);
    int switches = 0;
    for (GameObject* sw : panel->children()) {
        auto* toggle = sw->GetComponent<Toggle>();
        // The panel also holds controls that are no switches, such as the volume slider.
        if (!toggle) continue;
        ++switches;
        SCOPED_TRACE(sw->name);
        if (toggle->isOn) {
            ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/OptionsPanel/" + sw->name));
        }
        // A step passes after any click, so that what is drawn has caught up with the switch.
        m.Steps(1);
        GameObject* check = sw->Find("Check");
        ASSERT_TRUE(check);
        EXPECT_FALSE(check->activeInHierarchy() && check->GetComponent<Image>()->enabled()) << "the check shows when off";
        const Vector2 at = ComputeRect(check).center();
        const Color bar = sw->GetComponent<Image>()->color;
        bool boxed = false;
        for (GameObject* part : sw->children()) {
            auto* img = part->GetComponent<Image>();
            if (part == check || !img || !part->activeInHierarchy() || !img->enabled()) continue;
            // A part counts as the box only if it covers the centre of the check's place and can
            // be seen there: its colour must differ from the bar's and must not be fully
            // transparent.
            boxed = boxed || (ComputeRect(part).Contains(at) && !(img->color == bar) && img->color.a > 0);
        }
        EXPECT_TRUE(boxed) << "nothing marks where the check goes";
    }
    // The exact count also keeps the test from passing on a panel where the loop found no switch.
    EXPECT_EQ(switches, 3) << "spell queueing, spell descriptions, motion blur (the theme's is the debug menu's)";
}

TEST(Options, TheAlternateThemeSwitchDrawsTheMenusFlatForTheRun) {
    MusicWorld m;
    GameController* gc = GameController::gameController.get();
    ASSERT_FALSE(gc->useAlternateMenuTheme);
    AsReturningPlayer();
    m.w->LoadSceneNow(scenes::kMainMenu);
    m.Steps(2);
    // The switch is the debug menu's, behind its code on the help screen.
    code_box::Enter(m.w, "TraceUsR71");
    const std::string sw = "HelpCanvas/DebugMenu/AlternateTheme";
    auto* scaler = m.w->Find("Canvas")->GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referencePixelsPerUnit, CanvasScaler::kDefaultPixelsPerUnit);
    EXPECT_EQ(CanvasScaler::IconFrameFactor(m.w->Find("Canvas/Buttons")), 1.0f);
    auto* toggle = m.w->Find(sw)->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn);
    ASSERT_TRUE(ui::ClickPath(*m.w, sw));
    EXPECT_TRUE(gc->useAlternateMenuTheme);
    m.Steps(1);
    // Zero pixels per unit stands for the flat look, and the icon frame factor goes from 1 to 0
    // with it.
    EXPECT_EQ(scaler->referencePixelsPerUnit, 0.0f);
    EXPECT_EQ(CanvasScaler::IconFrameFactor(m.w->Find("Canvas/Buttons")), 0.0f) << "icons drawn without frames";
    // Off again, the canvas keeps the flat look until its scene is loaded anew.
    ASSERT_TRUE(ui::ClickPath(*m.w, sw));
    EXPECT_FALSE(gc->useAlternateMenuTheme);
    m.Steps(1);
    EXPECT_EQ(scaler->referencePixelsPerUnit, 0.0f);
    m.w->LoadSceneNow(scenes::kMainMenu);
    m.Steps(1);
    // The canvas is looked up again after each load, because the scaler found earlier belonged to
    // the scene that was replaced.
    EXPECT_EQ(m.w->Find("Canvas")->GetComponent<CanvasScaler>()->referencePixelsPerUnit, CanvasScaler::kDefaultPixelsPerUnit);
    // On for the run: the world map and the character menu take it as they load.
    gc->useAlternateMenuTheme = true;
    m.w->LoadSceneNow(scenes::kMainMenu);
    m.Steps(1);
    EXPECT_EQ(m.w->Find("Canvas")->GetComponent<CanvasScaler>()->referencePixelsPerUnit, 0.0f);
    // The character menu has a canvas scaler of its own, so it is checked apart from the main
    // canvas.
    EXPECT_EQ(m.w->Find("CharacterMenu")->GetComponent<CanvasScaler>()->referencePixelsPerUnit, 0.0f);
    m.w->LoadSceneNow(scenes::kWorldMap);
    m.Steps(1);
    EXPECT_EQ(m.w->Find("Canvas")->GetComponent<CanvasScaler>()->referencePixelsPerUnit, 0.0f);
}

TEST(SoundBank, EveryClipOfTheContentSynthesisesAndIsRepeatable) {
    std::vector<ClipDescription> clips = ClipsFromContent(*RealContent());
    ASSERT_GE(clips.size(), 8u);
    bool hasMenuTheme = false;
    for (const ClipDescription& c : clips) {
        SCOPED_TRACE(c.name);
        hasMenuTheme |= c.name == "MenuTheme";
        std::vector<float> a = SynthesizeClip(c, 8000), b = SynthesizeClip(c, 8000);
        ASSERT_FALSE(a.empty());
        // The samples must match exactly, so any noise or variation in a clip has to come out the
        // same on each run.
        EXPECT_EQ(a, b);
        // Samples must stay within -1 to 1; a NaN fails here too, since it compares false.
        for (float s : a) ASSERT_LE(std::abs(s), 1.0f);
    }
    EXPECT_TRUE(hasMenuTheme);
}

TEST(SoundBank, ToneLengthsAndNotesFollowTheirDescription) {
    ClipDescription tone = ClipFromJson({{"name", "Beep"}, {"frequency", 1000}, {"duration", 0.5}}, "test");
    // Half a second at 8000 samples per second gives 4000 samples.
    EXPECT_EQ(SynthesizeClip(tone, 8000).size(), 4000u);
    // A note is written as name and octave, a colon, then its length in beats; a dash in place of
    // the name is a rest.
    ClipDescription tune =
        ClipFromJson({{"name", "Tune"}, {"tempo", 120}, {"notes", {"A4:1", "-:2", "C#5:1"}}}, "test");
    ASSERT_EQ(tune.notes.size(), 3u);
    // Semitones count from A4 as 0: A#4 is 1, B4 is 2, C5 is 3 and C#5 is 4.
    EXPECT_EQ(tune.notes[2].semitone, 4.0f);
    EXPECT_TRUE(tune.notes[1].rest);
    // The rest takes up time like a note: 1 + 2 + 1 beats at half a second each make 2 seconds, or
    // 16000 samples.
    EXPECT_EQ(SynthesizeClip(tune, 8000).size(), 16000u) << "four beats at 120 per minute";
    // Bad descriptions fail while they are being read, before any sound is made from them.
    EXPECT_THROW(ClipFromJson({{"name", "Bad"}, {"notes", {"H4:1"}}}, "test"), std::runtime_error);
    EXPECT_THROW(ClipFromJson({{"name", "Bad"}, {"pitch", 3}}, "test"), std::runtime_error);
    EXPECT_THROW(ClipFromJson({{"name", "Bad"}, {"volume", 4}}, "test"), std::runtime_error);
}

/*
 * Passes the role of playing music from one object to the next through the shared reference
 * fadeMusic. A music object's Start claims that reference at once, removes its own object when
 * menu music already plays, or starts a routine that blends the volumes, destroys the old object
 * and then claims the reference. ChangeMusicByProgress works apart from this: it chooses a clip by
 * stages cleared and plays it on the audio source beside it.
 */
#include "frontend/FadeMusic.hpp"

#include "core/PartyManager.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"

WorldLocal<Ref<FadeMusic>> FadeMusic::fadeMusic;
PB_STATIC_RESET([] { FadeMusic::fadeMusic.reset(); });

REGISTER_COMPONENT(FadeMusic) {
    t.Field("rate", &FadeMusic::rate)
        .Doc("Cross-fade progress per second of game time; a fade takes 1 / rate seconds.")
        .Field("mainMenuMusic", &FadeMusic::mainMenuMusic)
        .Doc("This is the menu music, which plays on from one menu scene to the next.")
        .Method("UnparentFromBattlemanager", &FadeMusic::UnparentFromBattlemanager);
}
REGISTER_COMPONENT(KeepAcrossScenes) {}
REGISTER_COMPONENT(ChangeMusicByProgress) {
    t.Field("tracks", &ChangeMusicByProgress::tracks)
        .Doc("The scene's tracks by campaign progress: the first up to 10 stages cleared, then one per further ten.");
}

AudioSource* FadeMusic::source() const { return GetComponent<AudioSource>(); }

void FadeMusic::Start() {
    FadeMusic* playing = fadeMusic.get();
    if (playing == this) return;
    if (playing && playing->mainMenuMusic && mainMenuMusic) {
        // The menu music plays on; this copy goes.
        world().Destroy(gameObject());
        return;
    }
    if (playing) {
        StartRoutine(FadeOldMusic());
        return;
    }
    fadeMusic = this;
}

// Both starting volumes are read before the first step, since the loop overwrites them. With rate
// 0.2 and frames of 0.1 s, p grows by 0.02 a frame and the fade takes about 5 s. rate must be
// above zero, or p never reaches 1.
Routine FadeMusic::FadeOldMusic() {
    AudioSource* own = source();
    const FadeMusic* old = fadeMusic.get();
    const float oldStart = old && old->source() ? old->source()->volume : 0.0f;
    const float newStart = own ? own->volume : 0.0f;
    float p = 0;
    while (p < 1.0f) {
        // The old music is whichever is playing at this step.
        if (FadeMusic* o = fadeMusic.get(); o && o != this)
            if (AudioSource* s = o->source()) s->volume = oldStart + (0.0f - oldStart) * p;
        if (AudioSource* s = source()) s->volume = newStart * p;
        p += rate * world().deltaTime();
        co_await NextFrame();
    }
    // The old object goes before the reference moves on; after the assignment nothing here would
    // lead to it.
    if (FadeMusic* o = fadeMusic.get(); o && o != this) world().Destroy(o->gameObject());
    fadeMusic = this;
    // The fade ends on the new music's own volume, not on the last blended step below it.
    if (AudioSource* s = source()) s->volume = newStart;
}

void FadeMusic::UnparentFromBattlemanager() {
    if (gameObject()->parent() && GetComponent<KeepAcrossScenes>()) gameObject()->SetParent(nullptr);
}

void KeepAcrossScenes::Start() {
    if (gameObject()->parent()) gameObject()->SetParent(nullptr);
    world().DontDestroyOnLoad(gameObject());
}

size_t ChangeMusicByProgress::TrackFor(int levelsCleared) {
    if (levelsCleared > 30) return 3;
    if (levelsCleared > 20) return 2;
    if (levelsCleared > 10) return 1;
    return 0;
}

void ChangeMusicByProgress::Start() {
    src = GetComponent<AudioSource>();
    AudioSource* s = src.get();
    if (!s || tracks.empty()) return;
    const size_t pick = TrackFor(PartyManager::pm ? PartyManager::pm->levelsCleared : 0);
    // With two tracks and 35 stages cleared, pick 3 becomes 1, the last track. The empty check
    // above keeps size() - 1 from wrapping around.
    s->clip = tracks[std::min(pick, tracks.size() - 1)];
    s->Play();
}

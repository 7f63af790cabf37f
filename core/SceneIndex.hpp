#pragma once
#include <initializer_list>
// The build index of every scene that code loads or asks for by number, in one place. The
// campaign's stage N is scene N + 4.

namespace scenes {

inline constexpr int kTitleScreen = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kLoading = 2;
inline constexpr int kIntro = 3;
inline constexpr int kFirstStage = 5;  // stage 1
inline constexpr int kLastStage = 44;  // stage 40
inline constexpr int kSimulator = 45;
inline constexpr int kWorldMap = 46;
inline constexpr int kFiveHeroArena = 47;
inline constexpr int kFirstChallenge = 48;
inline constexpr int kLastChallenge = 54;
inline constexpr int kTenHeroArena = 56;
inline constexpr int kCoopBattle = 57;
inline constexpr int kVersusBattle = 58;
inline constexpr int kExploreMode = 59;
inline constexpr int kSandwyrmRaid = 61;
inline constexpr int kDragonRaid = 62;

constexpr int Stage(int stage) { return stage + 4; }

// Where the way out of a battle leads (its back control, the game-over screen's Back): the
// explore scene once it has been entered in this run, the main menu from the simulator, the
// arenas, the online battles and the sandwyrm raid, the world map from everything else.
constexpr int ReturnAfterBattle(int buildIndex, bool exploreMode) {
    if (exploreMode) return kExploreMode;
    for (int i : {kSimulator, kFiveHeroArena, kTenHeroArena, kCoopBattle, kVersusBattle, kSandwyrmRaid})
        if (i == buildIndex) return kMainMenu;
    return kWorldMap;
}

}  // namespace scenes

#pragma once
// What the battle and the units read of the tutorial and set on it: the stage of its main
// sequence and its quiet mode. The tutorial (front end) is one of these.
#include <cstdint>

#include "core/WorldFinder.hpp"

class TutorialLink : public WorldFinder<TutorialLink> {
public:
    // The main sequence: 0 to 42, 42 = finished.
    int32_t tutorialStage = 0;
    // A scripted tutorial battle runs: no target cursor, no spell descriptions. Not saved.
    bool tutorialMode = false;

protected:
    ~TutorialLink() = default;
};

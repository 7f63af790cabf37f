#pragma once
// The story player of the real title screen, with its dialogue panel and table, stepped in
// exact quarter seconds (the typing interval is set to match).
#include <gtest/gtest.h>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/story/StoryManager.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/TitleWorld.hpp"

struct StoryWorld : test_support::TitleWorld {
    StoryManager* sm = nullptr;
    static constexpr float kStep = 0.25f;

    StoryWorld() {
        sm = StoryManager::sm.get();
        w->Step(kStep);
        sm->textThrottle = kStep;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) w->Step(kStep);
    }
    std::string Typed() const { return sm->dialogueText->text; }
    bool PanelShown() const { return sm->storyDialoguePanel->activeSelf(); }
    bool MarkerShown() const { return sm->triangle->activeSelf(); }
    // Replaces scene n with the given lines.
    void Scene(int n, std::vector<StoryDialogue> lines) { sm->scenes[static_cast<size_t>(n)] = std::move(lines); }
    static StoryDialogue Line(const std::string& text) { return StoryDialogue(0, "Lydia", text, CameraModes::Nullish); }
    static StoryDialogue Break() { return StoryDialogue(0, "", "", CameraModes::Nullish); }
    bool Logged(const std::string& part) const {
        for (const std::string& l : w.world->services().logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

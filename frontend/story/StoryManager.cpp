#include "frontend/story/StoryManager.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"

WorldLocal<Ref<StoryManager>> StoryManager::sm;
PB_STATIC_RESET([] { StoryManager::sm.reset(); });

REGISTER_COMPONENT(StoryManager) {
    t.Field("nameOfTheKing", &StoryManager::nameOfTheKing).Field("currentScene", &StoryManager::currentScene);
}

void StoryManager::Awake() { sm = this; }

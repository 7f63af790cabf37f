#pragma once
// The achievements screen: the table's rows in three category lists, one shown at a time
// under its tab, and each earned row's reward collected by tapping it (gold, or an unlock:
// archers, monks, the XP talisman). It is part of the main menu's scene data, builds its rows
// when the scene starts and stays hidden until a menu button opens it.
#include <string>

#include "platform/engine/GameObject.hpp"

class CategoryButton;
class ScrollRect;

class AchievementMenu : public Component {
public:
    Ref<CategoryButton> activeButton;  // the tab whose list shows
    Ref<ScrollRect> scrollRect;
    Ref<GameObject> indicator;  // the mark that rewards wait; handed to the manager

    void Start() override;
    void OnDestroy() override;
    void ChangeCategory(GameObject* button);
    void ChangeCategoryAt(const std::string& path);
};

// On each row (the row is the button): collects the row's reward.
class AchievementReward : public Component {
public:
    std::string theTitle;  // read from the row's title when tapped

    void Start() override;
    void CollectReward();
    // The unlock rewards by title; false when nothing could be granted (the bag is full).
    bool UnlockNewStuff();
};

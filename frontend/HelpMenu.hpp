#pragma once
// The help screen: categories under tabs, one list shown at a time in a scroll view; the
// developer-notes tab downloads the changelog.
#include <memory>
#include <string>

#include "platform/engine/GameObject.hpp"

class HttpGet;
class Image;
class ScrollRect;
class Text;

// A category tab (also on the achievements screen): shows or hides its list.
class CategoryButton : public Component {
public:
    Ref<GameObject> achievementList;
    Color visible{1, 1, 1, 1};
    Color hidden{0.55f, 0.55f, 0.55f, 1};
    Ref<Image> buttonImage;
    void Awake() override;
    void Click();
};

// What a category tab press does on both screens: the view shows the pressed tab's list, the
// pressed tab opens and the open one closes. Pressing the open tab clicks it twice, so it stays
// open. `active` becomes the pressed tab.
void SwitchCategory(Ref<CategoryButton>& active, ScrollRect* view, GameObject* pressedObject);
// Hides every list tagged "AchievementList" beneath root: each screen only its own lists (the
// help and achievements screens share the tag and live in one scene).
void HideCategoryLists(GameObject* root);

class HelpMenu : public Component {
public:
    Ref<CategoryButton> activeButton;
    Ref<ScrollRect> scrollRect;
    void Start() override;
    void ChangeCategory(GameObject* button);
    void ChangeCategoryAt(const std::string& path);
};

// The developer-notes tab: fetches the changelog (its address is a setting) into notesText,
// as plain text; a failed fetch shows "unavailable".
class PatchNotesButton : public Component {
public:
    Ref<Text> notesText;
    void StartCorout();
    Routine DownloadLatestPatchNotes();
};

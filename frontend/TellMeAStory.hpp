#pragma once
// The intro crawl, the first scene the program opens: the back story is typed letter by
// letter while the text block rises; a few seconds after the last letter an overlay fades in
// and the title screen loads. The skip control loads the title screen at once. The intro also
// fixes the program's frame rate (30) for the whole run.
#include <string>

#include "platform/engine/GameObject.hpp"

class CanvasGroup;
class RectTransform;
class Text;

class TellMeAStory : public Component {
public:
    Ref<RectTransform> textObject;
    Ref<Text> text;
    std::string allText;
    // Seconds per letter.
    float textThrottle = 0.05f;
    Ref<CanvasGroup> blocker;
    Ref<GameObject> skipBtn;
    float timer = 0;
    float scrollSpeed = 0;

    void Start() override;
    void Update() override;
    void ShowSkipButton();
    void OnClickSkipStory();
    Routine AutoTyping();

    // The block rises 3750 units over the first 64 s of running time.
    static float ScrollHeight(float runningTime);
};

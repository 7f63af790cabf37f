#pragma once
#include "platform/engine/WorldLocal.hpp"
// The story player. It lives with the persistent controller object and publishes itself in
// StoryManager::sm when created. It builds the story table from the scenes in content, shows
// one line at a time in its dialogue panel (typed letter by letter; a tap finishes the typing
// or goes on), and carries out the breaks: a break hands control back to the menu, the map or
// the battle, and ends the scene on the menu and the map. Battles and boss cut-scenes drive it
// through IncrementAndShowDialogue, SceneComplete and its two flags.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/StoryLink.hpp"
#include "frontend/story/StoryDialogue.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Image;
class RectTransform;
class Text;

// The scene and line in progress and the two holds are the story link's (core/StoryLink.hpp).
class StoryManager : public Component, public StoryLink {
public:
    static WorldLocal<Ref<StoryManager>> sm;

    // The speakers of the four recurring characters.
    std::string nameOfTheKing = "King Randolin III";
    std::string nameOfYourAssistant = "Lydia";
    std::string nameOfYourRival = "Falker";
    std::string undeadGeneralName = "Shinreaku";

    // Seconds between two typed letters.
    float textThrottle = 0.03f;
    // The story table, indexed by scene number; list 0 stays empty.
    std::vector<std::vector<StoryDialogue>> scenes;
    // The build index of the scene loaded last.
    int32_t scene = -1;
    bool isTyping = false;
    bool cancelledTyping = false;

    // ---- scene data
    // Portraits in the order king, assistant, rival, undead general, Caira Maeve.
    std::vector<std::string> allSprites;
    Ref<GameObject> storyDialoguePanel;
    Ref<Text> SpeakerText;
    Ref<Text> dialogueText;
    // The continue marker.
    Ref<GameObject> triangle;
    Ref<Image> characterPortait;
    Ref<RectTransform> dialogueBox;
    // The illustration shown during scene 6, and its live copy.
    Prefab theTablet;
    Ref<GameObject> illustration;
    Vector3 startScale{1, 1, 1};

    void Awake() override;
    void Start() override;
    void OnSceneLoaded(int buildIndex) override;

    // Shows line storyStage of currentScene, or carries out the break that stands there.
    void ShowDialogue();
    // The dialogue panel's control: finishes the typing, or goes on to the next line.
    void ButtonPress();
    void IncrementAndShowDialogue() override;
    // The scene is done: on to the next one, from its first line. Shows nothing.
    void SceneComplete();
    Routine AutoTyping();
    // The end of a story battle: the boss's cut-scene that belongs to it, then the completion.
    Routine WaitAndComplete();
    void checkForTutorialDialogues();

    // Builds the story table from the StoryScene objects among this object's children (the
    // table in content). Runs when the component is created, so the roster manager's
    // starting-Knight line always finds it.
    void BuildTable();

    // The bosses' cut-scenes are registered with the story link (StoryLink::RegisterCutscene).
    bool StartCutscene(GameObject* holder, const std::string& componentType) override;
    // The end of a won battle: a story battle (a trigger for the scene in progress, or the
    // ultimate-attack tutorial battle of scene 2) completes its scene.
    void BattleWon() override;

private:
    void ShowLine(const StoryDialogue& line);
    void CarryOutBreak();
    bool StartCutsceneInScene(const std::string& componentType);
    RoutineHandle typing_;
};

// A scene trigger: when its scene loads it plays story scene sceneNumber, once the battle is
// not frozen (at once on the main menu and the world map), if that scene is the one in
// progress; a trigger for a past scene removes itself.
class PlayStoryDialogue : public Component {
public:
    int32_t sceneNumber = 0;
    // The build index of the scene that holds the trigger.
    int32_t scene = -1;

    void Start() override;

private:
    Routine WaitToPlay();
};

// One scene of the story table in content: its number and its lines in order.
class StoryScene : public Component {
public:
    int32_t sceneNumber = 0;
    std::vector<StoryDialogue> lines;
};

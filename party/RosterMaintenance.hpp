#pragma once
// The menus' roster maintenance controls: the save-and-close of the character menu, the
// dismissal of the selected hero (the later heroes move up, their equipment with them, and
// the hero leaves both formations), and the erase of the local save data after a
// confirmation, which ends the program.
#include <cstdint>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Button;
class StatsScreen;
class PartyList;

class SaveMenuChanges : public Component {
public:
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

class DeleteCharacter : public Component {
public:
    // Scene data: the formation panels; child K is formation slot K, whose first child is the
    // unit marker placed there.
    Ref<GameObject> fiveManPanel, tenManPanel;
    Ref<Button> button;
    Ref<StatsScreen> statsScreen;
    Ref<PartyList> pList;
    int32_t deleteThisID = 0;

    void Start() override;
    void DeleteSelectedCharacter();
    Routine DelayedPartyUpdate(int entry);
};

class EraseDataButton : public Component {
public:
    Prefab confirmBoxPrefab;  // scene data: a message and two buttons (erase, keep)
    Ref<Button> button;
    Ref<Button> confirmButton;
    Ref<GameObject> box;
    Ref<GameObject> boxParent;  // the first child of the object tagged "TutorialManager"

    static constexpr const char* kQuestion =
        "All local save data will be deleted. Your account on the server will remain. To start a new game delete "
        "local data and make a new account. \n Delete Local Data?";

    void Start() override;
    void OnButtonClick();
    void EraseTheData();
};

#pragma once
// The statistics page's rename box: one button fills the input with a random name suited to
// the hero's class, the other applies the typed name to the hero and its roster entry. Both
// act on the hero the statistics page has selected at the moment of the tap.
#include "platform/engine/GameObject.hpp"

class InputField;
class PartyList;
class StatsScreen;

class RandomNameButton : public Component {
public:
    Ref<GameObject> selectedCharacter;
    Ref<InputField> input;  // scene data
    void Start() override;
    void PutRandomNameInTextBox();
};

class ChooseNewNameButton : public Component {
public:
    Ref<GameObject> selectedCharacter;
    Ref<InputField> input;      // scene data: what the player typed
    Ref<PartyList> partyList;   // scene data
    void Start() override;
    void Accept();
};

// The statistics page three levels above a rename button.
StatsScreen* RenameBoxPage(const Component& button);

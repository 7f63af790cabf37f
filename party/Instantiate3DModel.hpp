#pragma once
// The character menu's model maker: picks the hero template of a roster unit by its class and
// shows one large model of the selected hero on its stand. The formation slots ask it for the
// template of their small models. A model never fights: its hero component is switched off.
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Instantiate3DModel : public Component {
public:
    Ref<GameObject> charSpawn;          // scene data: every child of it is a model
    Ref<GameObject> selectedCharacter;  // set by the hero selection

    void Start() override;

    // The class template of a unit (none for no unit, a unit of no known class, or in combat).
    Prefab GetClassModel(const GameObject* character);
    // Replaces the menu's model with one of selectedCharacter.
    void CreateModel();
    // Removes every model under charSpawn.
    void Clear3DModel();

    // A copy that only stands: its hero (or pet) component off, its particles scaled down and
    // sorted with the menu.
    static void QuietModel(GameObject& model, float particleScale, float particleSpeed, int sortingOrder);
};

// On the character menu canvas, in the main menu and on the world map: the menu's model
// exists only while the menu is shown.
class CharMenuUIHelper : public Component {
public:
    bool hasbeencleared = false;
    void Update() override;
};

// Whether a battle is under way: the party menus' models and formation places stay as they are.
bool InCombat();

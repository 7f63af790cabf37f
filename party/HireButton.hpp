#pragma once
// A hire button of the hire page: one per hero class. It shows a preview model of its class,
// asks for confirmation with the price, hires through the roster manager and refuses with the
// game's messages; four classes start locked. After a hire it asks whether the recruit joins the
// combat party and, on "Yes", shows the formation page with the recruit selected.
#include <cstdint>
#include <string>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Button;
class PartyManager;
class Shop;
class Text;

class HireButton : public Component {
public:
    // The roster class this button hires ("Knight" .. "Paladin").
    std::string className = "Knight";
    // Scene data at first; the class may be hired and shows its model.
    bool unlocked = true;
    // Scene data: the confirm box (a text, and two buttons under its third child).
    Prefab confirmBoxPrefab;
    // Scene data: where the boxes open (the hire page); the button's parent when not set.
    Ref<GameObject> boxParent;
    // Scene data: where the preview model stands.
    Ref<GameObject> modelSlot;
    // Scene data: the shop's close control; hidden until the tutorial's hire is done.
    Ref<GameObject> closeMenuButton;
    // The box this button has open, or none.
    Ref<GameObject> box;
    // The preview model shown now, or none.
    Ref<GameObject> model;
    // The label of the button's fourth child, kept when a lockable button starts.
    std::string originalText;
    // The last message the button showed (also shown through the game controller's box).
    std::string lastMessage;

    void Start() override;
    void Update() override;

    // Whether the class starts locked (Archer, Monk, Frost Mage, Paladin).
    bool Lockable() const;
    // The lock follows the roster manager's unlock flag of the class.
    void RefreshLock();
    void Unlock();
    // The price of the class, read at the moment of use.
    int32_t Price() const;
    // "Spend 500 coins on the Mage?"
    std::string ConfirmText() const;
    // The confirmation: hires, or refuses with a message. True when a unit was hired.
    bool Hire();
    // The line asking whether to add the recruit to the combat party.
    std::string AddToPartyLine() const;

    // The tap: opens the confirm box (a locked class ignores it).
    void OnButtonClick();
    // The confirm box's first button: hires, then asks about the combat party.
    void OnConfirm();
    void AfterConfirm();
    // After the tutorial's hire (stage 14): closes the shop or the hire page without the
    // question and lets the tutorial go on. False at any other stage.
    bool Tutorial();
    // The question after a hire; its "Yes" goes to the formation page.
    void AddToPartyDialogue(const std::string& dialogue);
    void GoTo();
    // Builds the preview model of the class on the model slot (nothing while locked).
    void Make3DModel();

private:
    // The shop whose hire tab holds this button; none on the character menu's hire page.
    Shop* ShopOfTheHireTab() const;
    void HoldTheShopOpen();
    void Show(const std::string& message);
    Text* LockLabel() const;
    GameObject* OpenBox(const std::string& message);
};

// The preview of a still-locked Frost Mage or Paladin; it hides its parent once the class is
// unlocked.
class ShowUnlockableClass : public Component {
public:
    bool frostmage = false;  // scene data
    bool paladin = false;    // scene data
    Ref<GameObject> modelSlot;
    bool unlocked = false;

    void Start() override;
    void Make3DModel();
};

// The preview model of a class: the class template standing on a slot, turned towards the
// viewer, its hero component off and its particles quieted. Returns the model, or nullptr.
GameObject* MakeClassPreview(GameObject& slot, const Prefab& classTemplate, float particleScale, float particleSpeed,
                             int sortingOrder);

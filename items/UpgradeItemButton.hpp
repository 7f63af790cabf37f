#pragma once
// Item upgrades: the upgrade button of an item tooltip collects the bag's usable materials
// (sharpening stones for weapons, armour kits for everything else, and other copies of the same
// item), lists them in a panel beside the tooltip, and a choice asks for confirmation. The
// confirmation consumes the material, raises the item by the material's level + 1 (at most
// +10), passes on the material's bonus stacks and saves the whole change at once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Button;
class Equipment;
class Image;
class Inventory;
class Shop;
class UpgradeMenu;

class UpgradeItemButton : public Component {
public:
    static constexpr const char* kWeaponMaterial = "Sharpening Stone(Clone)";
    static constexpr const char* kArmorMaterial = "Armor Kit(Clone)";
    static constexpr const char* kMaxedOut = "This item has reached maximum number of upgrades.";

    Ref<GameObject> item;  // the item the tooltip shows
    Prefab upgradeMenu;    // the material-list panel
    std::vector<Ref<GameObject>> craftMaterials;
    Prefab confirmBoxPrefab;
    Ref<GameObject> box;
    Ref<Button> confirmButton;
    Ref<GameObject> bag;  // the bag-slot container
    Ref<Inventory> inventory;
    Ref<GameObject> selectedMaterial;
    bool found = false;
    bool listMade = false;
    Ref<GameObject> upgradePanel;
    Ref<Shop> shop;

    void Awake() override;

    // Collects the materials and shows the list; refuses an item at +10 and a bag without
    // material.
    void OnButtonClick();
    void CreateConfirmBox(GameObject* material);
    // The confirmation's action.
    void Upgrade();
    void RefreshUpgradePanel();
    void CancelDuringUpgradeTutorial();

    // Whether a bag item can upgrade an item: a stone for a weapon, a kit for anything else,
    // or another copy of the same item.
    static bool Accepts(const GameObject& itemObject, const GameObject& material);
    // The level an item reaches from a material: its level + the material's + 1, at most 10.
    static int32_t LevelAfter(int32_t itemLevel, int32_t materialLevel);

private:
    Equipment* Record() const;
    UpgradeMenu* Panel() const;
    void BuildList();
};

// The material-list panel beside the tooltip.
class UpgradeMenu : public Component {
public:
    std::string active, inactive;  // sprites of the chosen entry and of the others
    Ref<Image> activeButton;
    Prefab materialButtonPrefab;
    Ref<GameObject> list;  // where the entries stand
    std::vector<Ref<GameObject>> buttonsMade;
    Color onColor{1, 1, 1, 1};
    Color offColor{1, 1, 1, 1};
    Ref<UpgradeItemButton> upgradeItemButton;
    Ref<Shop> shop;

    void Awake() override;
    void Start() override;
    void CreateMaterialButton(GameObject* matItem);
    void ChangeSelected(Image* image);
    // The panel's close control: the next press of the upgrade button builds a new list.
    void Close();

    // The entry's text: "(+N)" for an upgraded material, its name, and its bonus stacks.
    static std::string EntryText(const Equipment& material);
};

// One entry of the material list.
class MaterialListButton : public Component {
public:
    Ref<GameObject> matItem;
    Ref<UpgradeItemButton> upgradeItemButton;
    Ref<Button> button;

    void Awake() override;
    void OnButtonClick();
};

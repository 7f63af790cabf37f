#include "party/HireButton.hpp"

#include "core/GameController.hpp"
#include "core/HeroClasses.hpp"
#include "core/MainCamera.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/MenuBoxes.hpp"
#include "frontend/MenuNavigation.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "items/Shop.hpp"
#include "items/ShopUIHelper.hpp"
#include "party/HirePage.hpp"
#include "party/Instantiate3DModel.hpp"
#include "party/PartyList.hpp"
#include "party/PartySlotButton.hpp"
#include "party/SpellPreviewButton.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(HireButton) {
    using H = HireButton;
    t.Field("className", &H::className)
        .Doc("Class the button hires, as the roster writes it (for example \"Knight\").")
        .Field("unlocked", &H::unlocked)
        .Doc("Whether the class may be hired; a class with an unlock flag reads it from the roster.")
        .Field("confirmBoxPrefab", &H::confirmBoxPrefab)
        .Doc("Template of the box that asks to confirm the hire.")
        .Field("boxParent", &H::boxParent)
        .Doc("Object the confirm and message boxes open under; the hire page when not set.")
        .Field("modelSlot", &H::modelSlot)
        .Doc("Where the class's preview model stands.")
        .Field("closeMenuButton", &H::closeMenuButton)
        .Doc("The shop's close control: hidden while the tutorial asks for the first hire, pressed once it is made.")
        .Method("OnButtonClick", &H::OnButtonClick)
        .Method("Unlock", &H::Unlock);
}
REGISTER_COMPONENT(ShowUnlockableClass) {
    t.Field("frostmage", &ShowUnlockableClass::frostmage)
        .Doc("Whether the preview shows the Frost Mage class once it is unlocked.")
        .Field("paladin", &ShowUnlockableClass::paladin)
        .Doc("Whether the preview shows the Paladin class once it is unlocked.");
}

namespace {
// One row per class: its price, how it is hired and how its preview looks. The class text, the
// template and the unlock flag come from the hero-class table.
struct HireClass {
    heroclass::Id id;
    int32_t PartyManager::*price;
    void (PartyManager::*hire)();
    bool followsFlag;  // the lock follows the flag both ways (the Archer)
    float particleScale, particleSpeed;
    int sortingOrder;
    const heroclass::Row& Class() const { return heroclass::Get(id); }
};
using Id = heroclass::Id;
constexpr HireClass kClasses[] = {
    {Id::Knight, &PartyManager::knightPrice, &PartyManager::AddTank, false, 1, 1, 0},
    {Id::Priest, &PartyManager::priestPrice, &PartyManager::AddHealer, false, 0.1f, 0.3f, 5},
    {Id::Berserker, &PartyManager::berserkerPrice, &PartyManager::AddBerserker, false, 1, 1, 0},
    {Id::Mage, &PartyManager::magePrice, &PartyManager::AddMage, false, 0.1f, 0.3f, 5},
    {Id::Archer, &PartyManager::archerPrice, &PartyManager::AddArcher, true, 1, 1, 0},
    {Id::Monk, &PartyManager::monkPrice, &PartyManager::AddSupport, false, 0.1f, 0.3f, 5},
    {Id::FrostMage, &PartyManager::frostMagePrice, &PartyManager::AddFrostMage, false, 0.2f, 0.3f, 2},
    {Id::Paladin, &PartyManager::paladinPrice, &PartyManager::AddPaladin, false, 1, 1, 0},
};
const HireClass* RowOf(const std::string& className) {
    const heroclass::Row* cls = heroclass::ByName(className);
    if (!cls) return nullptr;
    for (const HireClass& c : kClasses)
        if (c.id == cls->id) return &c;
    return nullptr;
}

constexpr const char* kLockedText = "This class is not unlocked yet";
constexpr int32_t kTutorialShopStage = 13;
constexpr int32_t kTutorialHireStage = 14;
constexpr float kPreviewScale = 100.0f;

// The steps after "Yes": the shop closes through its close control (or the hire page closes),
// the view behind the menu is put away, the roster list gains the recruit's entry, the recruit
// is selected and the formation page comes up. The routine runs on the roster list, which stays
// while the shop or the hire page closes.
Routine GoToPartyFormationScreen(World* world, Ref<GameObject> hirePage, Ref<GameObject> closeControl,
                                 Ref<GameObject> question) {
    World& w = *world;
    if (GameObject* close = closeControl.get()) {
        if (Button* b = close->GetComponent<Button>()) b->Press();
    } else if (GameObject* page = hirePage.get()) {
        page->SetActive(false);
    }
    // The view under the character menu gives way to it, as the menu's own open button does:
    // the main menu's canvas, or a battle's overlay.
    GameObject* view = nullptr;
    if (ShowMenuButton* open = w.FindObjectOfType<ShowMenuButton>()) view = open->overlayCanvas.get();
    if (GameObject* bm = view ? nullptr : w.FindWithTag("BattleManager"))
        view = w.activeSceneIndex() == 1 ? bm : bm->GetChild(0);
    if (Canvas* c = view ? view->GetComponent<Canvas>() : nullptr) c->SetEnabled(false);
    if (PartyManager* pm = PartyManager::pm.get()) pm->GiveFreeKnight();
    if (GameController* gc = GameController::gameController.get()) gc->SpawnGhosts();
    const Ref<GameObject> menuRef(w.FindWithTag("Menu"));
    GameObject* menu = menuRef.get();
    if (menu)
        if (auto* canvas = menu->GetComponent<Canvas>()) canvas->SetEnabled(true);
    if (PartyList* list = menu ? menu->GetComponentInChildren<PartyList>(true) : nullptr) list->MakeFrames();
    co_await Wait(0.1);
    menu = menuRef.get();
    if (PartyList* list = menu ? menu->GetComponentInChildren<PartyList>(true) : nullptr)
        if (const size_t n = list->gameObject()->childCount())
            if (auto* entry = list->gameObject()->GetChild(n - 1)->GetComponent<PartySlotButton>()) entry->Swap();
    if (w.activeSceneIndex() == 1)
        if (MainCamera* cam = w.FindObjectOfType<MainCamera>()) cam->cameraMode = CameraModes::CharMenu;
    co_await Wait(0.1);
    menu = menuRef.get();
    if (menu)
        for (MenuTab* tab : menu->GetComponentsInChildren<MenuTab>(true))
            if (tab->formButton) tab->ChangeMenus();
    if (GameObject* q = question.get()) w.Destroy(q);
}
}  // namespace

void HireButton::Start() {
    if (!boxParent)
        if (HirePage* page = GetComponentInParent<HirePage>()) boxParent = page->gameObject();
    if (Button* b = GetComponent<Button>()) {
        b->AddListener(WhileAlive(this, &HireButton::OnButtonClick));
    }
    // An empty label names the price the roster manager holds.
    if (Text* label = LockLabel(); label && label->text.empty()) label->text = std::to_string(Price()) + " coins";
    if (Lockable()) {
        if (Text* label = LockLabel()) originalText = label->text;
        RefreshLock();
        if (!unlocked)
            if (Text* label = LockLabel()) label->text = kLockedText;
    }
    Make3DModel();
    HoldTheShopOpen();
}

void HireButton::Update() { HoldTheShopOpen(); }

void HireButton::HoldTheShopOpen() {
    // Once the tutorial has sent the player to the shop, the first recruit is hired before it
    // closes, as long as some class can be hired; the map's store step opens the shop in the
    // scene this button started in.
    GameObject* close = closeMenuButton.get();
    const TutorialManager* tm = TutorialManager::tm.get();
    const PartyManager* pm = PartyManager::pm.get();
    const MoneyManager* wallet = MoneyManager::mm.get();
    if (!close || !tm || !pm || !wallet) return;
    const bool asked = tm->tutorialStage == kTutorialShopStage || tm->tutorialStage == kTutorialHireStage;
    const bool hireable = !(Lockable() && !unlocked) && wallet->CanAfford(Price());
    const bool hold = asked && pm->char2class.empty() && hireable;
    if (hold && close->activeSelf()) close->SetActive(false);
}

// The price or lock line is the child named "Label", wherever the button's layout puts it.
CHILD_CONTRACT(HireButton, "Label", "Text");

Text* HireButton::LockLabel() const {
    GameObject* label = gameObject()->Find("Label");
    return label ? label->GetComponent<Text>() : nullptr;
}

bool HireButton::Lockable() const {
    const HireClass* row = RowOf(className);
    return row && row->Class().unlockFlag;
}

void HireButton::RefreshLock() {
    const PartyManager* pm = PartyManager::pm.get();
    const HireClass* row = RowOf(className);
    if (!pm || !row || !row->Class().unlockFlag) return;
    if (row->followsFlag)
        unlocked = pm->*row->Class().unlockFlag;
    else if (pm->*row->Class().unlockFlag)
        unlocked = true;
}

void HireButton::Unlock() {
    unlocked = true;
    if (Text* label = LockLabel(); label && !originalText.empty()) label->text = originalText;
    for (SpellPreviewButton* preview : gameObject()->GetComponentsInChildren<SpellPreviewButton>(true)) preview->ShowIcon();
    Make3DModel();
}

int32_t HireButton::Price() const {
    const PartyManager* pm = PartyManager::pm.get();
    const HireClass* row = RowOf(className);
    return pm && row ? pm->*row->price : 0;
}

std::string HireButton::ConfirmText() const {
    return "Spend " + std::to_string(Price()) + " coins on the " + className + "?";
}

std::string HireButton::AddToPartyLine() const {
    return className + " was added to your team. Add him to the combat party?";
}

Shop* HireButton::ShopOfTheHireTab() const {
    if (GetComponentInParent<HirePage>()) return nullptr;
    GameObject* canvas = world().FindWithTag("Shop");
    return canvas ? canvas->GetComponent<Shop>() : nullptr;
}

void HireButton::Show(const std::string& message) {
    lastMessage = message;
    // A refusal in the shop shows on the shop's canvas, over the hire tab.
    if (Shop* shop = ShopOfTheHireTab())
        shop->ShowMessage(message);
    else
        menubox::Notice(message);
}

bool HireButton::Hire() {
    PartyManager* pm = PartyManager::pm.get();
    MoneyManager* wallet = MoneyManager::mm.get();
    const HireClass* row = RowOf(className);
    if (!pm || !wallet || !row) return false;
    if (Lockable() && !unlocked) return false;  // a locked class ignores taps
    if (className == "Knight" && pm->PartyIsFull()) {
        Show("Party is full.");
        return false;
    }
    if (!wallet->CanAfford(Price())) {
        Show("Not enough coins.");
        return false;
    }
    if (pm->PartyIsFull()) {
        Show("Can't Hire any more. Delete Characters to hire.");
        return false;
    }
    const int32_t before = pm->unitIDCount;
    (pm->*row->hire)();
    if (pm->unitIDCount == before) return false;
    lastMessage = AddToPartyLine();
    return true;
}

// The confirm box: the message at child 1, its two buttons under child 2, each labelled by its child 0.
FIELD_CHILD_CONTRACT(HireButton, "confirmBoxPrefab", "1", "Text");
FIELD_CHILD_CONTRACT(HireButton, "confirmBoxPrefab", "2/0/0", "Text");
FIELD_CHILD_CONTRACT(HireButton, "confirmBoxPrefab", "2/1/0", "Text");

FIELD_CHILD_CONTRACT(HireButton, "confirmBoxPrefab", "2/0", "Button");

GameObject* HireButton::OpenBox(const std::string& message) {
    const Prefab t = menubox::TemplateOr(confirmBoxPrefab);
    Shop* shop = boxParent ? nullptr : ShopOfTheHireTab();
    GameObject* parent = boxParent.get() ? boxParent.get() : shop ? shop->gameObject() : gameObject()->parent();
    if (!t || !parent) {
        world().services().Log("HireButton: no confirm box or no place for it: " + message);
        return nullptr;
    }
    return menubox::Open(world(), t, parent, message, 0.1f);
}

void HireButton::OnButtonClick() {
    RefreshLock();
    if (Lockable() && !unlocked) return;
    // A button of the shop's hire tab asks through the shop's own prompt, one at a time.
    if (Shop* shop = ShopOfTheHireTab()) {
        if (GameObject* old = shop->currentPrompt.get()) world().Destroy(old);
        shop->currentPrompt = shop->OpenConfirm(ConfirmText(), [self = Ref<HireButton>(this)] {
            if (HireButton* b = self.get()) b->AfterConfirm();
        });
        return;
    }
    if (GameObject* old = box.get()) world().Destroy(old);
    box = OpenBox(ConfirmText());
    if (Button* confirm = menubox::ButtonOf(box.get(), 0)) confirm->AddListener(WhileAlive(this, &HireButton::OnConfirm));
}

void HireButton::OnConfirm() {
    if (GameObject* old = box.get()) world().Destroy(old);
    box = {};
    AfterConfirm();
}

void HireButton::AfterConfirm() {
    if (!Hire()) return;
    // The roster list of the open menu shows the recruit at once.
    if (GameObject* menu = world().FindWithTag("Menu"))
        if (PartyList* list = menu->GetComponentInChildren<PartyList>(true)) list->MakeFrames();
    if (Tutorial()) return;
    AddToPartyDialogue(AddToPartyLine());
}

bool HireButton::Tutorial() {
    TutorialManager* tm = TutorialManager::tm.get();
    if (!tm || tm->tutorialStage != kTutorialHireStage) return false;
    // The tutorial goes on at once: the shop (or the hire page) closes without the question.
    if (GameObject* close = closeMenuButton.get()) {
        close->SetActive(true);
        if (Button* b = close->GetComponent<Button>()) b->Press();
    } else if (GameObject* page = boxParent.get()) {
        page->SetActive(false);
    }
    tm->RecruitHired();
    return true;
}

void HireButton::AddToPartyDialogue(const std::string& dialogue) {
    if (GameObject* old = box.get()) world().Destroy(old);
    box = OpenBox(dialogue);
    GameObject* buttons = box ? box->GetChild(2) : nullptr;
    if (!buttons) return;
    const char* labels[] = {"Yes", "No"};
    for (size_t k = 0; k < 2; ++k)
        if (GameObject* b = buttons->GetChild(k))
            if (GameObject* l = b->GetChild(0))
                if (Text* t = l->GetComponent<Text>()) t->text = labels[k];
    if (Button* yes = menubox::ButtonOf(box.get(), 0)) yes->AddListener(WhileAlive(this, &HireButton::GoTo));
}

void HireButton::GoTo() {
    GameObject* menu = world().FindWithTag("Menu");
    PartyList* list = menu ? menu->GetComponentInChildren<PartyList>(true) : nullptr;
    Component* host = list ? static_cast<Component*>(list) : static_cast<Component*>(this);
    // From the shop's hire tab the shop closes through its close control; the character menu's
    // hire page just closes.
    const bool inShop = ShopOfTheHireTab() != nullptr;
    const Ref<GameObject> page = boxParent.get() ? boxParent : Ref<GameObject>(gameObject()->parent());
    host->StartRoutine(GoToPartyFormationScreen(&world(), page, inShop ? closeMenuButton : Ref<GameObject>(), box));
}

GameObject* MakeClassPreview(GameObject& slot, const Prefab& classTemplate, float particleScale, float particleSpeed,
                             int sortingOrder) {
    if (!classTemplate) return nullptr;
    World& w = slot.world();
    // A little in front of the slot, turned to face the viewer.
    const Vector3 at = slot.transform.position() - slot.transform.forward() * 0.01f + slot.transform.up() * 0.005f;
    const Quaternion facing = slot.transform.rotation() * Quaternion::Euler(0, 180, 0);
    GameObject* m = w.Instantiate(classTemplate, at, facing, &slot);
    m->transform.localScale = {kPreviewScale, kPreviewScale, kPreviewScale};
    Instantiate3DModel::QuietModel(*m, particleScale, particleSpeed, sortingOrder);
    return m;
}

void HireButton::Make3DModel() {
    RefreshLock();
    if (Lockable() && !unlocked) return;
    PartyManager* pm = PartyManager::pm.get();
    const HireClass* row = RowOf(className);
    GameObject* slot = modelSlot.get();
    if (!pm || !row || !slot) return;
    if (GameObject* old = model.get()) world().Destroy(old);
    model = MakeClassPreview(*slot, pm->*row->Class().classTemplate, row->particleScale, row->particleSpeed,
                             row->sortingOrder);
    // The shop clears its previews with its save (and builds them again when it opens).
    if (Shop* shop = ShopOfTheHireTab())
        if (ShopUIHelper* helper = shop->GetComponentInChildren<ShopUIHelper>(true); helper && model)
            helper->models.push_back(model);
}

void ShowUnlockableClass::Start() {
    modelSlot = gameObject();
    Make3DModel();
}

void ShowUnlockableClass::Make3DModel() {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;
    if ((frostmage && pm->frostMagesUnlocked) || (paladin && pm->paladinsUnlocked)) unlocked = true;
    if (unlocked) {
        if (GameObject* parent = gameObject()->parent()) parent->SetActive(false);
        return;
    }
    const Prefab* t = frostmage ? &pm->frostMage : paladin ? &pm->paladin : nullptr;
    if (t && modelSlot) MakeClassPreview(*modelSlot, *t, 0.2f, 0.3f, 2);
}

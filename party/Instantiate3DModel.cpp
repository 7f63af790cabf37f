/*
 * Picks the class template of a roster unit and stands a quieted copy of it on the menu's stand.
 * CreateModel takes the hero from selectedCharacter, which must be set first, gets the template
 * from GetClassModel, and hands the new copy to QuietModel. CharMenuUIHelper calls CreateModel and
 * Clear3DModel as the menu canvas turns on and off. During combat nothing is built, and Start or
 * GetClassModel then removes the maker component itself.
 */
#include "party/Instantiate3DModel.hpp"

#include "core/GameController.hpp"
#include "core/HeroClasses.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyController.hpp"
#include "heroes/Archer.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(Instantiate3DModel) {
    t.Field("charSpawn", &Instantiate3DModel::charSpawn)
        .Doc("Where the model of the selected hero is built; every child of it counts as a model.")
        .Field("selectedCharacter", &Instantiate3DModel::selectedCharacter)
        .Doc("The hero whose model is shown, set by the hero selection.")
        .Method("CreateModel", &Instantiate3DModel::CreateModel)
        .Method("Clear3DModel", &Instantiate3DModel::Clear3DModel);
}

REGISTER_COMPONENT(CharMenuUIHelper) {
    t.Field("hasbeencleared", &CharMenuUIHelper::hasbeencleared)
        .Doc("Whether the menu's hero model was removed when the menu hid; it is built again when the menu shows.");
}

bool InCombat() {
    GameController* gc = GameController::gameController.get();
    return gc && gc->inCombat;
}

namespace {
// The search starts again from the front after each cut, so repeated marks go too:
// "Wolf(Clone)(Clone)" becomes "Wolf".
std::string WithoutClone(std::string name) {
    static const std::string kClone = "(Clone)";
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone)) name.erase(at, kClone.size());
    return name;
}
}  // namespace

void Instantiate3DModel::Start() {
    if (InCombat()) world().Destroy(this);
}

// The class row is tried first, and a pet template whose name matches the unit's replaces that
// choice. The template key is the last resort, used when both gave nothing. Callers must accept an
// empty prefab.
Prefab Instantiate3DModel::GetClassModel(const GameObject* character) {
    if (InCombat()) {
        world().Destroy(this);
        return {};
    }
    PartyManager* pm = PartyManager::pm.get();
    if (!character || !pm) return {};
    Prefab choice;
    if (const heroclass::Row* row = heroclass::Of(character)) choice = pm->*row->classTemplate;
    if (character->GetComponent<EnemyController>()) {
        const std::string name = WithoutClone(character->name);
        for (const Prefab& pet : pm->pets)
            if (pet && pet.name() == name) choice = pet;
    }
    if (choice) return choice;
    // The class keys the hero templates carry; the roster's "Knight", "Priest" and "Monk"
    // are not among them.
    auto* unit = character->GetComponent<BaseCharacterClass>();
    if (!unit) return {};
    if (const heroclass::Row* row = heroclass::ByTemplateKey(unit->charClass)) choice = pm->*row->classTemplate;
    return choice;
}

// Scale and speed are multiplied, not set, so a second call on the same model would shrink and
// slow it again: a speed of 5 at 0.3 becomes 1.5, then 0.45.
void Instantiate3DModel::QuietModel(GameObject& model, float particleScale, float particleSpeed, int sortingOrder) {
    if (auto* particles = model.GetComponent<ParticleSystem>()) {
        // Only the transform of the system scales; the particles' own sizes follow it.
        particles->gameObject()->transform.localScale = particles->gameObject()->transform.localScale * particleScale;
        particles->startSpeed *= particleSpeed;
        particles->simulateInWorldSpace = false;
        // The menu's particles draw in the order the menu gives them (over its panels).
        particles->sortingOrder = sortingOrder;
    }
    if (auto* hero = model.GetComponent<BaseCharacterClass>()) hero->SetEnabled(false);
    // A model is no hero of the party: battle lookups by tag never find it.
    model.tag = "Untagged";
}

void Instantiate3DModel::CreateModel() {
    if (InCombat()) return;
    // The canvas is looked for two levels up. A hidden one stops the build before the stand is
    // cleared; having no canvas there doesn't stop it.
    GameObject* menu = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
    Canvas* canvas = menu ? menu->GetComponent<Canvas>() : nullptr;
    if (canvas && !canvas->enabled()) return;
    // Cleared before the template is known, so a hero with no template leaves the stand empty
    // instead of showing the previous hero.
    Clear3DModel();
    GameObject* spawn = charSpawn.get();
    GameObject* hero = selectedCharacter.get();
    Prefab prefab = GetClassModel(hero);
    if (!prefab || !spawn) return;
    GameObject* m = world().Instantiate(prefab, spawn->transform.position(), spawn->transform.rotation(), spawn);
    // Sizes are set before QuietModel, which multiplies the scale it finds: with a particle system
    // on the model's root, 150 becomes 30 and a pet's 70 becomes 14.
    m->transform.localScale = {150, 150, 150};
    if (auto* pet = m->GetComponent<EnemyController>()) {
        pet->SetEnabled(false);
        m->transform.localScale = {70, 70, 70};
    }
    QuietModel(*m, 0.2f, 0.3f, 2);
}

void Instantiate3DModel::Clear3DModel() {
    GameObject* spawn = charSpawn.get();
    if (!spawn) return;
    for (GameObject* child : spawn->children()) world().Destroy(child);
}

void CharMenuUIHelper::Update() {
    const int scene = world().activeSceneIndex();
    if (scene != scenes::kMainMenu && scene != scenes::kWorldMap) return;
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    Instantiate3DModel* maker = gameObject()->GetComponentInChildren<Instantiate3DModel>(true);
    if (!maker) return;
    // The flag lets each branch run once per change of the canvas, not every frame.
    if (!canvas->enabled() && !hasbeencleared) {
        maker->Clear3DModel();
        hasbeencleared = true;
    } else if (canvas->enabled() && hasbeencleared) {
        maker->CreateModel();
        hasbeencleared = false;
    }
}

/*
 * Measures the damage output of a damage-test battle and lets two interface controls change
 * settings of the game controller. Battle code reports through static functions that look the
 * meter up on each call and do nothing outside simulator mode, so callers need no test of their
 * own. The meter's Update advances the clock and rewrites the label from the running totals. The
 * two switches write straight to the GameController and have no effect when there is none.
 */
#include "battle/Simulator.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SimulatorManager) {
    t.Field("timeText", &SimulatorManager::timeText)
            .Doc("Label for the battle time, total damage and damage per second.")
        .Field("trackTime", &SimulatorManager::trackTime)
            .Doc("The meter's clock runs; the battle stops it while a wave spawns.");
}

REGISTER_COMPONENT(SimulatorSettings) { t.Method("TenManMode", &SimulatorSettings::TenManMode); }

REGISTER_COMPONENT(MultiplyHPInput) {
    t.Field("inputField", &MultiplyHPInput::inputField)
            .Doc("Input whose decimal number becomes the player health multiplier; its own InputField when left empty.")
        .Method("SetHealthMultiplier", &MultiplyHPInput::SetHealthMultiplier);
}

// ---------------------------------------------------------------- meter

SimulatorManager* SimulatorManager::Active(World& world) {
    const BattleManager* battle = BattleManager::bm.get();
    // The mode is tested before the tag search, so a meter object present in an ordinary battle
    // stays untouched.
    if (!battle || !battle->simulatorMode) return nullptr;
    GameObject* o = world.FindWithTag("Simulator");
    return o ? o->GetComponent<SimulatorManager>() : nullptr;
}

void SimulatorManager::AddDamage(World& world, int amount) {
    if (SimulatorManager* meter = Active(world)) meter->damageDone += static_cast<float>(amount);
}

void SimulatorManager::AddSkillDamage(World& world, int amount) {
    // Raises only the skill total. The same hit must also go through AddDamage to count in the
    // total damage and the overall rate.
    if (SimulatorManager* meter = Active(world)) meter->skillDamageDone += static_cast<float>(amount);
}

void SimulatorManager::SetTracking(World& world, bool on) {
    // Stopping the clock keeps the totals and the time; damage reported meanwhile is still added.
    if (SimulatorManager* meter = Active(world)) meter->trackTime = on;
}

namespace {
// Whole values as plain whole numbers (a million reads "1000000", never "1e+06"), others as
// short as they read.
std::string Number(float v) {
    // The 1e15 bound keeps the cast within int64_t. Infinity, NaN and fractions go to the stream,
    // which prints six significant digits: 1234.5678 reads "1234.57".
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f) return std::to_string(static_cast<int64_t>(v));
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

std::string SimulatorManager::Readout() const {
    // Both rates use the same clock and stay 0 until it has run, which avoids a division by zero.
    // With 1250 damage, 500 of it from skills, in 10 s, they read 125 and 50.
    const int dps = dpsTimer > 0 ? RoundToInt(damageDone / dpsTimer) : 0;
    const int skillDps = dpsTimer > 0 ? RoundToInt(skillDamageDone / dpsTimer) : 0;
    return "Battle Time: " + std::to_string(RoundToInt(dpsTimer)) + "\nTotalDmg:" + Number(damageDone) +
           "\nDps:" + std::to_string(dps) + "\nSkills Dps:" + std::to_string(skillDps);
}

void SimulatorManager::Update() {
    // Scaling by battle speed keeps the rate comparable between speeds: at speed 2, a 0.02 s frame
    // adds 0.04 s.
    if (trackTime && !GameController::frozen) dpsTimer += world().deltaTime() * GameController::battleSpeed;
    if (Text* t = timeText.get()) t->text = Readout();
}

// ---------------------------------------------------------------- switches

void SimulatorSettings::TenManMode() {
    if (GameController* gc = GameController::gameController.get()) gc->tenManBossFight = true;
}

void MultiplyHPInput::Start() {
    if (!inputField) inputField = GetComponent<InputField>();
    if (InputField* field = inputField.get()) {
        // The listener holds a Ref instead of a bare this, so a call after the component is gone
        // finds nullptr and does nothing.
        Ref<MultiplyHPInput> self(this);
        field->AddEndEditListener([self](const std::string&) {
            if (MultiplyHPInput* input = self.get()) input->SetHealthMultiplier();
        });
    }
}

void MultiplyHPInput::SetHealthMultiplier() {
    // Falls back to the object's own field, so a call before Start has filled inputField works
    // too.
    InputField* field = inputField ? inputField.get() : GetComponent<InputField>();
    GameController* gc = GameController::gameController.get();
    if (!field || !gc) return;
    const std::string& text = field->text;
    float value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    // from_chars ignores the locale and takes no leading plus: " 1.5 " gives 1.5 after the
    // trimming above, while "1,5", "+2" and an empty field are refused. It does accept "inf" and
    // "nan", hence the isfinite test.
    const auto [end, error] = std::from_chars(first, last, value);
    // Only a whole decimal number counts; "1.5x" or letters leave the multiplier alone.
    if (error != std::errc() || end != last || !std::isfinite(value)) return;
    gc->multiplyPlayerHealthBy = value;
}

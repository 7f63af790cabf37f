#include "items/Equipment.hpp"

#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(Equipment) {
    using E = Equipment;
    t.Field("itemID", &E::itemID)
        .Field("upgrades", &E::upgrades)
        .Field("stacksOfDamage", &E::stacksOfDamage)
        .Field("stacksOfHealth", &E::stacksOfHealth)
        .Field("stacksOfArmor", &E::stacksOfArmor)
        .Field("stacksOfResist", &E::stacksOfResist)
        .Field("stacksOfSpeed", &E::stacksOfSpeed)
        .Field("canNotUpgrade", &E::canNotUpgrade)
        .Field("maxHealthValue", &E::maxHealthValue)
        .Field("maxArmorValue", &E::maxArmorValue)
        .Field("maxResistValue", &E::maxResistValue)
        .Field("maxdamageValue", &E::maxdamageValue)
        .Field("maxCritValue", &E::maxCritValue)
        .Field("speedValue", &E::speedValue);
}

// Every field a hero component offers content carries its one-line description for the content
// reference: a field added without one is caught here, by component and field name.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/engine/Registry.hpp"

TEST(HeroFieldDocs, EveryFieldOfTheHeroComponentsSaysWhatItIsFor) {
    const char* kComponents[] = {"BaseCharacterClass", "Character1", "Healer",  "Berserker",       "Mage",
                                 "Druid",              "Archer",     "Support", "FrostMage",       "Paladin",
                                 "Character1Stats",    "LightBlast", "LightSpell", "ArrowParticleController"};
    int fields = 0;
    for (const char* name : kComponents) {
        const ComponentType* type = ComponentRegistry::Instance().Find(name);
        ASSERT_NE(type, nullptr) << name;
        for (const std::string& field : type->fieldOrder) {
            ++fields;
            auto doc = type->docs.find(field);
            if (doc == type->docs.end()) {
                ADD_FAILURE() << name << "." << field << " has no description";
                continue;
            }
            // One plain sentence: a capital first, a full stop last, no line breaks.
            const std::string& text = doc->second;
            EXPECT_TRUE(!text.empty() && std::isupper(static_cast<unsigned char>(text.front())) && text.back() == '.')
                << name << "." << field << ": " << text;
            EXPECT_EQ(text.find('\n'), std::string::npos) << name << "." << field;
        }
    }
    EXPECT_GT(fields, 100) << "the hero components' fields were found";
}

// The icon book: every sprite name the content gives an image (items, spells, currencies,
// status effects, auras, portraits) has an icon of its own in the "Icons" template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Content.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
// The fields that name sprites (image fields and the sprite lists of the battle, the story
// and the achievements); lists of templates such as "classIcons" or "buffImages" are not.
bool NamesSprites(const std::string& key) {
    static const std::set<std::string> keys{"sprite", "portraitSprite", "allSprites", "sprites",
                                            "icons", "currencyIcons", "rewardImages"};
    return keys.count(key) > 0;
}

void Collect(const nlohmann::json& j, const std::string& where, std::set<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (NamesSprites(it.key())) {
                if (it->is_string() && !it->get<std::string>().empty()) out.insert({it->get<std::string>(), where});
                if (it->is_array())
                    for (const auto& e : *it)
                        if (e.is_string() && !e.get<std::string>().empty()) out.insert({e.get<std::string>(), where});
            }
            Collect(*it, where, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) Collect(e, where, out);
    }
}

std::set<std::string> IconNames(const Content& content) {
    std::set<std::string> names;
    if (const ObjectSpec* book = content.FindTemplate("Icons"))
        for (const ObjectSpec& child : book->children)
            for (const ComponentSpec& c : child.components)
                if (c.type == "Icon") names.insert(child.name);
    return names;
}
}  // namespace

TEST(IconBook, EverySpriteTheContentNamesHasAnIcon) {
    const auto content = RealContent();
    const std::set<std::string> icons = IconNames(*content);
    ASSERT_FALSE(icons.empty());
    std::set<std::pair<std::string, std::string>> named;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BuiltInContentDir())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream f(entry.path());
        Collect(nlohmann::json::parse(f), entry.path().filename().string(), named);
    }
    std::set<std::string> kinds;
    for (const auto& [sprite, file] : named) {
        kinds.insert(sprite.substr(0, sprite.find('_')));
        EXPECT_TRUE(icons.count(sprite)) << file << " names the sprite \"" << sprite << "\", which has no icon";
    }
    // The walk found what the content shows: item kinds, spells, the wallet, effects, portraits.
    for (const char* kind : {"item", "spell00", "coin", "ruby", "status", "aura", "cannot", "PortraitKing"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST(IconBook, EachItemKindHasAGlyphOfItsOwn) {
    const auto content = RealContent();
    const ObjectSpec* book = content->FindTemplate("Icons");
    ASSERT_TRUE(book);
    std::set<std::string> glyphs;
    int items = 0;
    for (const ObjectSpec& child : book->children) {
        if (child.name.rfind("item_", 0) != 0) continue;
        ++items;
        std::string glyph;
        for (const ComponentSpec& c : child.components)
            for (const auto& set : c.fieldSets)
                if (set.fields.contains("glyph")) glyph = set.fields["glyph"].get<std::string>();
        EXPECT_FALSE(glyph.empty()) << child.name << " is a blank tile";
        EXPECT_TRUE(glyphs.insert(glyph).second) << child.name << " shares its glyph " << glyph;
    }
    EXPECT_GE(items, 12);
}

// The icon book: every sprite name the content gives an image (items, spells, currencies,
// status effects, auras, portraits) has an icon of its own in the "Icons" template.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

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

// Walks the JSON depth first and adds (sprite, file) pairs; the set drops repeats within a file. A
// sprite field may hold one string or an array, and its value is walked as well, so {"icons":
// ["coin", {"sprite": "ruby"}]} yields both coin and ruby. Plain values end the recursion.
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

// An icon's name is the name of a direct child of the template that has an Icon component; deeper
// descendants are not looked at. Without the template the set is empty, which the caller asserts
// against.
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
        // The files on disk are parsed directly, so a name counts even in a part no test loads.
        // Malformed JSON throws, which fails the test.
        Collect(nlohmann::json::parse(f), entry.path().filename().string(), named);
    }
    std::set<std::string> kinds;
    for (const auto& [sprite, file] : named) {
        // The kind is what stands before the first underscore. A name without one is its own kind,
        // because find gives npos and substr then takes the whole name.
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
        // If several field sets give a glyph, the last one wins.
        for (const ComponentSpec& c : child.components)
            for (const auto& set : c.fieldSets)
                if (set.fields().contains("glyph")) glyph = set.fields()["glyph"].get<std::string>();
        EXPECT_FALSE(glyph.empty()) << child.name << " is a blank tile";
        EXPECT_TRUE(glyphs.insert(glyph).second) << child.name << " shares its glyph " << glyph;
    }
    // Without this floor, a book with no item_ children would pass the loop above untested.
    EXPECT_GE(items, 12);
}

namespace {
// The characters a TrueType font maps (its Unicode cmap, format 4 or 12): the window draws
// icon glyphs with the regular DejaVu face and no fallback, so a character missing there comes
// out as an empty box.
class FontCharacters {
public:
    // Reads the whole file and looks for the cmap table in the font directory: a 12-byte header
    // with the table count at byte 4, then 16-byte records with a tag at 0 and the table's file
    // offset at 8. A missing or short file leaves the ranges empty, so loaded() is false.
    explicit FontCharacters(const std::filesystem::path& file) {
        std::ifstream f(file, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(f), {});
        if (data_.size() < 12) return;
        const uint32_t tables = U16(4);
        for (uint32_t t = 0; t < tables; ++t) {
            const size_t rec = 12 + 16 * static_cast<size_t>(t);
            if (rec + 16 > data_.size()) return;
            if (data_.compare(rec, 4, "cmap") == 0) ReadCmap(U32(rec + 8));
        }
    }
    bool loaded() const { return !ranges_.empty(); }
    // A range marked as the missing glyph does not end the search, so a character counts as
    // present if one of the subtables read maps it.
    bool Has(uint32_t codepoint) const {
        for (const auto& [first, last, zeroGlyph] : ranges_)
            if (codepoint >= first && codepoint <= last && !zeroGlyph) return true;
        return false;
    }

private:
    std::string data_;
    // First character, last character, and whether they map to glyph 0.
    std::vector<std::tuple<uint32_t, uint32_t, bool>> ranges_;

    // TrueType numbers are big-endian: bytes 01 02 read as 0x0102. Reading past the end gives 0,
    // so a cut-off font yields zeros instead of an access outside the string.
    uint32_t U8(size_t at) const { return at < data_.size() ? static_cast<uint8_t>(data_[at]) : 0u; }
    uint32_t U16(size_t at) const { return (U8(at) << 8) | U8(at + 1); }
    uint32_t U32(size_t at) const { return (U16(at) << 16) | U16(at + 2); }

    void ReadCmap(size_t cmap) {
        const uint32_t subtables = U16(cmap + 2);
        for (uint32_t s = 0; s < subtables; ++s) {
            const size_t rec = cmap + 4 + 8 * static_cast<size_t>(s);
            const uint32_t platform = U16(rec), encoding = U16(rec + 2);
            // Subtable offsets count from the start of the cmap table, not of the file. Platforms
            // 3 (Windows) and 0 (Unicode) are read; others may map characters that are not
            // Unicode.
            const size_t at = cmap + U32(rec + 4);
            if (platform != 3 && platform != 0) continue;
            if (U16(at) == 12 && (encoding == 10 || platform == 0)) {
                const uint32_t groups = U32(at + 12);
                for (uint32_t g = 0; g < groups; ++g) {
                    const size_t e = at + 16 + 12 * static_cast<size_t>(g);
                    ranges_.emplace_back(U32(e), U32(e + 4), false);
                }
            } else if (U16(at) == 4) {
                // Segments end, start, delta, range offset; a glyph index 0 is the missing box.
                const uint32_t segs = U16(at + 6) / 2;
                // Four parallel arrays of 16-bit values, with two padding bytes after the first.
                // With 3 segments the ends are at +14, the starts at +22, the deltas at +28 and
                // the offsets at +34.
                const size_t ends = at + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                             offsets = deltas + 2 * segs;
                for (uint32_t i = 0; i < segs; ++i) {
                    const uint32_t end = U16(ends + 2 * i), start = U16(starts + 2 * i);
                    const uint32_t offset = U16(offsets + 2 * i);
                    // 0xFFFF closes the segment list and is not a character. The 32-bit counter
                    // can pass 0xFFFF, where a 16-bit one would wrap and loop without end.
                    for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                        uint32_t glyph = 0;
                        if (offset == 0) {
                            // The delta is added modulo 65536, which lets it act as a negative
                            // number: 0x41 + 0xFFE3 = 0x10024, so glyph 0x24.
                            glyph = (c + U16(deltas + 2 * i)) & 0xFFFF;
                        } else {
                            // The offset counts from the position of its own entry in the array.
                            // An index of 0 must stay 0; adding the delta would make a missing
                            // character look present.
                            const uint32_t index = U16(offsets + 2 * i + offset + 2 * (c - start));
                            glyph = index ? (index + U16(deltas + 2 * i)) & 0xFFFF : 0;
                        }
                        ranges_.emplace_back(c, c, glyph == 0);
                    }
                }
            }
        }
    }
};

// Decodes valid UTF-8. The first byte gives the length and its low bits, and each following byte
// adds six more: E2 9A 94 has length 3, starts as 2, becomes 0x9A, then 0x2694. A sequence cut off
// by the end of the string stops there.
std::vector<uint32_t> Codepoints(const std::string& utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<uint8_t>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + static_cast<size_t>(k) < utf8.size(); ++k)
            c = (c << 6) | (static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n);
    }
    return out;
}
}  // namespace

TEST(IconBook, EveryGlyphIsInTheWindowsFont) {
    std::filesystem::path font;
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/"})
        if (std::filesystem::exists(std::string(dir) + "DejaVuSans.ttf")) font = std::string(dir) + "DejaVuSans.ttf";
    ASSERT_FALSE(font.empty()) << "the window's font DejaVuSans.ttf is not installed";
    const FontCharacters characters(font);
    ASSERT_TRUE(characters.loaded());
    // The reader itself: letters are there, a private-use character is not.
    EXPECT_TRUE(characters.Has('A'));
    EXPECT_FALSE(characters.Has(0xE000));
    EXPECT_FALSE(characters.Has(0x270A)) << "the raised fist, which drew as a box";
    const auto content = RealContent();
    const ObjectSpec* book = content->FindTemplate("Icons");
    ASSERT_TRUE(book);
    int glyphs = 0;
    for (const ObjectSpec& child : book->children)
        for (const ComponentSpec& c : child.components)
            for (const auto& set : c.fieldSets) {
                if (!set.fields().contains("glyph")) continue;
                const std::string glyph = set.fields()["glyph"].get<std::string>();
                ++glyphs;
                for (uint32_t cp : Codepoints(glyph))
                    EXPECT_TRUE(characters.Has(cp)) << child.name << "'s glyph " << glyph << " (U+" << std::hex << cp
                                                    << ") is not in the font and draws as a box";
            }
    // Every spell has a glyph of its own in the book.
    for (int id = 0; id <= 30; ++id) {
        char name[16];
        // Two digits with a leading zero, so the names run from spell00 to spell30: 31 in all,
        // which is also the least number of glyphs expected below.
        std::snprintf(name, sizeof name, "spell%02d", id);
        const bool found = std::any_of(book->children.begin(), book->children.end(),
                                       [&](const ObjectSpec& child) { return child.name == name; });
        EXPECT_TRUE(found) << name;
    }
    EXPECT_GE(glyphs, 31);
}

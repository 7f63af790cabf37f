#pragma once
// The spell book's texts by spell ID (0..30 and any added after, 30 = the "????" placeholder),
// from the current world's book. SpellPointsManager fills its lists from these; the spell bar
// and the announcer read the same texts.
#include <cstdint>
#include <string>

namespace spellbook {
// The "????" of a spell not learned yet; saved records hold it, so it keeps its ID.
inline constexpr int32_t kPlaceholder = 30;
// The spells of the current world's book: IDs 0 to Count() - 1, never fewer than the placeholder's.
int32_t Count();
// The name; "????" for 30 and anything outside the table.
const std::string& Name(int32_t spellID);
// The short description (spell bar, hire-screen preview); "" outside the table.
const std::string& ShortDescription(int32_t spellID);
// The spell page's description: the short one where the page has no longer text. Guardian and
// Acuity end with "Multiplier: x", which the page completes with the hero's multiplier.
const std::string& PageDescription(int32_t spellID);
// The icon's sprite name: "spell00" .. "spell30" (the placeholder's for anything outside the
// table), as the icon book names them.
std::string IconSprite(int32_t spellID);
}  // namespace spellbook

// The display name of a spell ID (the spell book's name).
inline const std::string& SpellName(int32_t spellID) { return spellbook::Name(spellID); }

#pragma once
// A new hero object filled from its roster entry: the battle's party spawn, the placeholder
// heroes and the main menu's line-up share these steps.
class Character1Stats;
class GameController;
class GameObject;
class PartyManager;
struct RosterEntry;

// The hero's statistics (kept as the controller's statistics slot n) take the entry's name,
// level, experience and spell points; an entry without a name gets a random one of its class
// first. nullptr when the hero has no statistics.
Character1Stats* FillStatsFromRoster(GameController& gc, PartyManager& pm, int n, RosterEntry& e, GameObject& hero);
// The hero wears the entry's four items at their upgrade levels (the accessory's included),
// with the stack list saved for roster entry n, and its equipment values are summed again.
void FillGearFromRoster(PartyManager& pm, int n, const RosterEntry& e, GameObject& hero);

#pragma once
// Titles earned in a battle, as the battle and the units tell them: a hero's level, a boss
// felled in time. The achievement list (front end) fills in the earner at start-up; in a world
// without the list (a test without the front end) an earned title goes nowhere.
#include <string>

class World;

namespace earned_titles {

using Earner = void (*)(World& world, const std::string& title);
// The front end's earner; returns true so that a static registration can hold it.
bool SetEarner(Earner earn);

void Earn(World& world, const std::string& title);

}  // namespace earned_titles

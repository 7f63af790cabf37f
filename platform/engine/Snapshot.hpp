#pragma once
#include <nlohmann/json.hpp>

class World;

// A JSON picture of the world: the active scene and every object with its path, tag, active
// flag, position and the text of each Text on it.
nlohmann::json WorldSnapshot(const World& world);

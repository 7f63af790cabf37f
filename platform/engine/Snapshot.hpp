#pragma once
#include <nlohmann/json.hpp>
#include <string>

class World;

// A JSON picture of the world: the active scene and every object with its path, tag, active
// flag, position and the text of each Text on it.
nlohmann::json WorldSnapshot(const World& world);

// JSON as text for the files and streams the game writes: bytes in a text that are not UTF-8
// come out as U+FFFD instead of ending the program, so a dump never throws.
std::string JsonTextForOutput(const nlohmann::json& json, int indent = -1);

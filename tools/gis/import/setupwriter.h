#pragma once
// Writes the map setup file of a map that tvx makes: [setup] and the database sections.

#include <string>
#include <string_view>
#include <vector>

namespace tvx::gis::import {

struct SetupDatabase {
    int db = 0;
    std::string name;
    int type = 0;  // 0 single-point, 1 multi-point
    int symbol = 1;
    int red = 0, green = 0, blue = 0;
};

struct MapSetup {
    std::string name;
    std::string unit;
    int scale = 1;
    int width = 1;
    int height = 1;
    int zoom = 1;
    std::vector<SetupDatabase> databases;
};

// The text of the map's setup file: [setup], then the database sections, a blank line between
// sections; names cut to 19 bytes and to their first line.
std::string MapSetupText(const MapSetup& setup);

// Replaces the file at `path` with the map's setup in one safe rewrite; false, and the old file
// left as it was, when a write failed.
bool WriteMapSetup(std::string_view path, const MapSetup& setup);

}  // namespace tvx::gis::import

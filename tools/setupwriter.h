#pragma once
// Writes the map setup file of a map that tvx makes: [setup] and the database sections.

#include <string>
#include <string_view>
#include <vector>

namespace tvx {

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

// Replaces the file at `path` with the map's setup; false when a write failed.
bool WriteMapSetup(std::string_view path, const MapSetup& setup);

}  // namespace tvx

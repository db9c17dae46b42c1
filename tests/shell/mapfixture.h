#pragma once
// Small hand-made maps for the program tests: record bytes and setup files.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// One record of a line database: the name, "||", the points, "||".
inline std::string LineRecord(std::string_view name,
                              std::initializer_list<std::pair<int, int>> points) {
    std::string bytes(name);
    bytes += "||";
    bool first = true;
    for (auto [x, y] : points) {
        bytes += first ? 'M' : 'L';
        first = false;
        for (int v : {x, y}) {
            bytes += static_cast<char>(v & 0xFF);
            bytes += static_cast<char>((v >> 8) & 0xFF);
        }
    }
    bytes += "||";
    return bytes;
}

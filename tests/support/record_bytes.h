#pragma once
// Record files made by hand, byte for byte, for the tests of the readers and writers.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/types.h"

namespace testbytes {

// One stored point: tag, x and y little-endian.
inline std::string Point(char tag, int x, int y) {
    const auto ux = static_cast<std::uint16_t>(x);
    const auto uy = static_cast<std::uint16_t>(y);
    return {tag, static_cast<char>(ux & 0xFF), static_cast<char>(ux >> 8),
            static_cast<char>(uy & 0xFF), static_cast<char>(uy >> 8)};
}

inline std::string PointList(const std::vector<mapdata::WorldPoint>& points) {
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        out += Point(i == 0 ? 'M' : 'L', points[i].x, points[i].y);
    }
    return out;
}

// A multi-point record: name, separator, point list, separator.
inline std::string Road(std::string_view name, const std::vector<mapdata::WorldPoint>& points) {
    return std::string(name) + "||" + PointList(points) + "||";
}

// A single-point record: name, three texts, linked map code, point list.
inline std::string Site(std::string_view name, std::string_view t1, std::string_view t2,
                        std::string_view t3, std::string_view link,
                        const std::vector<mapdata::WorldPoint>& points) {
    std::string out;
    for (std::string_view field : {name, t1, t2, t3, link}) {
        out += field;
        out += "||";
    }
    return out + PointList(points) + "||";
}

inline std::vector<mapdata::WorldPoint> Line(int count, int x0 = 0, int y0 = 0) {
    std::vector<mapdata::WorldPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back(
            {static_cast<std::int16_t>(x0 + i), static_cast<std::int16_t>(y0 + 2 * i)});
    }
    return points;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace testbytes

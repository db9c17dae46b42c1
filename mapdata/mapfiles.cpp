/*
 * Builds the names of a map's files by adding a fixed ending to its code; the builders check
 * nothing themselves, so a code from outside has to pass IsValidMapCode before it reaches them.
 */
#include "mapdata/mapfiles.h"

#include <filesystem>
#include <system_error>

namespace mapdata {

bool IsValidMapCode(std::string_view code, std::size_t max_len) {
    if (code.empty() || code.size() > max_len)
        return false;
    if (code.find("..") != std::string_view::npos)
        return false;
    for (const char c : code) {
        // Compared as unsigned: where char is signed, the bytes from 0x80 up, as in UTF-8 letters,
        // would be negative and be refused as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string RecordFileName(std::string_view code, int db) {
    return std::string(code) + std::to_string(db) + ".fil";
}

std::string SetupFileName(std::string_view code) {
    return std::string(code) + ".ini";
}

std::string SetupFilePath(std::string_view code) {
    const std::string name = SetupFileName(code);
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? name : (here / name).string();
}

std::string PaintedMapFileName(std::string_view code) {
    return std::string(code) + "map.bmp";
}

std::string IndexFileName(std::string_view code) {
    return std::string(code) + ".idx";
}

}  // namespace mapdata

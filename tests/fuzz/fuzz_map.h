#pragma once
// A whole map made from one fuzz input, for the tvx commands that read a map folder: the input
// is cut at each line "=====" into the setup file fz.ini, the road file fz0.fil, the record
// files fz1.fil and fz2.fil, an overlay and the painted picture fzmap.bmp (missing parts make
// no file).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

inline constexpr std::array<std::string_view, 6> kMapFiles = {"fz.ini",  "fz0.fil", "fz1.fil",
                                                              "fz2.fil", "fz.ovl",  "fzmap.bmp"};

// Writes the parts; the number of parts written.
inline std::size_t WriteMap(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view kCut = "\n=====\n";
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::size_t written = 0;
    for (const std::string_view name : kMapFiles) {
        std::remove(std::string(name).c_str());
        if (written > 0 && rest.data() == nullptr)
            continue;
        const std::size_t cut = rest.find(kCut);
        const std::string_view part = rest.substr(0, cut);
        WriteInput(name, reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
        ++written;
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kCut.size());
    }
    return written;
}

}  // namespace fuzz

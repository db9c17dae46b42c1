/*
 * Gives a benchmark a temporary directory that becomes the process's working directory, and
 * helpers that build and store record data. The constructor remembers the old directory and enters
 * the new one; the destructor goes back, so files written under bare names in between land in the
 * scratch directory and vanish with it. RoadRecord assembles a record in memory through
 * AppendPoint, and WriteBenchFile puts such bytes on disk.
 */
#pragma once
// A scratch working directory for one benchmark program, removed at exit.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvbench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // mutable buffer.
        if (char* made = ::mkdtemp(pattern.data()))
            path_ = made;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~BenchDir() {
        std::error_code ignored;
        // The process steps out before the directory is deleted, and the error_code overloads keep
        // a failure from throwing out of the destructor.
        std::filesystem::current_path(old_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

private:
    std::filesystem::path path_;
    std::filesystem::path old_;
};

inline void WriteBenchFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One stored point: tag, x and y little-endian.
inline void AppendPoint(std::string& out, char tag, int x, int y) {
    out += tag;
    // Low byte first: x = 300 is stored as 0x2C, 0x01.
    out += static_cast<char>(x & 0xFF);
    out += static_cast<char>((x >> 8) & 0xFF);
    out += static_cast<char>(y & 0xFF);
    out += static_cast<char>((y >> 8) & 0xFF);
}

// A multi-point record of `count` points.
inline std::string RoadRecord(const std::string& name, int count, int seed) {
    std::string out = name + "||";
    for (int i = 0; i < count; ++i) {
        // The remainder keeps coordinates below 30000, within a signed 16-bit value. Seed 1 gives
        // (7, 3), then (20, 8).
        AppendPoint(out, i == 0 ? 'M' : 'L', (seed * 7 + i * 13) % 30000,
                    (seed * 3 + i * 5) % 30000);
    }
    return out + "||";
}

#include "mapdata/session.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "mapdata/mapfiles.h"
#include "mapdata/text.h"
#include "platform/base/profile.h"

using namespace platform;

namespace mapdata {

namespace {

// A hand-made setup file may hold anything; the map keeps to what the program can show.
constexpr int kMaxExtent = 32767;
constexpr int kVectorMargin = 10;  // a vector map is drawn 10 world units beyond its size

int ClampExtent(long value) {
    return static_cast<int>(std::clamp<long>(value, 1, kMaxExtent));
}

// A 16-bit setting: a larger value stays as large as 16 bits allow, so that it keeps its sign
// and stays non-zero (a type of 65536 is still a line database).
std::int16_t ReadSetupShort(const ProfileSnapshot& setup, std::string_view section,
                            std::string_view key, int fallback) {
    return static_cast<std::int16_t>(
        std::clamp(setup.Int(section, key, fallback), int{INT16_MIN}, int{INT16_MAX}));
}

std::string ReadSetupText(const ProfileSnapshot& setup, std::string_view section,
                          std::string_view key, std::string_view fallback) {
    const std::string value = setup.String(section, key, fallback);
    return std::string(CutUtf8(value, mapdata::kNameCapacity));
}

void ReadDatabaseTable(const ProfileSnapshot& setup, MapSession& session) {
    for (int n = 0; n < mapdata::kDatabaseCount; ++n) {
        mapdata::DatabaseInfo& db = session.databases[std::size_t(n)];
        const std::string suffix = std::to_string(n);
        db.name = ReadSetupText(setup, "DataBase", "db" + suffix, "<not defined>");
        db.type = ReadSetupShort(setup, "dbtype", "type" + suffix, 0);
        db.symbol = ReadSetupShort(setup, "dbSymbol", "symbol" + suffix, 1);
        const auto low8 = [&](std::string_view key) {
            return static_cast<std::uint8_t>(setup.Int("dbColor", std::string(key) + suffix, 0) &
                                             0xFF);
        };
        db.color = Rgb{low8("red"), low8("green"), low8("blue")};
        if (db.color == Rgb{})
            db.color.r = 255;
    }
    session.current_database = 1;
    session.databases[0].type = 1;  // the road file is always a line database
}

}  // namespace

MapSession& Session() {
    static MapSession session;
    return session;
}

std::string SetupFilePath() {
    return SetupFilePath(Session().code);
}

const std::string& DatabaseName(int n) {
    return Session().databases[std::size_t(std::clamp(n, 0, mapdata::kDatabaseCount - 1))].name;
}

void ReadSetupFile(MapSession& s) {
    // The setup file is read once for the whole table.
    const ProfileSnapshot setup(SetupFilePath(s.code));
    s.unit_name = ReadSetupText(setup, "setup", "unit", "*Undefined*");
    s.map_name = ReadSetupText(setup, "setup", "name", "default");
    s.scale = ReadSetupShort(setup, "setup", "scale", 1);
    s.painted = setup.Int("setup", "bitmap", 0) != 0;
    s.locked = setup.Int("setup", "lock", 0) != 0;
    if (!s.painted) {
        s.extent = {ClampExtent(long{setup.Int("setup", "width", 1)} + kVectorMargin),
                    ClampExtent(long{setup.Int("setup", "height", 1)} + kVectorMargin)};
        s.color_count = 4;
    }
    ReadDatabaseTable(setup, s);
    s.loaded = true;
}

}  // namespace mapdata

#include "shell/mapsession.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "databases/queryselection.h"
#include "mapdata/dib.h"
#include "mapdata/draw.h"
#include "mapdata/mapfiles.h"
#include "mapdata/mappoints.h"
#include "mapdata/text.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "shell/ids.h"
#include "shell/mapscroll.h"
#include "shell/report.h"
#include "shell/state.h"

using namespace platform;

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
    return std::string(mapdata::CutUtf8(value, kNameCapacity));
}

void ReadDatabaseTable(const ProfileSnapshot& setup) {
    for (int n = 0; n < kDatabaseCount; ++n) {
        DatabaseInfo& db = Session().databases[std::size_t(n)];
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
    Session().current_database = 1;
    Session().databases[0].type = 1;  // the road file is always a line database
}

void SendRibbon(int id) {
    if (Main().ribbon)
        SendMessage(Main().ribbon, WM_COMMAND, WPARAM(id), 0);
}

// Releases what only the previous map owned: the selection, labels and the thumbnail.
void ForgetPreviousMap() {
    query::WipeQuerySelection();
    Labels().entries.clear();
    Session().thumbnail.reset();
}

void SetZoomFromSetup(HWND hwnd) {
    ReadMapSetup(hwnd);
    const HMENU menu = Main().menu;
    for (int id = cmd::kZoomNormal; id <= cmd::kZoomOut5; ++id)
        CheckMenuItem(menu, id, MF_UNCHECKED);
    Session().zoom = std::clamp(GetPrivateProfileInt("setup", "Zoom", 1, SetupFilePath()), 1, 5);
    SendRibbon(note::kShowZoom);
    CheckMenuItem(menu, cmd::kZoomBase + Session().zoom, MF_CHECKED);
}

// A painted map: the picture stretched to the zoom factor. False when there is no picture.
bool PreparePaintedMap(HWND hwnd) {
    const std::string file = mapdata::PaintedMapFileName(App().map_code);
    const auto picture = mapdata::LoadBitmapFile(file);
    if (!picture) {
        FatalError(hwnd, "Unable to Open " + file);
        Session().extent = {5, 5};
        return false;
    }
    Session().color_count = picture->colour_count();
    const int zoom = Session().zoom;
    Surface bitmap(std::max(1, picture->width() / zoom), std::max(1, picture->height() / zoom));
    DrawingContext dc(bitmap);
    mapdata::StretchBitmap(dc, 0, 0, bitmap.width(), bitmap.height(), &*picture, 0, 0,
                           picture->width(), picture->height(), RasterOp::SrcCopy);
    Session().extent = bitmap.size();
    Session().map_bitmap = std::move(bitmap);
    return true;
}

void MakeThumbnail(Size client) {
    Surface thumbnail(std::max(1, client.width / 4), std::max(1, client.height / 3));
    DrawingContext dc(thumbnail);
    if (Session().painted && Session().map_bitmap) {
        const Surface& map = *Session().map_bitmap;
        dc.StretchBlt(0, 0, thumbnail.width(), thumbnail.height(), map, 0, 0, map.width(),
                      map.height(), RasterOp::SrcCopy);
    } else {
        mapdata::DrawRoads(dc, thumbnail.width(), thumbnail.height(), mapdata::kRoadsThumbnail);
    }
    Session().thumbnail = std::move(thumbnail);
}

}  // namespace

std::string SetupFilePath() {
    const std::string name = mapdata::SetupFileName(App().map_code);
    // A working directory that has been removed has no path; the bare name then finds nothing,
    // as it should.
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? name : (here / name).string();
}

const std::string& DatabaseName(int n) {
    return Session().databases[std::size_t(std::clamp(n, 0, kDatabaseCount - 1))].name;
}

void ReadMapSetup(HWND hwnd) {
    mapdata::LoadMapPoints();
    // The setup file is read once for the whole table.
    const ProfileSnapshot setup(SetupFilePath());
    MapSession& s = Session();
    s.unit_name = ReadSetupText(setup, "setup", "unit", "*Undefined*");
    s.map_name = ReadSetupText(setup, "setup", "name", "default");
    SetWindowText(hwnd, "Terravex " + s.map_name);
    s.scale = ReadSetupShort(setup, "setup", "scale", 1);
    s.painted = setup.Int("setup", "bitmap", 0) != 0;
    s.locked = setup.Int("setup", "lock", 0) != 0;
    if (!s.painted) {
        s.extent = {ClampExtent(long{setup.Int("setup", "width", 1)} + kVectorMargin),
                    ClampExtent(long{setup.Int("setup", "height", 1)} + kVectorMargin)};
        s.color_count = 4;
    }
    ReadDatabaseTable(setup);
    s.loaded = true;
    const bool has_index = FileExists(mapdata::IndexFileName(App().map_code));
    EnableMenuItem(Main().menu, cmd::kFindAddress, has_index ? MF_ENABLED : MF_GRAYED);
    SendRibbon(note::kRedrawDatabase);
}

void FitThumbnailToClient(Size client) {
    MapSession& s = Session();
    if (!s.loaded || !s.thumbnail || client == s.reference_client)
        return;
    s.reference_client = client;
    MakeThumbnail(client);
}

void LoadMapSession(HWND hwnd, bool full) {
    WaitCursor wait;
    const Rect client = GetClientRect(hwnd);
    View() = MapView{};
    Session().map_bitmap.reset();
    if (full) {
        ForgetPreviousMap();
        SetZoomFromSetup(hwnd);
    }
    Session().zoom = std::clamp(Session().zoom, 1, 5);
    if (Session().painted && !PreparePaintedMap(hwnd))
        return;

    SyncScrollRanges(hwnd);
    SetScrollPos(hwnd, SB_HORZ, 0);
    SetScrollPos(hwnd, SB_VERT, 0);

    if (full) {
        Main().road_window = CreateWindow("ROAD", "", WS_CHILD, 0, 0, 0, 0, hwnd);
        Session().reference_client = {client.Width(), client.Height()};
        MakeThumbnail(Session().reference_client);
    }
}

#include "shell/mapsession.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "databases/queryselection.h"
#include "mapdata/dibdraw.h"
#include "mapdata/draw.h"
#include "mapdata/mapcommit.h"
#include "mapdata/mapfiles.h"
#include "mapdata/maplock.h"
#include "mapdata/mappoints.h"
#include "mapdata/mapwatch.h"
#include "mapdata/pictures.h"
#include "mapdata/report.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/labels.h"
#include "mapview/mapscroll.h"
#include "mapview/view.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "resources/commandids.h"

using namespace platform;

namespace shell {

namespace {

void SendRibbon(int id) {
    if (mapview::Windows().ribbon)
        SendMessage(mapview::Windows().ribbon, WM_COMMAND, WPARAM(id), 0);
}

// The hold of the map shown (mapdata/maplock.h), kept until another map is opened.
struct MapHoldState {
    mapdata::MapLock lock;
    std::string code;             // the map it is the lock of
    bool said_read_only = false;  // the user was told that this map is shown read-only
};
MapHoldState& Hold() {
    static MapHoldState hold;
    return hold;
}

// A writer keeps its hold across a reload of its map; a reader tries anew for the writer's.
void TakeMapLock(const std::string& code) {
    MapHoldState& hold = Hold();
    if (hold.code == code && hold.lock.hold() == mapdata::MapHold::Writer)
        return;
    mapdata::MapLock taken = mapdata::MapLock::Take("", code);
    if (hold.code != code)
        hold.said_read_only = false;
    hold.lock = std::move(taken);
    hold.code = code;
}

std::string ReadOnlyReason(const std::string& code) {
    const mapdata::MapLock& lock = Hold().lock;
    std::string text =
        lock.held_by_tvx()
            ? "Map " + code + " is being written by tvx" +
                  (lock.holder() > 0 ? ", process " + std::to_string(lock.holder()) : std::string())
            : mapdata::OpenInTerravex(code, lock.holder());
    text[0] = 'M';
    return text + ": Terravex shows it read-only, without its editing commands.";
}

// Before the map's files are read: a replacement of its files that tvx left half done is
// finished, the map's lock is taken, and its files are watched from now on. A map that another
// program may write, or whose replacement cannot be finished, is shown read-only.
void OpenMapFiles() {
    mapdata::MapSession& s = mapdata::Session();
    std::string unfinished;
    const bool whole = !mapdata::IsValidMapCode(s.code, mapdata::kMapCodeCapacity) ||
                       mapdata::FinishPendingCommitBeforeOpening(
                           "", s.code, std::chrono::milliseconds(2000), unfinished);
    if (mapdata::IsValidMapCode(s.code, mapdata::kMapCodeCapacity))
        TakeMapLock(s.code);
    const bool reader = Hold().lock.hold() == mapdata::MapHold::Reader;
    s.read_only = !whole || reader;
    mapdata::WatchMapFiles(s.code);
    if (!whole) {
        mapdata::Notice(unfinished + ". Terravex shows the map read-only until it is finished.");
    } else if (reader && !Hold().said_read_only) {
        mapdata::Notice(ReadOnlyReason(s.code));
        Hold().said_read_only = true;
    } else if (!reader) {
        Hold().said_read_only = false;
    }
}

// Releases what only the previous map owned: the selection, labels and the thumbnail.
void ForgetPreviousMap() {
    databases::query::WipeQuerySelection();
    mapview::Labels().entries.clear();
    mapdata::Pictures().thumbnail.reset();
    mapdata::Pictures().painted = {};
}

void SetZoomFromSetup(HWND hwnd) {
    ReadMapSetup(hwnd);
    const HMENU menu = mapview::Windows().menu;
    for (int id = cmd::kZoomNormal; id <= cmd::kZoomOut5; ++id)
        CheckMenuItem(menu, id, MF_UNCHECKED);
    mapview::View().zoom =
        std::clamp(GetPrivateProfileInt("setup", "Zoom", 1, mapdata::SetupFilePath()), 1, 5);
    SendRibbon(note::kShowZoom);
    CheckMenuItem(menu, cmd::kZoomBase + mapview::View().zoom, MF_CHECKED);
}

// The largest picture file whose pictures are kept from one zoom change to the next.
constexpr std::size_t kMostKeptPictureBytes = std::size_t{64} << 20;

// A painted map: the picture stretched to the zoom factor, made once for each zoom factor while
// the file keeps its identity. False when there is no picture.
bool PreparePaintedMap(HWND hwnd) {
    const std::string file = mapdata::PaintedMapFileName(mapdata::Session().code);
    mapdata::PaintedPictures& kept = mapdata::Pictures().painted;
    const platform::FileIdentity identity = platform::IdentityOf(file);
    if (!kept.file || !identity.exists || kept.identity != identity) {
        kept = {};
        auto picture = mapdata::LoadBitmapFile(file);
        if (!picture) {
            mapdata::FatalError(hwnd, "Unable to Open " + file);
            mapdata::Session().extent = {5, 5};
            return false;
        }
        kept.identity = identity;
        kept.file = std::make_shared<const mapdata::Dib>(std::move(*picture));
    }
    const mapdata::Dib& picture = *kept.file;
    mapdata::Session().color_count = picture.colour_count();
    const int zoom = mapview::View().zoom;
    std::shared_ptr<const Surface>& shown = kept.at_zoom[std::size_t(zoom - 1)];
    if (!shown) {
        Surface bitmap(std::max(1, picture.width() / zoom), std::max(1, picture.height() / zoom));
        DrawingContext dc(bitmap);
        mapdata::StretchBitmap(dc, 0, 0, bitmap.width(), bitmap.height(), &picture, 0, 0,
                               picture.width(), picture.height(), RasterOp::SrcCopy);
        shown = std::make_shared<const Surface>(std::move(bitmap));
    }
    mapdata::Session().extent = shown->size();
    mapdata::Pictures().map_bitmap = shown;
    // A very large picture file is not kept beside the picture shown.
    if (picture.block().size() > kMostKeptPictureBytes)
        kept = {};
    return true;
}

void MakeThumbnail(Size client) {
    Surface thumbnail(std::max(1, client.width / 4), std::max(1, client.height / 3));
    DrawingContext dc(thumbnail);
    if (mapdata::Session().painted && mapdata::Pictures().map_bitmap) {
        const Surface& map = *mapdata::Pictures().map_bitmap;
        dc.StretchBlt(0, 0, thumbnail.width(), thumbnail.height(), map, 0, 0, map.width(),
                      map.height(), RasterOp::SrcCopy);
    } else {
        const mapdata::MapSession& session = mapdata::Session();
        mapdata::DrawRoads(dc, mapdata::DrawingView::Fitted(session.extent, thumbnail.size()),
                           session, mapdata::MapPoints(), thumbnail.size(),
                           mapdata::kRoadsThumbnail);
    }
    mapdata::Pictures().thumbnail = std::move(thumbnail);
}

}  // namespace

void ApplyMapAccess(HMENU menu) {
    const mapdata::MapSession& s = mapdata::Session();
    const UINT editing = s.read_only ? MF_GRAYED : MF_ENABLED;
    for (const int id : {cmd::kUpdateDatabase, cmd::kUpdateMap, cmd::kChangeDbAttributes,
                         cmd::kSetScale, cmd::kSaveOverlay})
        EnableMenuItem(menu, id, editing);
    // Find Address places what it finds in the map's scratch file.
    const bool has_index = FileExists(mapdata::IndexFileName(s.code));
    EnableMenuItem(menu, cmd::kFindAddress, has_index && !s.read_only ? MF_ENABLED : MF_GRAYED);
}

void ReleaseMapHold() {
    Hold() = MapHoldState{};
}

void ReadMapSetup(HWND hwnd) {
    mapdata::LoadMapPoints();
    mapdata::MapSession& s = mapdata::Session();
    mapdata::ReadSetupFile(s);
    SetWindowText(hwnd, "Terravex " + s.map_name + (s.read_only ? " (read-only)" : ""));
    ApplyMapAccess(mapview::Windows().menu);
    SendRibbon(note::kRedrawDatabase);
}

void FitThumbnailToClient(Size client) {
    mapdata::MapSession& s = mapdata::Session();
    if (!s.loaded || !mapdata::Pictures().thumbnail || client == s.reference_client)
        return;
    s.reference_client = client;
    MakeThumbnail(client);
}

void LoadMapSession(HWND hwnd, bool full) {
    mapdata::WaitCursor wait;
    const Rect client = GetClientRect(hwnd);
    // The window shows the new picture from its top-left corner, at the zoom factor set.
    mapview::MapView& view = mapview::View();
    view = mapview::MapView{.zoom = view.zoom, .picture_at = std::nullopt};
    mapdata::Pictures().map_bitmap.reset();
    if (full) {
        ForgetPreviousMap();
        OpenMapFiles();
        SetZoomFromSetup(hwnd);
    }
    view.zoom = std::clamp(view.zoom, 1, 5);
    if (mapdata::Session().painted && !PreparePaintedMap(hwnd))
        return;

    mapview::SyncScrollRanges(hwnd);
    SetScrollPos(hwnd, SB_HORZ, 0);
    SetScrollPos(hwnd, SB_VERT, 0);

    if (full) {
        mapview::Windows().road_window = CreateWindow("ROAD", "", WS_CHILD, 0, 0, 0, 0, hwnd);
        mapdata::Session().reference_client = {client.Width(), client.Height()};
        MakeThumbnail(mapdata::Session().reference_client);
    }
}

}  // namespace shell

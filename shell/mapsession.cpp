#include "shell/mapsession.h"

#include <algorithm>
#include <string>

#include "databases/queryselection.h"
#include "mapdata/dibdraw.h"
#include "mapdata/draw.h"
#include "mapdata/mapfiles.h"
#include "mapdata/mappoints.h"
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
// the file stays the same. False when there is no picture.
bool PreparePaintedMap(HWND hwnd) {
    const std::string file = mapdata::PaintedMapFileName(mapdata::Session().code);
    mapdata::PaintedPictures& kept = mapdata::Pictures().painted;
    const std::optional<platform::FileStamp> stamp = platform::StampOf(file);
    if (!kept.file || !stamp || kept.stamp != stamp) {
        kept = {};
        auto picture = mapdata::LoadBitmapFile(file);
        if (!picture) {
            mapdata::FatalError(hwnd, "Unable to Open " + file);
            mapdata::Session().extent = {5, 5};
            return false;
        }
        kept.stamp = stamp;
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

void ReadMapSetup(HWND hwnd) {
    mapdata::LoadMapPoints();
    mapdata::MapSession& s = mapdata::Session();
    mapdata::ReadSetupFile(s);
    SetWindowText(hwnd, "Terravex " + s.map_name);
    const bool has_index = FileExists(mapdata::IndexFileName(s.code));
    EnableMenuItem(mapview::Windows().menu, cmd::kFindAddress, has_index ? MF_ENABLED : MF_GRAYED);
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

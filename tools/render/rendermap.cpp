#include "tools/render/rendermap.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "mapdata/dibdraw.h"
#include "mapdata/draw.h"
#include "mapdata/mapfiles.h"
#include "mapdata/mappoints.h"
#include "mapdata/overlayfile.h"
#include "mapdata/record.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "platform/base/file.h"
#include "platform/base/plantedfault.h"
#include "platform/dc.h"

namespace tvx::render {
namespace {

// A picture beyond this many pixels is refused: a larger zoom factor makes it smaller.
constexpr std::int64_t kLargestPicture = mapdata::kLargestImageBytes / 4;

bool PictureSizeFits(platform::Size size, std::string& error) {
    if (std::int64_t{size.width} * size.height <= kLargestPicture &&
        size.width <= mapdata::kLargestSide && size.height <= mapdata::kLargestSide)
        return true;
    error = "the picture would be " + std::to_string(size.width) + " x " +
            std::to_string(size.height) + " pixels; choose a larger --zoom";
    return false;
}

// A painted map: its picture at the zoom factor, as the map session prepares it.
std::optional<platform::Surface> PaintedPicture(int zoom, std::string& error) {
    const std::string file = mapdata::PaintedMapFileName(mapdata::Session().code);
    const auto dib = mapdata::LoadBitmapFile(file);
    if (!dib) {
        error = "Unable to Open " + file;
        return std::nullopt;
    }
    const platform::Size size{std::max(1, dib->width() / zoom), std::max(1, dib->height() / zoom)};
    if (!PictureSizeFits(size, error))
        return std::nullopt;
    platform::Surface picture(size.width, size.height);
    platform::DrawingContext dc(picture);
    mapdata::StretchBitmap(dc, 0, 0, size.width, size.height, &*dib, 0, 0, dib->width(),
                           dib->height(), platform::RasterOp::SrcCopy);
    mapdata::Session().extent = size;
    return picture;
}

// A vector map: the road network drawn as the main window draws it.
std::optional<platform::Surface> VectorPicture(int zoom, std::string& error) {
    const platform::Size extent = mapdata::Session().extent;
    const platform::Size size{std::max(1, extent.width / zoom), std::max(1, extent.height / zoom)};
    if (!PictureSizeFits(size, error))
        return std::nullopt;
    platform::Surface picture(size.width, size.height);
    platform::DrawingContext dc(picture);
    if (mapdata::DrawRoads(dc, mapdata::DrawingView::Screen(zoom, 0, 0), mapdata::Session(),
                           mapdata::MapPoints(), size, mapdata::kRoadsOnScreen) == 0) {
        error = "the road network could not be drawn";
        return std::nullopt;
    }
    return picture;
}

// Every point of every record of database `db`, as a query that chose all of its names puts
// them into the selection: in file order, with the tags as stored. A selection holds no more
// than kMaxSelectionEntries; the points past them are left out with a warning.
bool AddDatabaseEntries(int db, std::vector<mapdata::SelectionEntry>& entries, std::string& error,
                        std::vector<std::string>& warnings) {
    const std::string file = mapdata::RecordFileName(mapdata::Session().code, db);
    const mapdata::FileBytes bytes = mapdata::ReadWholeFile(file);
    if (bytes.error != mapdata::RecordError::None) {
        error = "cannot read " + file;
        return false;
    }
    const mapdata::RecordType type =
        mapdata::TypeOfDatabase(db, mapdata::Session().databases[std::size_t(db)].type);
    std::span<const std::byte> rest(bytes.bytes);
    while (!rest.empty()) {
        const mapdata::RecordLayout layout = mapdata::SplitRecord(rest, type);
        if (!layout.complete())
            break;
        const auto offset = static_cast<std::uint32_t>(bytes.bytes.size() - rest.size());
        // Planted: a place (single-point record) of exactly 2 points, both at one place.
        TERRAVEX_PLANTED_OVERREAD("render",
                                  type == mapdata::RecordType::SinglePoint &&
                                      rest.front() != mapdata::kDeletionMark &&
                                      layout.point_list.size() == 2 * mapdata::kPointBytes &&
                                      mapdata::PointAt(layout.point_list, 0).point ==
                                          mapdata::PointAt(layout.point_list, 1).point,
                                  bytes.bytes.data() + bytes.bytes.size());
        if (rest.front() != mapdata::kDeletionMark) {
            const std::size_t count =
                std::min(layout.point_count(), std::size_t{mapdata::kMaxRecordPoints});
            for (std::size_t i = 0; i < count; ++i) {
                if (entries.size() == std::size_t{mapdata::kMaxSelectionEntries}) {
                    warnings.push_back(
                        file + " has more points than a selection holds; the first " +
                        std::to_string(mapdata::kMaxSelectionEntries) + " are drawn");
                    return true;
                }
                const mapdata::StoredPoint p = mapdata::PointAt(layout.point_list, i);
                entries.push_back(
                    {p.point, offset, static_cast<std::int16_t>(db), static_cast<char>(p.tag)});
            }
        }
        rest = rest.subspan(layout.length);
    }
    return true;
}

void DrawEntries(platform::Surface& picture, int zoom, bool names,
                 std::vector<mapdata::SelectionEntry> entries) {
    const mapdata::QuerySelection selection{true, std::move(entries)};
    platform::DrawingContext dc(picture);
    mapdata::SelectionOptions options;
    options.show_names = names;
    mapdata::DrawSelection(dc, mapdata::DrawingView::Screen(zoom, 0, 0), selection,
                           mapdata::Session(), options);
}

}  // namespace

std::optional<RenderResult> RenderMap(const RenderRequest& request, std::string& error) {
    // A map is its setup file or its road file; one of databases only is drawn on white.
    const std::string setup = mapdata::SetupFileName(request.code);
    const std::string roads = mapdata::RecordFileName(request.code, 0);
    if (!platform::FileExists(setup) && !platform::FileExists(roads)) {
        error = "no map '" + request.code + "' here (no " + setup + " or " + roads + ")";
        return std::nullopt;
    }
    mapdata::Session() = mapdata::MapSession{};
    mapdata::MapPoints() = mapdata::MapPointTable{};
    mapdata::Session().code = request.code;
    // The program's road loader makes a missing road file, empty, for the roads to come; tvx
    // render leaves the map's folder as it found it.
    const bool had_roads = platform::FileExists(roads);
    mapdata::LoadMapPoints();
    mapdata::ReadSetupFile(mapdata::Session());
    std::error_code ec;
    if (!had_roads && std::filesystem::file_size(roads, ec) == 0 && !ec)
        platform::DeleteFile(roads);
    const int zoom = std::clamp(request.zoom, 1, 5);

    std::optional<platform::Surface> picture =
        mapdata::Session().painted ? PaintedPicture(zoom, error) : VectorPicture(zoom, error);
    if (!picture)
        return std::nullopt;

    RenderResult result;
    if (request.overlay) {
        if (!mapdata::overlay::EntriesFitMap(*request.overlay, request.code, error))
            return std::nullopt;
        result.items = static_cast<int>(request.overlay->size());
        DrawEntries(*picture, zoom, request.names, *request.overlay);
    } else {
        for (const int db : request.databases) {
            const std::string file = mapdata::RecordFileName(request.code, db);
            if (!platform::FileExists(file)) {
                if (!request.databases_named)
                    continue;
                error = "the map " + request.code + " has no database " + std::to_string(db) +
                        " (no " + file + ")";
                return std::nullopt;
            }
            std::vector<mapdata::SelectionEntry> entries;
            if (!AddDatabaseEntries(db, entries, error, result.warnings))
                return std::nullopt;
            result.items += static_cast<int>(entries.size());
            DrawEntries(*picture, zoom, request.names, std::move(entries));
        }
    }
    result.picture = std::move(*picture);
    return result;
}

}  // namespace tvx::render

#include <algorithm>
#include <cstdint>
#include <optional>

#include "mapdata/distance.h"
#include "mapdata/draw.h"
#include "mapdata/record.h"

namespace mapdata {

namespace {

constexpr int kNameOffset = 5;  // a name stands this far right of and below its item's pixel

platform::Font NameFont() {
    return platform::CreateFont("Helv", 14, 700);
}

bool ValidDatabase(int database) {
    return database >= 0 && database < kDatabaseCount;
}

// The range circle hides the items outside it; it exists while both its base point and the
// point fixing its radius are set.
std::optional<platform::Region> RangeRegion() {
    const PointerState& pointer = Pointer();
    if (pointer.anchor.x == -1 || pointer.end.x == -1)
        return std::nullopt;
    const int r = Distance(pointer.anchor, pointer.end);
    const WorldPoint a = pointer.anchor;
    return platform::Region::Ellipse(platform::Rect{a.x - r, a.y - r, a.x + r, a.y + r});
}

// The record whose fields the names come from: read once for each run of entries.
struct ReadRecordKey {
    std::uint32_t record = 0;
    int database = -1;
};

void DrawMark(platform::DrawingContext& dc, int x, int y) {
    const MapSession& session = Session();
    if (!ValidDatabase(session.current_database))
        return;
    const DatabaseInfo& db = session.databases[std::size_t(session.current_database)];
    DrawSymbol(dc, db.symbol, db.color, x, y);
}

void DrawName(platform::DrawingContext& dc, platform::Point pixel, platform::Rgb color) {
    dc.SetTextColor(color);
    dc.TextOut(platform::Point{pixel.x + kNameOffset, pixel.y + kNameOffset}, Record().name);
}

void DrawWholeSelection(platform::DrawingContext& dc) {
    const QuerySelection& selection = Selection();
    if (!selection.exists)
        return;

    const platform::Pen previous_pen = dc.SelectPen(platform::SolidPen(kSelectionStartPenColor));
    const std::optional<platform::Region> range = RangeRegion();
    if (!Print().Printing() && Links().repaint_mini_view)
        Links().repaint_mini_view();

    const bool names = Opts().show_names;
    std::optional<platform::Font> previous_font;
    std::optional<platform::BkMode> previous_mode;
    std::optional<platform::Rgb> previous_text_color;
    if (names) {
        previous_font = dc.SelectFont(NameFont());
        previous_mode = dc.SetBkMode(platform::BkMode::Transparent);
        previous_text_color = dc.SetTextColor(kMultiPointNameColor);
    }

    const MapSession& session = Session();
    const int zoom = std::max(session.zoom, 1);
    // Thousands of records are read in a row: each file once, whole.
    const RecordReadingPass reading;
    ReadRecordKey last;
    bool new_record = false;
    const PixelMapping to_pixel = CurrentPixelMapping(zoom, zoom);
    for (const SelectionEntry& entry : selection.entries) {
        // An entry from a hostile overlay may name no database: it has nothing to draw.
        if (!ValidDatabase(entry.database))
            continue;
        if (range && !range->Contains(platform::Point{entry.point.x, entry.point.y}))
            continue;
        if (entry.record != last.record || entry.database != last.database) {
            if (Links().read_record)
                Links().read_record(entry.database, entry.record);
            last = {entry.record, entry.database};
            new_record = true;
        }
        const platform::Point pixel = to_pixel(entry.point);
        const DatabaseInfo& db = session.databases[std::size_t(entry.database)];
        if (TypeOfDatabase(entry.database, db.type) == RecordType::MultiPoint) {
            if (new_record) {
                dc.SelectPen(platform::SolidPen(db.color));
                if (names)
                    DrawName(dc, pixel, kMultiPointNameColor);
                new_record = false;
            }
            if (entry.tag == 'L') {
                dc.LineTo(pixel);
            } else if (entry.tag == 'M') {
                dc.MoveTo(pixel);
            }
        } else {
            DrawSymbol(dc, db.symbol, db.color, pixel.x, pixel.y);
            if (names)
                DrawName(dc, pixel, db.color);
        }
    }

    if (names) {
        dc.SetTextColor(*previous_text_color);
        dc.SetBkMode(*previous_mode);
        dc.SelectFont(*previous_font);
    }
    dc.SelectPen(previous_pen);
}

}  // namespace

void DrawSelection(platform::DrawingContext& dc, int single, int x, int y) {
    if (single != 0) {
        DrawMark(dc, x, y);
        return;
    }
    DrawWholeSelection(dc);
}

}  // namespace mapdata

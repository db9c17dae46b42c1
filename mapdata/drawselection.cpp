#include <cstdint>
#include <optional>

#include "mapdata/draw.h"
#include "mapdata/record.h"
#include "mapdata/recordops.h"

namespace mapdata {

namespace {

constexpr int kNameOffset = 5;  // a name stands this far right of and below its item's pixel

platform::Font NameFont() {
    return platform::CreateFont("Helv", 14, 700);
}

bool ValidDatabase(int database) {
    return database >= 0 && database < mapdata::kDatabaseCount;
}

// The range circle hides the items outside it.
std::optional<platform::Region> RangeRegion(const std::optional<RangeCircle>& range) {
    if (!range)
        return std::nullopt;
    const int r = range->radius;
    const mapdata::WorldPoint a = range->centre;
    return platform::Region::Ellipse(platform::Rect{a.x - r, a.y - r, a.x + r, a.y + r});
}

// A record of a database: the names come from the record read last.
struct ReadRecordKey {
    std::uint32_t record = 0;
    int database = -1;
};

}  // namespace

void DrawCurrentDatabaseMark(platform::DrawingContext& dc, const MapSession& session, int x,
                             int y) {
    if (!ValidDatabase(session.current_database))
        return;
    const mapdata::DatabaseInfo& db = session.databases[std::size_t(session.current_database)];
    DrawSymbol(dc, db.symbol, db.color, x, y);
}

void DrawSelection(platform::DrawingContext& dc, const DrawingView& view,
                   const QuerySelection& selection, const MapSession& session,
                   const SelectionOptions& options) {
    if (!selection.exists)
        return;

    const platform::Pen previous_pen = dc.SelectPen(platform::SolidPen(kSelectionStartPenColor));
    const std::optional<platform::Region> range = RangeRegion(options.range);

    const bool names = options.show_names;
    std::optional<platform::Font> previous_font;
    std::optional<platform::BkMode> previous_mode;
    std::optional<platform::Rgb> previous_text_color;
    if (names) {
        previous_font = dc.SelectFont(NameFont());
        previous_mode = dc.SetBkMode(platform::BkMode::Transparent);
        previous_text_color = dc.SetTextColor(kMultiPointNameColor);
    }

    // A record is read for its name alone: only when the name is shown and can reach the clip
    // box (a scroll's strip shows few). Thousands are read in a row: each file once, whole.
    const RecordReadingPass reading;
    const auto read = [&](int database, std::uint32_t offset, mapdata::RecordBuffer& out) {
        return options.read_record ? options.read_record(database, offset, out)
                                   : ReadRecord(session, database, offset, out);
    };
    mapdata::RecordBuffer record;
    ReadRecordKey last;  // the record `record` holds
    const auto draw_name = [&](const mapdata::SelectionEntry& entry, platform::Point pixel,
                               platform::Rgb color) {
        const platform::Point at{pixel.x + kNameOffset, pixel.y + kNameOffset};
        if (!dc.TextCanReachClip(at, mapdata::kNameCapacity))
            return;
        if (entry.record != last.record || entry.database != last.database) {
            read(entry.database, entry.record, record);
            last = {entry.record, entry.database};
        }
        dc.SetTextColor(color);
        dc.TextOut(at, record.name);
    };
    ReadRecordKey previous;  // the record of the entry before
    const DrawingView to_pixel = view.Checked();
    for (const mapdata::SelectionEntry& entry : selection.entries) {
        // An entry from a hostile overlay may name no database: it has nothing to draw.
        if (!ValidDatabase(entry.database))
            continue;
        if (range && !range->Contains(platform::Point{entry.point.x, entry.point.y}))
            continue;
        const bool new_record =
            entry.record != previous.record || entry.database != previous.database;
        previous = {entry.record, entry.database};
        const platform::Point pixel = to_pixel(entry.point);
        const mapdata::DatabaseInfo& db = session.databases[std::size_t(entry.database)];
        if (TypeOfDatabase(entry.database, db.type) == RecordType::MultiPoint) {
            if (new_record) {
                dc.SelectPen(platform::SolidPen(db.color));
                if (names)
                    draw_name(entry, pixel, kMultiPointNameColor);
            }
            if (entry.tag == 'L') {
                dc.LineTo(pixel);
            } else if (entry.tag == 'M') {
                dc.MoveTo(pixel);
            }
        } else {
            DrawSymbol(dc, db.symbol, db.color, pixel.x, pixel.y);
            if (names)
                draw_name(entry, pixel, db.color);
        }
    }

    if (names) {
        dc.SetTextColor(*previous_text_color);
        dc.SetBkMode(*previous_mode);
        dc.SelectFont(*previous_font);
    }
    dc.SelectPen(previous_pen);
}

}  // namespace mapdata

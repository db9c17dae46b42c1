/*
 * Builds the fixed list of interactions the benchmark reports on and looks one up by its id. The
 * constructor fills the list, and Row gives an entry nothing but texts: its id, what is timed, its
 * floor and, for some, a peer. Find and series() both hand out the stored entries themselves, so
 * whatever a caller changes through them stays in the table.
 */
#include "table.h"

namespace watch {
namespace {

const char* const kFrameFloor = "one 800 x 600 XShmPutImage";
const char* const kDoubleFrameFloor = "one 1600 x 1200 XShmPutImage";
const char* const kQtPeer =
    "a Qt widget repainting its 800 x 600 client area from a cached picture, from the click "
    "(tvwatch-qtpeer)";

// Without a peer the field is an empty string; whatever else a Series holds keeps its default.
Series Row(std::string id, std::string what, std::string floor, std::string peer = {}) {
    Series s;
    s.id = std::move(id);
    s.what = std::move(what);
    s.floor = std::move(floor);
    s.peer = std::move(peer);
    return s;
}

}  // namespace

Table::Table() {
    // Starts in mid-sentence because it is appended to "the same " in one row and to "at factor 2:
    // the scroll step " in another, so a change of wording reaches both.
    const std::string labelled = "with the 5000 places of a Query \"<All>\" shown with their names";
    const std::string arrow =
        "a click on the vertical bar's down or up arrow (in turn), the map paged down once from "
        "the top and moved up a line before; from the button press to the last screen change";
    // The ids are the keys Find matches, so they must stay distinct: of two equal ones only the
    // first could be found.
    series_ = {
        Row("scroll", "one scroll step: " + arrow + "; ub, zoom 1, no selection", kFrameFloor,
            kQtPeer),
        Row("scroll-labelled", "the same " + labelled, kFrameFloor),
        Row("zoom-1-2",
            "View > Zoom Out(x2): from the key press of 2 in the open menu to the last "
            "screen change; ub",
            kFrameFloor),
        Row("zoom-2-1", "View > Zoom Normal: the key Z in the open menu; ub", kFrameFloor),
        Row("usp-scroll", "one scroll step on the painted sample usp, as on ub", kFrameFloor),
        Row("usp-zoom-1-2", "Zoom Out(x2) on usp", kFrameFloor),
        Row("usp-zoom-2-1", "Zoom Normal on usp", kFrameFloor),
        Row("query-map",
            "Commands > Query Map (Down, Return in the open menu): from the key press to "
            "the dialog on the screen with its list of the road file's names; ub",
            kFrameFloor),
        Row("query-db",
            "Commands > Query DataBase (the key Q in the open menu) to the dialog on the "
            "screen with its list of the 18300 places; ub",
            kFrameFloor, "sqlite3: the 18300 names sorted, whole process"),
        Row("query-all",
            "in the open Query dialog with \"<All>\" clicked, the click on Query to the "
            "last screen change: the dialog gone, the first 5000 names' places drawn "
            "on the map and the mini view; ub",
            kFrameFloor),
        Row("find-address",
            "Commands > Find Address (the key F) to the dialog on the screen with "
            "its street list; ub",
            kFrameFloor),
        Row("startup",
            "from the process's start to the last screen change of its first frame (the "
            "title picture come and gone, map, ribbon and mini view drawn); usc, a "
            "WIN.INI with only the map code, the window at its default size: an 800 x "
            "600 client area on an 1100 x 887 screen",
            "gdal_rasterize of usc's roads into an 800 x 600 GeoTIFF, whole process"),
        Row("scroll-2x", "at QT_SCALE_FACTOR=2 (1600 x 1200 device pixels): one scroll step",
            kDoubleFrameFloor, kQtPeer),
        Row("scroll-labelled-2x", "at factor 2: the scroll step " + labelled, kDoubleFrameFloor),
        Row("query-all-2x", "at factor 2: the Query \"<All>\"", kDoubleFrameFloor),
        Row("zoom-1-2-2x", "at factor 2: Zoom Out(x2)", kDoubleFrameFloor),
        Row("zoom-2-1-2x", "at factor 2: Zoom Normal", kDoubleFrameFloor),
    };
}

// Compares whole ids in list order, so "scroll" does not match "scroll-2x"; an unknown id gives
// nullptr. The pointer aims into the vector, so adding or removing entries through series() can
// invalidate it.
Series* Table::Find(const std::string& id) {
    for (Series& s : series_) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

}  // namespace watch

#pragma once
// The shared program state: plain records, grouped by the module that owns each item. Other
// modules read them; only the owner writes, except where a comment says otherwise. There is
// one instance of each, reached through the functions at the end.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mapdata/types.h"
#include "platform/drawobjects.h"
#include "platform/font.h"
#include "platform/forward.h"
#include "platform/surface.h"
#include "platform/types.h"

// Start-up and the message loop (shell/main, shell/titlewindow).
struct AppState {
    platform::HWND main_window = 0;    // the MAP window; 0 until its creation has returned
    platform::HWND title_window = 0;   // the TITLE window; 0 once destroyed
    bool title_mode = false;           // set while the title window exists
    platform::HWND update_dialog = 0;  // the one modeless editing dialog, or 0
    std::string map_code = "usc";      // prefixes every file of the current map (3 bytes at most)
    bool quit_after_first_paint = false;  // the start-up benchmark ends the run after one paint
};

// The road network in memory (mapdata/mappoints; owned by the road window's lifetime).
struct MapPointTable {
    bool loaded = false;           // false: no table (none loaded, released, or empty road file)
    std::vector<MapPoint> points;  // in road-file order; never more than kMaxMapPoints
};

// The map session (shell/mapsession): everything held about the map shown.
struct MapSession {
    std::string map_name = "default";       // [setup] name, the caption's second word
    std::string unit_name = "*Undefined*";  // [setup] unit; Set Scale replaces it
    std::int16_t scale = 1;                 // world units per distance unit
    bool painted = false;                   // [setup] bitmap: a painted map
    bool locked = false;                    // [setup] lock: roads may not be edited
    int zoom = 1;                           // 1 to 5
    platform::Size extent{11, 11};          // world units (vector) or map bitmap pixels (painted)
    int color_count = 4;                    // the painted picture's colours; 4 for a vector map
    std::array<DatabaseInfo, kDatabaseCount> databases{};
    int current_database = 1;                     // 1 to 24
    bool loaded = false;                          // a full load has read the map setup
    std::optional<platform::Surface> map_bitmap;  // a painted map's picture at the zoom factor
    std::optional<platform::Surface> thumbnail;   // the whole map for the mini view
    platform::Size reference_client;  // the main window's client size at the last full load
};

// The main window (shell/mapwindow): which part of the zoomed map it shows. A client pixel
// (x, y) shows the world point ((x + scroll_x) * zoom, (y + scroll_y) * zoom).
struct MapView {
    int scroll_x = 0;    // horizontal scroll offset in pixels of the zoomed map
    int scroll_y = 0;    // vertical scroll offset
    int previous_x = 0;  // the offsets at the last scroll: the distance to move the picture
    int previous_y = 0;
};

// Distance measuring (mapdata/roadwindow; the main window and the dispatcher also reset it).
struct DistanceState {
    WorldPoint base{-1, 0};            // where the next leg counts from; x = -1: none
    std::int16_t total = 0;            // the running total in world units; wraps past 32767
    std::uint32_t clicked_record = 0;  // record offset of the item or road clicked last
    // The database of that item (0 for a road); -1 when none is known, or when its offset may
    // no longer name it (the selection was released, the map changed).
    int clicked_database = -1;
};

// One click-on label: a road's name written on the map where it was clicked.
struct Label {
    WorldPoint at;
    std::string name;  // at most 19 bytes
};
inline constexpr int kMaxLabels = 199;

// The label table (mapdata/labels): the labels placed by clicks while Click-On Labels is on.
struct LabelTable {
    std::vector<Label> entries;  // labels 1 to kMaxLabels at the indices 0 to 198
    // Set when the first label of a click took labels away (a click on a labelled point): the
    // second label of the same click then goes too.
    bool removed = false;
};

// The main window's children and what it shows over the map (shell/mapwindow). Each handle is
// 0 while its window does not exist; the window that goes clears its own handle.
struct MainWindow {
    platform::HWND ribbon = 0;         // the command ribbon (class COMMAND)
    platform::HWND mini_view = 0;      // the mini view (class MINI)
    platform::HWND scale_window = 0;   // the scale window (class SCALE)
    platform::HWND legend_window = 0;  // the legend window (class LEGEND)
    platform::HWND road_window = 0;    // the hidden road window (class ROAD)
    platform::HMENU menu = 0;          // MAINMENU, attached at the end of the creation
    platform::HCURSOR map_cursor = 0;  // shown over the map; the pointer modes change it
    bool mini_drag = false;            // the mini view's rectangle is being dragged
};

// The option flags (shell/dispatcher), saved by Save Setup; each "1" or "0" in WIN.INI.
struct Options {
    bool show_coords = false;      // "ShowCoords": the world point under the pointer on the ribbon
    bool show_names = false;       // "ShowNames", "S&how All Lables": names beside selection items
    bool click_labels = false;     // "Display", "&Click-On Labels": a label for every road clicked
    bool alternate_tools = false;  // "Alt": the ribbon shows the alternate tool set
    // Not saved: set while a Query Map or Map Update dialog is open, so that it works on the
    // road network (database 0) instead of the current database.
    bool map_flag = false;
};

// Pointer modes (shell/pointer). In range mode the anchor is the circle's base point and the
// end point the world point that fixes the radius; in area selection both are client points.
// x = -1 means none.
struct PointerState {
    bool range_mode = false;
    bool area_selection = false;  // the next drag copies a rectangle to the clipboard
    bool place_mode = false;      // set by the update dialogs: a click places their point
    WorldPoint anchor{-1, 0};
    WorldPoint end{-1, 0};
};

// The query selection (databases/query): the items the map shows with their database's symbol
// and colour. Queries and Find Address append, Select Overlay replaces; release and wipe empty
// it. The entries of one record follow each other in the order of the record's points.
struct QuerySelection {
    bool exists = false;                  // the selection memory exists (false: none, released)
    std::vector<SelectionEntry> entries;  // the count is the size; kMaxSelectionEntries at most
};

// Printing (printing/print): while a page is printed, world points map to printer pixels as
// (x * fx, y * fy), truncated toward zero, and the scroll offsets are 0. Both 0 otherwise.
struct PrintFactors {
    double fx = 0.0;  // page side in printer pixels / map width
    double fy = 0.0;  // page side in printer pixels / map height
    bool Printing() const { return fx != 0.0 || fy != 0.0; }
};

// The command ribbon (toolwindows/ribbon). Its font and pictures live as long as the window;
// the last pressed button is remembered from one ribbon to the next.
struct RibbonState {
    // Slots 1 to 17 at the indices 0 to 16: the buttons' normal pictures, their pressed
    // pictures and the selector with its left arrow pressed; empty where no picture exists.
    std::array<std::optional<platform::Surface>, 17> slots;
    std::optional<platform::Font> font;  // the ribbon font while the ribbon exists
    int last_button = 0;                 // 0 until the first press, then 1 to 8
    bool left_arrow = false;             // the last press on button 8 hit its left arrow
};

// The mini view (toolwindows/miniview): how thumbnail pixels relate to the map, fixed when the
// window is made and again at every recalculation notice, and where its rectangle was drawn.
struct MiniViewState {
    platform::Size thumbnail;  // the thumbnail's own size; 0 x 0 while there is none
    int rx = 1;                // world units per thumbnail pixel across, at least 1
    int ry = 1;                // and down
    float rw = 0.0f;           // the view rectangle's width in thumbnail pixels
    float rh = 0.0f;           // and height
    bool rect_shown = false;   // the last paint drew the rectangle (it fits the thumbnail)
    platform::Rect rect;       // the rectangle of the last paint, in client pixels
    platform::Point last;      // during a drag: the pointer's last position
    std::optional<platform::Brush> brush;  // the red highlight, while the window exists
};

AppState& App();
RecordBuffer& Record();
MapPointTable& MapPoints();
MapSession& Session();
MapView& View();
MainWindow& Main();
LabelTable& Labels();
DistanceState& Distances();
Options& Opts();
PointerState& Pointer();
QuerySelection& Selection();
PrintFactors& Print();
RibbonState& Ribbon();
MiniViewState& Mini();

// Puts every record above back to its state before the program started (the tests boot the
// program many times in one process).
void ResetProgramState();

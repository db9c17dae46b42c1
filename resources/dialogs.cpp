// The program's dialog templates: sizes, captions and controls in dialog units.
#include <array>

#include "platform/dialogtemplate.h"
#include "platform/message.h"
#include "resources/dialogids.h"
#include "resources/resources_internal.h"

using namespace platform;

namespace resources {

namespace {

// Starts a new group that Tab can reach. Within a group the arrow keys move between the controls,
// so a control with this style also ends the group of the control before it.
constexpr UINT kStop = WS_TABSTOP | WS_GROUP;

// Captions keep the id -1, which marks text no code needs to find. A label whose text changes at
// run time gets an id of its own, as the coordinates of ADD do with 106 and 107.
constexpr ControlTemplate Label(std::string_view text, int x, int y, int w, int h,
                                UINT style = SS_LEFT, int id = -1) {
    return {ControlKind::Static, id, text, x, y, w, h, style};
}
constexpr ControlTemplate Edit(int id, int x, int y, int w, int h) {
    return {ControlKind::Edit, id, {}, x, y, w, h, kStop};
}
constexpr ControlTemplate Button(int id, std::string_view text, int x, int y, int w, int h) {
    return {ControlKind::PushButton, id, text, x, y, w, h, kStop};
}
constexpr ControlTemplate DefButton(int id, std::string_view text, int x, int y, int w, int h) {
    return {ControlKind::DefPushButton, id, text, x, y, w, h, kStop};
}
// Style 0 by default, so that a radio button joins the group of the one before it. Just the first
// button of a set passes kStop; giving it to the others would split the set.
constexpr ControlTemplate Radio(int id, std::string_view text, int x, int y, int w, int h,
                                UINT style = 0) {
    return {ControlKind::RadioButton, id, text, x, y, w, h, style};
}
// The extra style is added to kStop: 0 keeps the lines in the order they are inserted, LBS_SORT
// puts them in alphabetical order.
constexpr ControlTemplate List(int id, int x, int y, int w, int h, UINT style) {
    return {ControlKind::ListBox, id, {}, x, y, w, h, kStop | style};
}
constexpr ControlTemplate HBar(int id, int x, int y, int w, int h) {
    return {ControlKind::HScrollBar, id, {}, x, y, w, h, kStop};
}

// "DataBase Selections": radio buttons 1 to 24 in three columns of eight. A column is wide
// enough for a name of 19 letters of the usual widths; a name of wider letters ends in "...".
constexpr int kDatabaseColumn = 112;
// A left margin of 8, three columns and 1 more: 8 + 336 + 1 = 345 units.
constexpr int kDatabaseDialogWidth = 8 + 3 * kDatabaseColumn + 1;
// Fills slots 0 to 23 with the radio buttons and slot 24 with Accept. The array size of 25 and the
// 8 rows per column are written out, so both must change with the range of ids.
constexpr std::array<ControlTemplate, 25> MakeDatabaseControls() {
    std::array<ControlTemplate, 25> c{};
    for (int n = dbselect_ids::kFirstDatabase; n <= dbselect_ids::kLastDatabase; ++n) {
        const int column = (n - 1) / 8;
        const int row = (n - 1) % 8;
        // The columns fill from top to bottom. Number 12 gives column 11 / 8 = 1 and row 11 % 8 =
        // 3, so it stands at x = 8 + 112 = 120 and y = 8 + 42 = 50. Each button is 4 units
        // narrower than its column, which leaves a gap before the next one.
        c[std::size_t(n - 1)] = Radio(n, "<not defined>", 8 + kDatabaseColumn * column,
                                      8 + 14 * row, kDatabaseColumn - 4, 12, n == 1 ? kStop : 0);
    }
    // Centred at x = (345 - 50) / 2 = 147, below the last row, which ends at 106 + 12 = 118. Its
    // kStop also closes the group of the 24 radio buttons.
    c[24] =
        DefButton(dbselect_ids::kAccept, "Accept", (kDatabaseDialogWidth - 50) / 2, 132, 50, 14);
    return c;
}
constexpr auto kDatabase = MakeDatabaseControls();

// Single Pt opens the radio group and Multi Pt joins it; the next control with kStop, Next Sym,
// ends it.
constexpr ControlTemplate kDbName[] = {
    Label("Name:", 6, 6, 27, 9),
    Edit(dbname_ids::kNameBox, 34, 4, 79, 12),
    Radio(dbname_ids::kSinglePoint, "Single Pt", 6, 20, 50, 12, kStop),
    Radio(dbname_ids::kMultiPoint, "Multi Pt", 60, 20, 50, 12),
    Label("Symbol", 6, 36, 30, 9),
    {ControlKind::Frame, dbname_ids::kSample, {}, 6, 46, 24, 18, 0},
    Button(dbname_ids::kNextSymbol, "Next Sym", 38, 48, 42, 14),
    Label("Red", 6, 68, 27, 9),
    HBar(dbname_ids::kRedBar, 34, 68, 79, 9),
    Label("Green", 6, 80, 27, 9),
    HBar(dbname_ids::kGreenBar, 34, 80, 79, 9),
    Label("Blue", 6, 92, 27, 9),
    HBar(dbname_ids::kBlueBar, 34, 92, 79, 9),
    Button(IDOK, "OK", 6, 103, 33, 14),
    Button(IDCANCEL, "Cancel", 43, 103, 33, 14),
    Button(dbname_ids::kDelete, "Delete", 80, 103, 33, 14),
};

constexpr ControlTemplate kScale[] = {
    Label("Pixels per", 6, 8, 44, 9),
    Edit(scale_ids::kPixelsPer, 52, 6, 82, 12),
    Label("Unit Name", 6, 24, 44, 9),
    Edit(scale_ids::kUnitName, 52, 22, 82, 12),
    DefButton(scale_ids::kOk, "OK", 24, 42, 40, 14),
    Button(scale_ids::kCancel, "Cancel", 76, 42, 40, 14),
};

// CBS_SORT orders the maps by name, so a position in the list says nothing about the order in
// which they were added.
constexpr ControlTemplate kGuide[] = {
    {ControlKind::Icon, -1, "GUIDE", 6, 4, 20, 20, 0},
    Label("List of Terravex Maps", 28, 10, 104, 10, SS_CENTER),
    {ControlKind::ComboBox, guide_ids::kMapList, {}, 20, 28, 120, 74, kStop | CBS_SORT},
    DefButton(guide_ids::kOk, "OK", 30, 108, 40, 14),
    Button(guide_ids::kCancel, "Cancel", 90, 108, 40, 14),
};

constexpr ControlTemplate kInstall[] = {
    Label("Map Name", 6, 8, 42, 9),
    Edit(install_ids::kMapName, 50, 6, 94, 12),
    Label("Map Code", 6, 24, 42, 9),
    Edit(install_ids::kMapCode, 50, 22, 30, 12),
    Button(install_ids::kInstall, "Install", 22, 46, 48, 14),
    Button(install_ids::kQuit, "Quit", 82, 46, 48, 14),
};

// The ids are written as numbers and must agree with road_ids. The point list has no LBS_SORT,
// since sorting by text would lose the order of the points.
constexpr ControlTemplate kRoad[] = {
    Label("Name:", 4, 6, 22, 9),
    Edit(1, 28, 4, 91, 12),
    Label("(x,y) Coordinates", 4, 20, 76, 9),
    List(2, 4, 30, 72, 73, 0),
    Button(3, "Update", 80, 30, 40, 13),
    Button(8, "Place", 80, 45, 40, 13),
    Button(5, "Del (x,y)", 80, 60, 40, 13),
    Button(7, "Delete ", 80, 75, 40, 13),
    Button(4, "Exit", 80, 90, 40, 13),
};

// These numbers must agree with add_ids in the same way. The two "<0>" labels have ids because
// they hold values, not captions.
constexpr ControlTemplate kAdd[] = {
    Label("Name", 4, 6, 40, 9),
    Edit(102, 46, 4, 78, 12),
    Label("#1)", 4, 19, 40, 9),
    Edit(103, 46, 17, 78, 12),
    Label("#2)", 4, 32, 40, 9),
    Edit(104, 46, 30, 78, 12),
    Label("#3)", 4, 45, 40, 9),
    Edit(105, 46, 43, 78, 12),
    Label("Map Code", 4, 60, 40, 9),
    Edit(120, 46, 58, 22, 12),
    Label("X Coord", 72, 56, 30, 9),
    Label("<0>", 103, 56, 23, 9, SS_LEFT, 106),
    Label("Y Coord", 72, 66, 30, 9),
    Label("<0>", 103, 66, 23, 9, SS_LEFT, 107),
    Button(108, "Place", 4, 80, 28, 13),
    Button(110, "Enter", 35, 80, 28, 13),
    Button(112, "Delete", 66, 80, 28, 13),
    Button(113, "Quit", 97, 80, 28, 13),
};

constexpr ControlTemplate kOverlay[] = {
    Edit(overlay_ids::kNameBox, 4, 4, 87, 12),
    List(overlay_ids::kFileList, 4, 18, 50, 58, LBS_SORT),
    Label("Dir:", 4, 79, 87, 9, SS_LEFT, overlay_ids::kDirectory),
    DefButton(overlay_ids::kOk, "OK", 58, 18, 33, 14),
    Button(overlay_ids::kCancel, "Cancel", 58, 36, 33, 14),
    Button(overlay_ids::kDelete, "Delete", 58, 54, 33, 14),
};

constexpr ControlTemplate kSaveOver[] = {
    Edit(saveover_ids::kNameBox, 4, 6, 87, 12),
    DefButton(saveover_ids::kSave, "Save", 8, 24, 36, 14),
    Button(saveover_ids::kCancel, "Cancel", 51, 24, 36, 14),
};

// LBS_MULTIPLESEL lets several names be chosen at once, so the selection has to be read as a set.
constexpr ControlTemplate kQuery[] = {
    Edit(query_ids::kNameBox, 4, 4, 96, 12),
    List(query_ids::kNameList, 4, 18, 96, 74, LBS_SORT | LBS_MULTIPLESEL),
    DefButton(query_ids::kQuery, "Query", 8, 96, 40, 14),
    Button(query_ids::kCancel, "Cancel", 56, 96, 40, 14),
};

constexpr ControlTemplate kFind[] = {
    Label("Addr Nbr:", 4, 6, 40, 9),
    Edit(find_ids::kNumberBox, 46, 4, 54, 12),
    Edit(find_ids::kStreetBox, 4, 20, 96, 12),
    List(find_ids::kStreetList, 4, 34, 96, 76, LBS_SORT),
    DefButton(find_ids::kFind, "Find", 8, 114, 40, 14),
    Button(find_ids::kCancel, "Cancel", 56, 114, 40, 14),
};

constexpr ControlTemplate kAbort[] = {
    Label("Start Print", 4, 8, 92, 10, SS_CENTER, 2),
    DefButton(1, "Abort", 30, 28, 40, 14),
};

// Each size must enclose its controls: in DBNAME the lowest buttons end at 103 + 14 = 117, within
// the height of 118.
constexpr DialogTemplate kDialogs[] = {
    {"DATABASE", "DataBase Selections", kDatabaseDialogWidth, 155, kDatabase},
    {"DBNAME", "Change DB Attributes", 119, 118, kDbName},
    {"SCALE", "Map Scale", 140, 62, kScale},
    {"GUIDE", "", 160, 128, kGuide},
    {"INSTALL", "Initialize New Map", 150, 68, kInstall},
    {"ROAD", "Map Update", 123, 107, kRoad, 4, 40},
    {"ADD", "Modify DataBase", 128, 97, kAdd, 4, 40},
    {"OVERLAY", "Select Overlay", 95, 90, kOverlay},
    {"SAVEOVER", "Save Overlay", 95, 43, kSaveOver},
    {"QUERY", "Query DataDase", 104, 114, kQuery},
    {"FIND", "Find Address", 104, 132, kFind},
    {"ABORT", "Print Map", 100, 50, kAbort},
};

}  // namespace

void RegisterDialogs() {
    for (const DialogTemplate& dialog : kDialogs)
        RegisterDialogResource(dialog);
}

}  // namespace resources

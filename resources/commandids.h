#pragma once
// Command identifiers shared by the menu, the command ribbon and the dispatcher, and the
// identifiers of the notifications the program's windows send each other as WM_COMMAND.

#include <cstdint>

#include "platform/types.h"

namespace cmd {

inline constexpr int kMiniView = 10;
inline constexpr int kCommandRibbon = 13;
inline constexpr int kSelectDatabase = 14;
inline constexpr int kChangeDbAttributes = 15;
inline constexpr int kChangeMap = 16;
inline constexpr int kSaveSetup = 17;
inline constexpr int kExit = 18;
inline constexpr int kZoomBase = 19;  // zoom factor z is command kZoomBase + z
inline constexpr int kZoomNormal = 20;
inline constexpr int kZoomOut5 = 24;
inline constexpr int kAlternateTools = 25;
inline constexpr int kClickOnLabels = 27;
inline constexpr int kInitializeNewMap = 30;
inline constexpr int kFindAddress = 31;
inline constexpr int kPasteToClipboard = 32;
inline constexpr int kShowCoordinates = 35;
inline constexpr int kShowScale = 36;
inline constexpr int kShowLegend = 37;
inline constexpr int kSetScale = 45;
inline constexpr int kShowAllLabels = 50;
inline constexpr int kSelectOverlay = 51;
inline constexpr int kSaveOverlay = 52;
inline constexpr int kSetRange = 55;
inline constexpr int kUpdateMap = 62;
inline constexpr int kUpdateDatabase = 65;
inline constexpr int kQueryDatabase = 70;
inline constexpr int kQueryMap = 75;
inline constexpr int kResetDistance = 80;
inline constexpr int kHelp = 85;
inline constexpr int kWipeClear = 90;
inline constexpr int kPrintMap = 95;
inline constexpr int kPrintSetup = 96;
inline constexpr int kRepaintNow = 998;  // the mini view's drag has ended

}  // namespace cmd

// Notifications, sent as WM_COMMAND with the identifier in wParam.
namespace note {

inline constexpr int kShowCoordinates = 35;  // ribbon: lParam the pointer in map client pixels
inline constexpr int kShowZoom = 40;         // ribbon: show the zoom factor
// mini view: the map window's picture changed (scrolled, or the query selection drawn anew);
// draw the thumbnail with the selection and the view rectangle again
inline constexpr int kMiniViewRedraw = 990;
// mini view: the map, its thumbnail or the zoom factor changed; take the scale anew and redraw
inline constexpr int kMiniViewRecalculate = 991;
// main window: a file of the map shown was replaced or changed by another program; the map is
// reloaded when the program's loop next takes a message (no dialog's loop runs then)
inline constexpr int kMapFilesChanged = 988;
// update dialog: the map is about to be left; close as Quit and Exit do, while its files are
// still the current map's
inline constexpr int kLeavingMap = 992;
inline constexpr int kStatusLine3 = 993;  // ribbon: lParam the text of status line 3
inline constexpr int kStatusLine4 = 994;
inline constexpr int kStatusLine2 = 995;
inline constexpr int kStatusLine1 = 996;
// ribbon / update dialog: lParam the record picked on the map (MakePickParam); road window:
// lParam the click point in map client pixels, whose roads it looks for
inline constexpr int kRecordPicked = 997;
inline constexpr int kRedrawDatabase = 999;  // ribbon: redraw the database box; road window: points

// A record picked on the map: a query item or a road, by its database and record offset.
struct Pick {
    int database = 0;          // 0 to 25; 0 for a road
    std::uint32_t offset = 0;  // the record's offset in the database's file
    friend bool operator==(const Pick&, const Pick&) = default;
};

// A pick in the lParam of note::kRecordPicked: the offset in the low 32 bits, the database
// above them.
static_assert(sizeof(platform::LPARAM) >= 8, "a pick needs a 64-bit lParam");
constexpr platform::LPARAM MakePickParam(Pick pick) {
    return static_cast<platform::LPARAM>((std::uint64_t(std::uint16_t(pick.database)) << 32) |
                                         pick.offset);
}
constexpr Pick PickFromParam(platform::LPARAM lParam) {
    const auto bits = static_cast<std::uint64_t>(lParam);
    return {std::int16_t(std::uint16_t(bits >> 32)), std::uint32_t(bits)};
}

}  // namespace note

/*
 * Runs the ribbon window: it paints the buttons and boxes, turns button releases into commands for
 * the parent, and shows texts that arrive as WM_COMMAND notices. Positions come from the layout
 * functions and pictures from the slots in Ribbon(). A press records its button there and the
 * release acts on that record. Status and coordinate texts are drawn straight into their boxes and
 * not stored, so a repaint restores just the database and zoom texts.
 */
#include "toolwindows/ribbon.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "mapdata/recordops.h"
#include "mapdata/session.h"
#include "mapdata/text.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/roadwindow.h"
#include "mapview/view.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/region.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "toolwindows/ribbonlayout.h"
#include "toolwindows/ribbonpictures.h"

using namespace platform;

namespace toolwindows {

using ribbon::Box;

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// The boxes follow the main window's client width at the moment they are drawn, while the
// ribbon keeps the width it was created with.
int MainClientWidth(HWND hwnd) {
    return GetClientRect(GetParent(hwnd)).Width();
}

// Rectangle fills with the white brush as well as drawing the border, which is what removes a
// box's old text.
void DrawBoxOutline(DrawingContext& dc, Rect r) {
    dc.SelectPen(SolidPen(kBlack));
    dc.SelectBrush(SolidBrush(kWhite));
    dc.Rectangle(r);
}

// A text stays inside its box: it is clipped to the box less its outline.
void DrawBoxText(DrawingContext& dc, Box box, int width, std::string_view text) {
    // Without a loaded font the text is drawn in whatever font the context already has.
    if (Ribbon().font)
        dc.SelectFont(*Ribbon().font);
    dc.SetTextColor(ribbon::TextColor(box));
    dc.SetBkColor(kWhite);
    dc.SetBkMode(BkMode::Opaque);
    dc.SelectClipRegion(Region::Rectangle(ribbon::TextClip(box, width)));
    dc.TextOut(ribbon::TextOrigin(box, width), mapdata::CutUtf8(text, ribbon::kMaxText));
    // The clip has to be lifted because the context is used again: OnPaint draws the zoom text
    // right after the database name.
    dc.SelectClipRegion(std::nullopt);
}

std::string ZoomText() {
    return "Zoom Factor " + std::to_string(mapview::View().zoom);
}

// Pointer plus scroll offset is a place on the zoomed map; times the zoom it is in world units.
// Pointer 100, offset 50 and zoom 2 give 300. Two full-length ints need 32 characters, well within
// the buffer.
std::string CoordinatesText(Point pointer) {
    const int z = mapview::View().zoom;
    char text[64];
    std::snprintf(text, sizeof text, "Coords (%d,%d)", (pointer.x + mapview::View().scroll_x) * z,
                  (pointer.y + mapview::View().scroll_y) * z);
    return text;
}

// Redraws one box and its text at once, outside painting: the whole box is cleared first.
void ShowInBox(HWND hwnd, Box box, std::string_view text) {
    WindowContext context = GetDC(hwnd);
    const int width = MainClientWidth(hwnd);
    DrawBoxOutline(context.dc(), ribbon::BoxRect(box, width));
    DrawBoxText(context.dc(), box, width, text);
    ReleaseDC(context);
}

// lParam holds the address of a string_view, which is read before the message returns, so these
// notices must be sent and not posted. A zero lParam empties the box.
void ShowStatus(HWND hwnd, Box box, LPARAM lParam) {
    const auto* text = reinterpret_cast<const std::string_view*>(lParam);
    ShowInBox(hwnd, box, text ? *text : std::string_view{});
}

// The slot chooses the picture and the button chooses the place, so a pressed picture can be put
// over the normal one.
void DrawButtonPicture(HWND hwnd, int slot, int button) {
    WindowContext context = GetDC(hwnd);
    ribbon::DrawSlot(context.dc(), slot, ribbon::ButtonOrigin(button));
    ReleaseDC(context);
}

LRESULT OnCreate() {
    ribbon::LoadRibbonResources(Ribbon().alternate_tools);
    return 0;
}

void OnDestroy(HWND hwnd) {
    ribbon::ReleaseRibbonResources();
    // Cleared only while it still names this window, so the handle of another ribbon is kept.
    if (mapview::Windows().ribbon == hwnd)
        mapview::Windows().ribbon = 0;
}

// Strict comparisons: rectangles that merely touch, one ending at x 350 and the other starting
// there, do not overlap.
bool Overlap(Rect a, Rect b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A box is painted whole or not at all: a paint of the part of it that a window uncovered
// would leave the rest of its old text beside the new one ("Coords (38" and "r 1").
void WidenToWholeBoxes(HWND hwnd, int width) {
    // Read once before the loop, so the boxes invalidated below do not enlarge the area that later
    // boxes are tested against.
    const Rect update = GetUpdateRect(hwnd);
    for (Box box :
         {Box::Database, Box::Zoom, Box::Status1, Box::Status2, Box::Status3, Box::Status4}) {
        const Rect whole = ribbon::BoxRect(box, width);
        if (Overlap(update, whole))
            InvalidateRect(hwnd, whole, false);
    }
}

void OnPaint(HWND hwnd) {
    // Must precede BeginPaint, which fixes the area that can be drawn and marks it as valid;
    // widening afterwards would only cause another paint.
    WidenToWholeBoxes(hwnd, MainClientWidth(hwnd));
    WindowContext paint = BeginPaint(hwnd);
    DrawingContext& dc = paint.dc();
    const int width = MainClientWidth(hwnd);
    for (int button = 1; button <= ribbon::kButtonCount; ++button) {
        ribbon::DrawSlot(dc, button, ribbon::ButtonOrigin(button));
    }
    // The second column of status boxes is what remains of the two full rows.
    DrawBoxOutline(dc, {ribbon::kBoxesLeft, 0, width, ribbon::kHeight / 2});
    DrawBoxOutline(dc, {ribbon::kBoxesLeft, ribbon::kHeight / 2, width, ribbon::kHeight});
    // Drawn after the two full rows, whose white fill would otherwise cover these boxes. At width
    // 750 the split is at x 550, so Status2 and Status4 are left as 550 to 750 of each row.
    for (Box box : {Box::Database, Box::Zoom, Box::Status1, Box::Status3}) {
        DrawBoxOutline(dc, ribbon::BoxRect(box, width));
    }
    DrawBoxText(dc, Box::Database, width,
                mapdata::DatabaseName(mapdata::Session().current_database));
    DrawBoxText(dc, Box::Zoom, width, ZoomText());
    paint.End();
}

void OnButtonDown(HWND hwnd, Point at) {
    RibbonState& r = Ribbon();
    // The x alone decides, as the buttons stand in a single row.
    r.last_button = ribbon::ButtonAt(at.x);
    if (r.last_button == ribbon::kSelectorButton)
        r.left_arrow = ribbon::OnLeftArrow(at.x);
    // Button 3 shows slot 11; button 8 shows slot 17 for its left arrow and slot 16 otherwise. A
    // left_arrow kept from an earlier press has no effect on buttons 1 to 7.
    DrawButtonPicture(hwnd, ribbon::PressedSlot(r.last_button, r.left_arrow), r.last_button);
}

// Steps through databases 1 to 24 as a ring: down from 1 gives 24, and up from 24 gives 1.
void StepDatabase(bool down) {
    int& db = mapdata::Session().current_database;
    db += down ? -1 : 1;
    if (db < 1)
        db = 24;
    if (db > 24)
        db = 1;
}

void OnButtonUp(HWND hwnd) {
    const RibbonState& r = Ribbon();
    const int button = r.last_button;
    // Still 0 if no button has been pressed since the program started.
    if (button == 0)
        return;
    // A button's number is also the slot of its normal picture, so this undoes the pressed look.
    DrawButtonPicture(hwnd, button, button);
    if (button == ribbon::kSelectorButton) {
        StepDatabase(r.left_arrow);
        // The selector sends nothing to the main window; the ribbon notifies itself, and the name
        // is redrawn the same way as for an outside notice.
        SendMessage(hwnd, WM_COMMAND, note::kRedrawDatabase, 0);
        return;
    }
    const int command = ribbon::ButtonCommand(button, Ribbon().alternate_tools);
    SendMessage(GetParent(hwnd), WM_COMMAND, WPARAM(command), 0);
}

// Passes the address of a local parameter. That works because SendMessage returns only after the
// box has been drawn; a posted message would find the address stale.
void SendText(HWND hwnd, int id, std::string_view text) {
    SendMessage(hwnd, WM_COMMAND, WPARAM(id), reinterpret_cast<LPARAM>(&text));
}

// Shows the name and the three texts of the record picked on the map.
void ShowRecord(HWND hwnd, note::Pick pick) {
    // The record must outlive the four sends, as the texts are handed over as views into it. The
    // name goes top left, texts[0] top right, texts[1] bottom left and texts[2] bottom right.
    mapdata::RecordBuffer record;
    mapdata::ReadRecord(pick.database, pick.offset, record);
    SendText(hwnd, note::kStatusLine1, record.name);
    SendText(hwnd, note::kStatusLine2, record.texts[0]);
    SendText(hwnd, note::kStatusLine3, record.texts[1]);
    SendText(hwnd, note::kStatusLine4, record.texts[2]);
}

// What lParam means depends on the id: a packed point for the coordinates, the address of a
// string_view for the status lines, a packed pick for a picked record. The other notices ignore
// it.
void OnCommand(HWND hwnd, int id, LPARAM lParam) {
    switch (id) {
        case note::kShowCoordinates:
            ShowInBox(hwnd, Box::Coordinates, CoordinatesText(PointFromParam(lParam)));
            break;
        case note::kShowZoom:
            ShowInBox(hwnd, Box::Zoom, ZoomText());
            break;
        case note::kStatusLine1:
            ShowStatus(hwnd, Box::Status1, lParam);
            break;
        case note::kStatusLine2:
            ShowStatus(hwnd, Box::Status2, lParam);
            break;
        case note::kStatusLine3:
            ShowStatus(hwnd, Box::Status3, lParam);
            break;
        case note::kStatusLine4:
            ShowStatus(hwnd, Box::Status4, lParam);
            break;
        case note::kRecordPicked:
            ShowRecord(hwnd, note::PickFromParam(lParam));
            break;
        case note::kRedrawDatabase:
            ShowInBox(hwnd, Box::Database,
                      mapdata::DatabaseName(mapdata::Session().current_database));
            break;
        default:
            break;
    }
}

}  // namespace

// Outlives the window, which is how the tool set and the last button carry over to the next
// ribbon.
RibbonState& Ribbon() {
    static RibbonState state;
    return state;
}

LRESULT COMMDLGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // OnCreate's 0 lets the window creation go on; -1 would cancel it.
            return OnCreate();
        case WM_DESTROY:
            OnDestroy(hwnd);
            return 0;
        case WM_PAINT:
            OnPaint(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(hwnd, PointFromParam(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(hwnd);
            return 0;
        case WM_COMMAND:
            OnCommand(hwnd, static_cast<int>(wParam), lParam);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace toolwindows

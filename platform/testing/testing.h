#pragma once
// The test side of the window layer: drive and observe every window without a screen (Qt's
// offscreen platform). Input goes through the same Qt widgets as real input; the pump runs the
// same queue as the program's loop. This library is linked by the tests and the benchmarks
// only; the program has none of it.

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forward.h"
#include "platform/message.h"
#include "platform/scrollbar.h"
#include "platform/surface.h"
#include "platform/testing/drawntexts.h"

namespace platform::testing {

// Puts the test library's hooks into the layer: from then on texts drawn are noted, message
// boxes are listed and answered below, modal loops ask the idle handler, printers and file
// writes take the doubles of printertesting.h and filetesting.h. The common test main calls
// it first thing; calling it again changes nothing.
void InstallTestHooks();

// Destroys every window and forgets classes, menus, cursors, queued messages, the message
// filter, answers, the list of boxes shown and the help viewer: a fresh start (with the
// hooks installed).
void ResetPlatform();

struct PumpResult {
    int dispatched = 0;            // messages dispatched, paints included
    std::optional<int> quit_code;  // set when the quit request was taken (and consumed)
};
// Dispatches queued messages and paints, as the program's loop does (filter included), until
// nothing is left, the quit request comes, or `limit` messages went by.
PumpResult PumpUntilIdle(int limit = 100000);

// Mouse input at a point in `hwnd`'s client area, delivered to its top-level window's view so
// that it reaches whichever shown window lies there (a child over the point gets it).
enum class MouseAction { Move, LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp };
void Mouse(HWND hwnd, MouseAction action, Point client, WPARAM keys = 0);
void Click(HWND hwnd, Point client);
// Down, up, the second press (a double click) and up.
void DoubleClick(HWND hwnd, Point client);
// A key press and release in `hwnd`'s top-level window; `text` is what the key types.
void Key(HWND hwnd, WPARAM vk, std::string_view text = {});
// The same with modifier keys held: KF_SHIFT, KF_CONTROL, KF_ALT of message.h.
void KeyChord(HWND hwnd, WPARAM vk, LPARAM modifiers, std::string_view text = {});

// The next message boxes return these answers at once, in order. Without answers, boxes on
// the offscreen platform return their default button.
void AnswerMessageBoxes(std::initializer_list<int> answers);
struct MessageBoxRecord {
    HWND owner = 0;
    std::string caption;
    std::string text;
    UINT flags = 0;
    int answer = 0;
};
const std::vector<MessageBoxRecord>& MessageBoxesShown();
// Forgets the answers and the boxes shown, and puts boxes back to being answered at once.
void ResetMessageBoxes();
// Offscreen a box is answered the moment it is asked for. With this on, each box is up for a
// while first, as a real one is while the user reads it: the program's windows repaint what
// it covers (all of them, whole) and its loop serves the queue until nothing is left. A box
// asked for meanwhile does the same, up to 8 boxes deep; deeper ones are answered at once.
void KeepMessageBoxesUp(bool on);

// Modal loops that find nothing to do call this instead of waiting for input; it returns false
// when it has nothing to do either (the loop is then abandoned).
void SetModalIdleHandler(std::function<bool()> handler);

// The window's own client picture (children not included); empty for no window.
const Surface& WindowSurface(HWND hwnd);
// The client picture as the screen shows it, shown children composed with their captions.
Surface ComposedPicture(HWND hwnd);
// The same as a screen of `ratio` device pixels a program pixel shows it (QT_SCALE_FACTOR):
// `ratio` times as wide and high, with the texts drawn again at its resolution where they
// still show (texts are kept for that only when the screen is such a screen); without
// `sharp_texts`, the program's picture blown up to that size.
Surface ComposedPictureAt(HWND hwnd, double ratio, bool sharp_texts = true);
// Device pixels per program pixel of the screen the program runs on.
double ScreenRatio();
// Texts drawn into the window's picture since it was created or last cleared.
std::vector<DrawnText> DrawnTexts(HWND hwnd);
void ClearDrawnTexts(HWND hwnd);

// Opens a plain top-level window of the layer over `client_area` of `hwnd`'s client area, lets
// it be shown, and closes it again: what a dialog that opens and closes there does.
void CoverAndUncover(HWND hwnd, Rect client_area);

// What the user does to a top-level window's frame on the screen: resizing it to a new size
// (of the frame's inside: menu bar, client area and scroll bars), or closing it.
void ResizeFrame(HWND hwnd, Size frame_inside);
void CloseFrame(HWND hwnd);

// Qt's painting does large fills and scalings on worker threads that it starts when it finds
// none free, and keeps for a while; each holds some memory of its own. This starts them all
// (a smooth scaling of a large picture asks for every one at once), so that a measurement of
// the program's memory does not see them come one by one.
void StartPaintingWorkers();

// The first live window with that caption, or 0.
HWND FindWindowByCaption(std::string_view caption);

// The top-level window (a frame or a dialog) that the screen gives the keys, or 0.
HWND ActiveWindowOnScreen();
// What a click on a top-level window's caption does: the screen makes it the active window.
void ActivateOnScreen(HWND hwnd);
// Esc pressed while the window's menu bar is in use, as the user presses it: it closes the
// open menu, or else leaves the bar.
void EscapeFromMenu(HWND hwnd);

// A menu item as the window's menu bar shows it.
struct MenuItemState {
    std::string text;
    bool checked = false;
    bool enabled = true;
};
std::optional<MenuItemState> MenuItem(HWND hwnd, int id);
// The pop-up titles of the window's menu bar, in order.
std::vector<std::string> MenuBarTitles(HWND hwnd);
// The title of the menu bar's pop-up that is open (or highlighted) now; empty for none.
std::string ActiveMenuTitle(HWND hwnd);
// Chooses the item in the menu bar as the user would; false when it is missing or greyed.
bool ChooseMenuItem(HWND hwnd, int id);

// A click on a part of the window's scroll bar (an SB_ line, page, top or bottom code) and
// its release.
void ClickScrollBar(HWND hwnd, ScrollBarKind bar, WPARAM code);
// Drags the thumb through the positions and lets it go.
void DragScrollThumb(HWND hwnd, ScrollBarKind bar, std::span<const int> positions);
bool ScrollBarShown(HWND hwnd, ScrollBarKind bar);
// What the Qt bar holds, for checking that it follows the program.
ScrollRange ScrollBarWidgetRange(HWND hwnd, ScrollBarKind bar);
int ScrollBarWidgetPos(HWND hwnd, ScrollBarKind bar);

// The help viewer.
bool HelpViewerOpen();
std::string HelpViewerSource();  // the absolute path shown
std::string HelpViewerText();    // the document as plain text
std::string HelpViewerPlace();   // the anchor of the page shown ("file"), empty at the start
// Sends a key combination ("Esc", "Ctrl+W", "Alt+Left") to the help viewer; false when it is
// not open or the text names no key.
bool HelpViewerKey(std::string_view keys);
// Clicks the link whose text is `text` (its first occurrence); false when there is none.
bool HelpViewerClickLink(std::string_view text);
// Clicks the viewer's button "Back", "Forward" or "Index"; false when it is disabled.
bool HelpViewerPressButton(std::string_view text);
Size HelpViewerSize();
void ResizeHelpViewer(Size size);
// How far down the page shown is scrolled, in pixels; -1 when the viewer is not open.
int HelpViewerScroll();
// Scrolls the page shown to `pixels` down, as the user's scroll bar does.
void ScrollHelpViewer(int pixels);
// Destroys the viewer without closing it as the user would.
void CloseHelpViewer();

// The cursor the client view of the window shows now, as a Qt shape name for the system
// cursors ("arrow", "hourglass") or "bitmap" for a resource cursor.
std::string ShownCursorShape(HWND hwnd);

}  // namespace platform::testing

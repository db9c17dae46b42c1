#pragma once
// Inside the layer only: the window table and the class table. Entries are looked up by handle
// at every step, never kept across a call into a procedure, since any procedure may destroy
// any window.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/queue.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "platform/windowhost.h"

namespace platform::detail {

struct ScrollBarState {
    bool has_style = false;  // WS_HSCROLL / WS_VSCROLL: the bar exists
    int min = 0;
    int max = 0;
    int pos = 0;
    bool Shown() const { return has_style && max > min; }
};

struct WindowEntry {
    HWND handle = 0;
    WindowClass window_class;
    std::string caption;
    UINT style = 0;
    HWND parent = 0;
    int id = 0;
    Rect rect;  // parent client (child) or screen (top-level) pixels
    bool visible = false;
    bool maximized = false;
    bool minimized = false;
    bool destroying = false;
    bool disabled = false;
    std::shared_ptr<Surface> surface;  // the client picture; shared with open contexts
    Rect invalid;                      // client pixels; empty when valid
    bool erase_pending = false;
    // A context of GetDC drew on the picture since it was last painted whole: the picture
    // holds drawing that a repaint does not make (a rubber band, a marked point).
    bool drawn_outside_paint = false;
    ScrollBarState hbar;
    ScrollBarState vbar;
    HMENU menu = 0;
    std::vector<HWND> children;        // creation order; later ones lie on top
    std::unique_ptr<WindowHost> host;  // top-level windows only

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool HasCaption() const { return (style & WS_CAPTION) == WS_CAPTION; }
};

// The class and window tables.
struct Tables {
    std::map<std::string, WindowClass> classes;    // by lower-case name
    std::map<std::string, HostMaker> host_makers;  // by lower-case class name; kept on reset
    std::map<HWND, std::unique_ptr<WindowEntry>> windows;
    HWND next_handle = 1;
    HWND focus = 0;

    // Windows still here when the process ends outlive Qt's own globals: their widgets are
    // left to the end of the process instead of being torn down after Qt is gone. The program
    // destroys them properly with DestroyRemainingWindows.
    ~Tables() {
        for (auto& [handle, entry] : windows) {
            [[maybe_unused]] WindowHost* left = entry->host.release();
        }
    }
};

Tables& TheTables();

// Rectangle arithmetic; an empty result is the empty rectangle.
Rect IntersectRects(Rect a, Rect b);
Rect UnionRects(Rect a, Rect b);
// What is left of `area` once `cut` is taken away, as a bounding rectangle.
Rect SubtractRect(Rect area, Rect cut);

// The client size the window's rectangle and frame leave.
Size ClientSizeOf(const WindowEntry& entry);
// The colour a new or grown picture starts with: the class background, else white.
Rgb FillColour(const WindowEntry& entry);
// Adds a rectangle (clipped to the client area) to the window's invalid area.
void AddInvalid(WindowEntry& entry, Rect rect, bool erase);
// Invalidates the part of the parent that a shown child covers.
void InvalidateUnderChild(const WindowEntry& child);

// The entry of a live window (also while its WM_DESTROY runs), or nullptr.
WindowEntry* FindWindow(HWND hwnd);
// Every live window in creation order.
std::vector<HWND> AllWindows();
// The top-level window that holds `hwnd` (itself when it is one), or 0.
HWND TopLevelOf(HWND hwnd);
// The screen gives the keys to the shown top-level window that holds the focus: after a
// window that had them there went (a dialog, a message box), as the desktop activates the
// window the user was in.
void GiveKeysToFocusWindow();
// The client rectangle of a child in its parent's client coordinates.
Rect ChildClientRect(const WindowEntry& child);
// The frame parts of a top-level window: the insets from its rectangle to its client area.
struct FrameInsets {
    int left = 0, top = 0, right = 0, bottom = 0;  // caption and menu are in `top`
    int caption = 0;                               // the caption strip (drawn by the desktop)
    int border = 0;                                // each side's border or sizing frame
    int menu = 0;
    int hscroll = 0;
    int vscroll = 0;
};
FrameInsets FrameInsetsOf(const WindowEntry& entry);
// Recomputes the client size from the rectangle and frame; resizes the surface and sends
// WM_SIZE when it changed.
void UpdateClientSize(HWND hwnd);
// Where the frame host reports what the user did to the window on the screen: these post a
// message handled by the layer when the loop reaches it.
void ReportFrameResized(HWND hwnd, Size frame_size);
void ReportFrameMoved(HWND hwnd, Point frame_position);
// Tells the host of `hwnd`'s top-level window that its picture changed.
// The default size of a top-level window: three quarters of the screen's device pixels, taken
// as the program's pixels. A scale factor (QT_SCALE_FACTOR, a screen's device pixel ratio)
// so enlarges the window with all it shows, instead of shrinking the room the program has.
Size DefaultWindowSize();
void NotifyPictureChanged(HWND hwnd);
// A paint of the window drew `client_area` (client pixels).
void NotifyPicturePainted(HWND hwnd, Rect client_area);
// Tells the host that the window's client picture moved by (dx, dy) as a whole, so that the
// screen can move what it shows instead of drawing it again; the uncovered strip follows as a
// change when it is painted.
void NotifyPictureScrolled(HWND hwnd, int dx, int dy);
// Erases the rectangle of the window's surface with its class background, if it has one.
void EraseBackground(WindowEntry& entry, Rect rect);
// Removes every window, class and queued message (for a fresh start in tests).
void ResetWindows();

// Layer messages handled by DispatchMessage itself, never seen by procedures.
inline constexpr UINT kFrameResizedMessage = 0xF001;  // lParam MakeLong(width, height)
inline constexpr UINT kFrameMovedMessage = 0xF002;    // lParam MakeLong(x, y)
// A child dragged by its caption strip: lParam its new place, MakeLong(x, y).
inline constexpr UINT kCaptionDragMessage = 0xF003;
// The screen sends a top-level window keys while the focus is outside it (the window is the
// active one again after a menu closed with Esc): the focus goes into it.
inline constexpr UINT kWindowActivatedMessage = 0xF004;
bool HandleLayerMessage(const MSG& msg);

// The queue (queue.cpp): drops messages for a destroyed window; empties for a reset.
void DropMessagesFor(HWND hwnd);
void ClearQueue();
// The filter installed with SetMessageFilter (empty when none).
const MessageFilter& CurrentMessageFilter();

// The Qt side (qtframe.cpp): lets Qt deliver its pending events (input, repaints, menu
// choices), which post messages; with `wait`, sleeps until at least one arrives.
void ProcessPlatformEvents(bool wait);
// A modal loop found nothing to do: asks the installed test hooks, or waits for input. False
// when nothing can come any more.
bool WaitInModalLoop();
// True on Qt's offscreen platform, where no user can answer anything.
bool IsOffscreen();

}  // namespace platform::detail

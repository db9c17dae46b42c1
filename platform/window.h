#pragma once
// Windows: classes, creation and destruction, placement, captions and the invalid area.
// A window is a handle into the layer's window table; every function here is safe to call
// with a handle that names no window (it then does nothing and returns 0, false or empty).

#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forward.h"
#include "platform/message.h"
#include "platform/syscolor.h"

namespace platform {

// Class styles.
inline constexpr UINT CS_DBLCLKS = 0x0001;  // deliver double-click messages
inline constexpr UINT CS_HREDRAW = 0x0002;  // repaint all when the width changes
inline constexpr UINT CS_VREDRAW = 0x0004;  // repaint all when the height changes

// Window styles.
inline constexpr UINT WS_OVERLAPPED = 0x00000000;
inline constexpr UINT WS_MAXIMIZEBOX = 0x00000001;
inline constexpr UINT WS_MINIMIZEBOX = 0x00000002;
inline constexpr UINT WS_THICKFRAME = 0x00000004;  // a sizing border
inline constexpr UINT WS_SYSMENU = 0x00000008;
inline constexpr UINT WS_HSCROLL = 0x00000010;
inline constexpr UINT WS_VSCROLL = 0x00000020;
inline constexpr UINT WS_BORDER = 0x00000040;
inline constexpr UINT WS_DLGFRAME = 0x00000080;
inline constexpr UINT WS_CAPTION = 0x00000100 | WS_BORDER;
inline constexpr UINT WS_CLIPCHILDREN = 0x00000200;  // always so: children have own pictures
inline constexpr UINT WS_CLIPSIBLINGS = 0x00000400;
inline constexpr UINT WS_DISABLED = 0x00000800;
inline constexpr UINT WS_VISIBLE = 0x00001000;
inline constexpr UINT WS_CHILD = 0x00002000;
inline constexpr UINT WS_POPUP = 0x00004000;
inline constexpr UINT WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Passed as x or width to CreateWindow: the layer chooses (overlapped windows only).
inline constexpr int CW_USEDEFAULT = INT_MIN;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// A window class: what every window of the class shares.
struct WindowClass {
    std::string name;  // matched without regard to case
    WNDPROC procedure = nullptr;
    UINT style = 0;      // CS_ flags
    HCURSOR cursor = 0;  // set over the client area by DefWindowProc; 0: the window sets it
    std::optional<SysColor> background;  // erased by BeginPaint; none: the window paints all
};

// What WM_CREATE's lParam points to.
struct CreateStruct {
    void* create_param = nullptr;  // the last argument of CreateWindow
    HWND parent = 0;
    int id = 0;
    UINT style = 0;
    Rect rect;  // the window's rectangle (parent client or screen pixels)
    std::string_view caption;
    std::string_view class_name;
};

// Registers a class; false when the name is taken, empty, or the class has no procedure.
bool RegisterClass(const WindowClass& window_class);
// True when a class of that name is registered.
bool IsClassRegistered(std::string_view name);

// Creates a window of a registered class. Child windows (WS_CHILD) are placed in the parent's
// client coordinates; others on the screen. WM_CREATE and then WM_SIZE reach the procedure
// before this returns; WS_VISIBLE shows the window afterwards. Returns 0 when the class is
// unknown, a child has no parent, or the procedure refuses WM_CREATE.
HWND CreateWindow(std::string_view class_name, std::string_view caption, UINT style, int x, int y,
                  int width, int height, HWND parent = 0, int id = 0, void* create_param = nullptr);
// Destroys the window's children (last created first), then the window: each gets WM_DESTROY
// while it still exists. Messages waiting for a destroyed window are dropped.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
// Destroys every window left, each top-level window with its children, as the end of the
// program does: each gets its WM_DESTROY. Call it when the message loop has ended.
void DestroyRemainingWindows();
HWND GetParent(HWND hwnd);
// The child with the control identifier `id`, or 0.
HWND GetDlgItem(HWND parent, int id);
int GetWindowId(HWND hwnd);
UINT GetWindowStyle(HWND hwnd);
std::string GetClassName(HWND hwnd);

// Shows, hides, minimizes or maximizes; returns whether the window was visible before.
bool ShowWindow(HWND hwnd, int show_command);
// True when the window and all its parents are shown.
bool IsWindowVisible(HWND hwnd);
// Moves and sizes the window (parent client or screen pixels). A new size resizes the
// window's picture and sends WM_SIZE; `repaint` invalidates the whole client area.
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint = true);
// The client area: (0, 0) to the client size.
Rect GetClientRect(HWND hwnd);
// The window's rectangle: in the parent's client coordinates for a child, else on the screen.
Rect GetWindowRect(HWND hwnd);
// Client coordinates of `hwnd` to those of its top-level window's client area.
Point ClientToTopLevel(HWND hwnd, Point p);
// Client coordinates to screen coordinates and back.
Point ClientToScreen(HWND hwnd, Point p);
Point ScreenToClient(HWND hwnd, Point p);

// A disabled window (or one inside a disabled window) takes no mouse or key input; modal
// dialogs disable their owner. Returns whether the window was disabled before.
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);

bool SetWindowText(HWND hwnd, std::string_view text);
std::string GetWindowText(HWND hwnd);

// Keyboard focus: key messages go to the focus window. Returns the previous focus window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// Adds a rectangle of the client area (all of it when absent) to the invalid area. With
// `erase`, the next BeginPaint (or ValidateRect) erases it with the class background.
void InvalidateRect(HWND hwnd, std::optional<Rect> rect = std::nullopt, bool erase = true);
// Removes a rectangle (all when absent) from the invalid area, erasing it first if asked.
void ValidateRect(HWND hwnd, std::optional<Rect> rect = std::nullopt);
// The invalid area's bounding rectangle; empty when the window is valid.
Rect GetUpdateRect(HWND hwnd);
// Paints the window at once (WM_PAINT sent) when it is shown and has an invalid area.
void UpdateWindow(HWND hwnd);
// Moves the client area's pixels by (dx, dy) and invalidates the strip uncovered.
void ScrollWindow(HWND hwnd, int dx, int dy);
// What paints drew shows on the screen when the message loop next runs, all changes of one
// input together; this shows it at once (before a long operation, or the end).
void ShowPaintedNow();

// The default handling: WM_CLOSE destroys the window, WM_PAINT validates (erasing the
// background), WM_SETCURSOR sets the class cursor; everything else returns 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sizes of the screen and of frame parts, in pixels.
enum SystemMetric {
    SM_CXSCREEN,
    SM_CYSCREEN,
    SM_CYCAPTION,  // the caption strip, its bottom line included
    SM_CXBORDER,
    SM_CYBORDER,
    SM_CXFRAME,  // a sizing border
    SM_CYFRAME,
    SM_CXVSCROLL,  // the width of a vertical scroll bar
    SM_CYHSCROLL,  // the height of a horizontal scroll bar
    SM_CYMENU,     // the menu bar
    SM_CXCURSOR,
    SM_CYCURSOR,
};
int GetSystemMetrics(SystemMetric metric);

}  // namespace platform

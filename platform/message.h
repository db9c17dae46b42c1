#pragma once
// Message identifiers and the packing of their parameters. The names are the classic ones;
// the values are this layer's own. Message numbers from WM_USER up are free for the program.

#include <cstdint>

#include "platform/forward.h"

namespace platform {

// One message as the queue holds it.
struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Window lifetime and frame. WM_CREATE: lParam points to the CreateStruct, a result of -1
// refuses the creation. WM_SIZE: wParam a SIZE_ code, lParam the client size (MakeLong).
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0101;
inline constexpr UINT WM_DESTROY = 0x0102;
inline constexpr UINT WM_SIZE = 0x0103;
inline constexpr UINT WM_MOVE = 0x0104;
inline constexpr UINT WM_CLOSE = 0x0105;
inline constexpr UINT WM_QUIT = 0x0106;
inline constexpr UINT WM_SHOWWINDOW = 0x0107;  // wParam 1 shown, 0 hidden
inline constexpr UINT WM_SETFOCUS = 0x0108;    // wParam the window that lost the focus
inline constexpr UINT WM_KILLFOCUS = 0x0109;   // wParam the window that gains the focus
inline constexpr UINT WM_SETTEXT = 0x010A;

// Painting. WM_PAINT has no parameters; it is made by the queue for a window with an
// invalid area when nothing else waits.
inline constexpr UINT WM_PAINT = 0x0201;
// WM_SETCURSOR: wParam the window under the pointer, lParam MakeLong(hit code, mouse message).
// A procedure that sets its own cursor returns 1.
inline constexpr UINT WM_SETCURSOR = 0x0202;

// Commands and scrolling. WM_COMMAND: wParam the command identifier; lParam 0 from a menu.
// WM_HSCROLL / WM_VSCROLL: wParam an SB_ code, lParam MakeScrollParam(position).
inline constexpr UINT WM_COMMAND = 0x0301;
inline constexpr UINT WM_HSCROLL = 0x0302;
inline constexpr UINT WM_VSCROLL = 0x0303;

// Keyboard. WM_KEYDOWN / WM_KEYUP: wParam a VK_ code, lParam the character the key types
// (0 for none) with the KF_ flags of the modifier keys held. TranslateMessage turns a typed
// character into a WM_CHAR with that character as wParam, unless Ctrl or Alt is held: those
// combinations are commands, never text.
inline constexpr UINT WM_KEYDOWN = 0x0401;
inline constexpr UINT WM_KEYUP = 0x0402;
inline constexpr UINT WM_CHAR = 0x0403;
inline constexpr LPARAM KF_SHIFT = LPARAM{1} << 24;
inline constexpr LPARAM KF_CONTROL = LPARAM{1} << 25;
inline constexpr LPARAM KF_ALT = LPARAM{1} << 26;
// The character a WM_KEYDOWN's lParam carries, without the flags.
constexpr char32_t KeyCharOf(LPARAM lParam) {
    return static_cast<char32_t>(lParam & 0x1FFFFF);
}

// Mouse, at client coordinates: wParam the MK_ flags, lParam MakePointParam(point).
inline constexpr UINT WM_MOUSEMOVE = 0x0501;
inline constexpr UINT WM_LBUTTONDOWN = 0x0502;
inline constexpr UINT WM_LBUTTONUP = 0x0503;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0504;
inline constexpr UINT WM_RBUTTONDOWN = 0x0505;
inline constexpr UINT WM_RBUTTONUP = 0x0506;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0507;

// The first message number the program may use for its own messages.
inline constexpr UINT WM_USER = 0x1000;

// Size codes of WM_SIZE.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// Hit codes of WM_SETCURSOR.
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;

// Scroll codes of WM_HSCROLL and WM_VSCROLL; the horizontal names share the vertical values.
inline constexpr WPARAM SB_LINEUP = 0;
inline constexpr WPARAM SB_LINELEFT = 0;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr WPARAM SB_LINERIGHT = 1;
inline constexpr WPARAM SB_PAGEUP = 2;
inline constexpr WPARAM SB_PAGELEFT = 2;
inline constexpr WPARAM SB_PAGEDOWN = 3;
inline constexpr WPARAM SB_PAGERIGHT = 3;
inline constexpr WPARAM SB_THUMBPOSITION = 4;
inline constexpr WPARAM SB_THUMBTRACK = 5;
inline constexpr WPARAM SB_TOP = 6;
inline constexpr WPARAM SB_LEFT = 6;
inline constexpr WPARAM SB_BOTTOM = 7;
inline constexpr WPARAM SB_RIGHT = 7;
inline constexpr WPARAM SB_ENDSCROLL = 8;

// Mouse key flags in wParam of the mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x01;
inline constexpr WPARAM MK_RBUTTON = 0x02;
inline constexpr WPARAM MK_SHIFT = 0x04;
inline constexpr WPARAM MK_CONTROL = 0x08;
inline constexpr WPARAM MK_MBUTTON = 0x10;

// Virtual key codes: letters and digits are their upper-case ASCII codes.
inline constexpr WPARAM VK_BACK = 0x08;
inline constexpr WPARAM VK_TAB = 0x09;
inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_SHIFT = 0x10;
inline constexpr WPARAM VK_CONTROL = 0x11;
inline constexpr WPARAM VK_MENU = 0x12;
inline constexpr WPARAM VK_ESCAPE = 0x1B;
inline constexpr WPARAM VK_SPACE = 0x20;
inline constexpr WPARAM VK_PRIOR = 0x21;
inline constexpr WPARAM VK_NEXT = 0x22;
inline constexpr WPARAM VK_END = 0x23;
inline constexpr WPARAM VK_HOME = 0x24;
inline constexpr WPARAM VK_LEFT = 0x25;
inline constexpr WPARAM VK_UP = 0x26;
inline constexpr WPARAM VK_RIGHT = 0x27;
inline constexpr WPARAM VK_DOWN = 0x28;
inline constexpr WPARAM VK_INSERT = 0x2D;
inline constexpr WPARAM VK_DELETE = 0x2E;
inline constexpr WPARAM VK_F1 = 0x70;  // F2 to F12 follow

// Two 16-bit halves of a 32-bit parameter: the low word first.
constexpr LPARAM MakeLong(int low, int high) {
    return static_cast<LPARAM>((std::uint32_t(std::uint16_t(low))) |
                               (std::uint32_t(std::uint16_t(high)) << 16));
}
constexpr int LoWord(LPARAM value) {
    return std::uint16_t(value & 0xFFFF);
}
constexpr int HiWord(LPARAM value) {
    return std::uint16_t((value >> 16) & 0xFFFF);
}

// A point travels in a parameter as x in the low word and y in the high word, each a signed
// 16-bit value (points left of or above the client area are negative).
constexpr LPARAM MakePointParam(Point p) {
    return MakeLong(p.x, p.y);
}
constexpr Point PointFromParam(LPARAM value) {
    return Point{std::int16_t(std::uint16_t(value & 0xFFFF)),
                 std::int16_t(std::uint16_t((value >> 16) & 0xFFFF))};
}

// A scroll position travels in the low word of lParam as a signed 16-bit value.
constexpr LPARAM MakeScrollParam(int position) {
    return MakeLong(position, 0);
}
constexpr int ScrollPosFromParam(LPARAM value) {
    return std::int16_t(std::uint16_t(value & 0xFFFF));
}

// Answers of message boxes and the identifiers of the standard dialog buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

}  // namespace platform

#pragma once
// Dialog controls: the messages a program sends its controls and the notifications they send
// back to their dialog. A control notifies with WM_COMMAND: wParam its identifier, lParam
// MakeNotifyParam(control, code). A scroll bar control reports WM_HSCROLL to its dialog with an
// SB_ code in wParam and MakeControlScrollParam(position, control) in lParam.
//
// Texts travel as pointers: LB_ADDSTRING's lParam points to a std::string_view, LB_GETTEXT's to
// a std::string that receives the text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/forward.h"
#include "platform/message.h"

namespace platform {

// Notification parameters of WM_COMMAND from a control.
constexpr LPARAM MakeNotifyParam(HWND control, int code) {
    return static_cast<LPARAM>(std::uint64_t{control} | (std::uint64_t(std::uint16_t(code)) << 32));
}
constexpr HWND NotifyControl(LPARAM lParam) {
    return static_cast<HWND>(std::uint64_t(lParam) & 0xFFFFFFFFu);
}
constexpr int NotifyCode(LPARAM lParam) {
    return static_cast<int>((std::uint64_t(lParam) >> 32) & 0xFFFFu);
}
// A scroll bar control's WM_HSCROLL: the position in the low word, the control above.
constexpr LPARAM MakeControlScrollParam(int position, HWND control) {
    return static_cast<LPARAM>(std::uint64_t(std::uint16_t(position)) |
                               (std::uint64_t{control} << 32));
}
constexpr HWND ScrollControlFromParam(LPARAM lParam) {
    return static_cast<HWND>((std::uint64_t(lParam) >> 32) & 0xFFFFFFFFu);
}

// Buttons.
inline constexpr int BN_CLICKED = 0;
inline constexpr UINT BM_SETCHECK = 0x0800;  // wParam 1 checked, 0 not
inline constexpr UINT BM_GETCHECK = 0x0801;

// Edit boxes. EN_UPDATE comes once the text changed and before it is shown, EN_CHANGE after.
inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int EN_UPDATE = 0x0400;
inline constexpr UINT EM_LIMITTEXT = 0x0810;  // wParam the characters that may be typed; 0 none
inline constexpr UINT EM_SETSEL = 0x0811;     // lParam MakeLong(start, end); end -1: to the end
inline constexpr UINT EM_GETSEL = 0x0812;     // returns MakeLong(start, end)

// List boxes. Indices count from 0; LB_ERR is the answer to a request that cannot be met.
inline constexpr LRESULT LB_ERR = -1;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr UINT LB_ADDSTRING = 0x0820;     // lParam string_view*; returns the index
inline constexpr UINT LB_INSERTSTRING = 0x0821;  // wParam index (-1: the end)
inline constexpr UINT LB_DELETESTRING = 0x0822;  // wParam index; returns the count left
inline constexpr UINT LB_RESETCONTENT = 0x0823;
inline constexpr UINT LB_GETCOUNT = 0x0824;
inline constexpr UINT LB_GETTEXT = 0x0825;     // wParam index, lParam std::string*
inline constexpr UINT LB_GETTEXTLEN = 0x0826;  // wParam index; bytes
// The first entry after wParam (-1: from the top, wrapping round) that begins with the text
// (string_view*), case ignored; an empty text finds the first entry.
inline constexpr UINT LB_FINDSTRING = 0x0827;
inline constexpr UINT LB_SETSEL = 0x0828;     // several selections: wParam 1/0, lParam index or -1
inline constexpr UINT LB_GETSEL = 0x0829;     // wParam index: 1 selected, 0 not
inline constexpr UINT LB_SETCURSEL = 0x082A;  // single selection: wParam index, -1 none
inline constexpr UINT LB_GETCURSEL = 0x082B;
inline constexpr UINT LB_GETSELCOUNT = 0x082C;
inline constexpr UINT LB_GETSELITEMS = 0x082D;  // wParam room, lParam int*; returns the count
inline constexpr UINT LB_GETCARETINDEX = 0x082E;
inline constexpr UINT LB_SETCARETINDEX = 0x082F;
inline constexpr UINT LB_GETTOPINDEX = 0x0830;
inline constexpr UINT LB_SETTOPINDEX = 0x0831;  // wParam index: scrolled to the top
inline constexpr UINT LB_SETITEMDATA = 0x0832;  // wParam index, lParam a 32-bit value
inline constexpr UINT LB_GETITEMDATA = 0x0833;
// Adds the names of the files matching the pattern (string_view*) in the current directory.
inline constexpr UINT LB_DIR = 0x0834;
// Adds many entries in one step: lParam points to a std::span<const ListEntry>. A sorted list
// puts them where adding them one by one with LB_ADDSTRING would. Returns the new count.
inline constexpr UINT LB_ADDSTRINGS = 0x0835;
struct ListEntry {
    std::string_view text;
    std::uint32_t data = 0;  // the entry's item data
};

// Simple combo boxes: an edit box over a list.
inline constexpr LRESULT CB_ERR = -1;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr UINT CB_ADDSTRING = 0x0840;  // lParam string_view*; returns the index
inline constexpr UINT CB_DELETESTRING = 0x0841;
inline constexpr UINT CB_RESETCONTENT = 0x0842;
inline constexpr UINT CB_GETCOUNT = 0x0843;
inline constexpr UINT CB_GETLBTEXT = 0x0844;  // wParam index, lParam std::string*
inline constexpr UINT CB_FINDSTRING = 0x0845;
inline constexpr UINT CB_SETCURSEL = 0x0846;
inline constexpr UINT CB_GETCURSEL = 0x0847;
inline constexpr UINT CB_SETITEMDATA = 0x0848;
inline constexpr UINT CB_GETITEMDATA = 0x0849;

// Scroll bar controls: range and position.
inline constexpr UINT SBM_SETRANGE = 0x0850;  // wParam minimum, lParam maximum
inline constexpr UINT SBM_SETPOS = 0x0851;    // wParam position; returns the previous one
inline constexpr UINT SBM_GETPOS = 0x0852;
inline constexpr UINT SBM_GETRANGE = 0x0853;  // returns MakeLong(minimum, maximum)

// Scroll bar controls, as the classic calls: range, position.
bool SetScrollControlRange(HWND control, int min, int max);
int SetScrollControlPos(HWND control, int pos);
int GetScrollControlPos(HWND control);

}  // namespace platform

#pragma once
// Message boxes: a modal box with caption, text, icon and buttons, owned by a window. While it
// is open the loop keeps serving the queue (other windows still repaint).

#include <string_view>

#include "platform/forward.h"
#include "platform/message.h"

namespace platform {

// Buttons (one of).
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
// Icons (one of).
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
// The second button is the default one (else the first).
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;

inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONMASK = 0x00F0;

// Shows the box and returns the button pressed: IDOK, IDCANCEL, IDYES or IDNO. Escape (or a
// box that cannot be shown) gives Cancel, or No, or OK, whichever the box has.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT flags);

}  // namespace platform

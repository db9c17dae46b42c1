#pragma once
// Inside the layer only: the answers a message box gives without a button being pressed.

#include "platform/message.h"
#include "platform/msgbox.h"

namespace platform::detail {

// The answer of the box's default button: the first one, or the second with MB_DEFBUTTON2.
int DefaultAnswer(UINT flags);
// The answer of Escape, or of a box that cannot be shown: Cancel, or No, or OK, whichever the
// box has.
int EscapeAnswer(UINT flags);

}  // namespace platform::detail

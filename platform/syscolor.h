#pragma once
// The system colours: the desktop's colour settings, read from its palette once the
// application exists (fixed classic values before that).

#include "platform/types.h"

namespace platform {

enum class SysColor {
    Window,  // window backgrounds
    WindowText,
    WindowFrame,
    GrayText,  // disabled (grey) text
    ButtonFace,
    ButtonText,
    ActiveCaption,  // the caption strip
    CaptionText,
    ScrollBar,
    Highlight,
    HighlightText,
};

Rgb GetSysColor(SysColor color);
// Changes a system colour for this run, as the user's colour settings would.
void SetSysColor(SysColor color, Rgb value);

}  // namespace platform

#pragma once
// Inside the layer only: the modifier keys of Qt's key events as the KF_ flags of WM_KEYDOWN,
// and back, so that a key handed on to a control's widget keeps Shift, Ctrl and Alt.
#include <QKeyEvent>

#include "platform/message.h"

namespace platform::detail {

// The lParam of the WM_KEYDOWN for a Qt key press: the character it types and its KF_ flags.
LPARAM KeyParam(const QKeyEvent& event);
// The Qt modifiers of a WM_KEYDOWN's lParam.
Qt::KeyboardModifiers ModifiersOfKeyParam(LPARAM lParam);
// The KF_ flags of a Qt modifier set.
LPARAM KeyFlagsOf(Qt::KeyboardModifiers modifiers);

}  // namespace platform::detail

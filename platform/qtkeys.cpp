/*
 * Packs a key event's character and modifiers into one message parameter and reads the modifiers
 * back out.
 */
#include "platform/qtkeys.h"

namespace platform::detail {

LPARAM KeyFlagsOf(Qt::KeyboardModifiers modifiers) {
    LPARAM flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= KF_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= KF_CONTROL;
    if (modifiers & Qt::AltModifier)
        flags |= KF_ALT;
    return flags;
}

LPARAM KeyParam(const QKeyEvent& event) {
    const QString text = event.text();
    // A surrogate pair counts as one character; a key without text gives 0.
    const char32_t typed = text.isEmpty() ? 0 : text.toUcs4().value(0);
    // 21 bits hold any code point up to 0x10FFFF, and the flags must stay clear of them: Shift+A
    // gives 0x41 | KF_SHIFT.
    return static_cast<LPARAM>(typed & 0x1FFFFF) | KeyFlagsOf(event.modifiers());
}

Qt::KeyboardModifiers ModifiersOfKeyParam(LPARAM lParam) {
    Qt::KeyboardModifiers modifiers;
    if (lParam & KF_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (lParam & KF_CONTROL)
        modifiers |= Qt::ControlModifier;
    if (lParam & KF_ALT)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

}  // namespace platform::detail

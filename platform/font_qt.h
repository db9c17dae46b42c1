#pragma once
// Inside the window layer only: the Qt font a logical font maps to, and the start of the text
// engine.

#include <QFont>
#include <QString>
#include <string_view>

#include "platform/font.h"

namespace platform {

// True when fonts can be measured and drawn: a GUI application exists.
bool TextEngineReady();

namespace detail {

// Before the application object is made: Qt warns on stderr whenever it looks for the runtime
// folder and XDG_RUNTIME_DIR is unset (a terminal without a login session), so it is given
// the private folder it would fall back to, made with the mode it wants.
void EnsureRuntimeFolder();
// Once a GUI application exists: registers the bundled faces the face names map to (once).
void RegisterBundledFaces();

}  // namespace detail

// Device pixels per program pixel on the primary screen (1 without a screen).
double ScreenPixelRatio();

// The face, pixel size, weight, slant and stretch that realise the logical font.
QFont ToQFont(const Font& font);

// Text for drawing: UTF-8, or Latin-1 when the bytes are not UTF-8 (texts of older files).
QString ToQString(std::string_view text);

}  // namespace platform

#pragma once
// The text engine of the drawing library. Fonts are measured and texts drawn once the
// toolkit's application object exists: a program with windows gets it from EnsureApplication
// (platform/application.h, the widgets library); a program that only draws into surfaces (tvx
// render) calls EnsureTextEngine and needs no widgets. Both register the same bundled faces,
// and a text is drawn into the same pixels under either.

namespace platform {

// Creates a windowless application object if none exists yet and registers the bundled
// faces. Safe to call any number of times; true when texts can be measured and drawn
// afterwards. The application shows nothing, so it needs no window system: unless
// QT_QPA_PLATFORM names one, it starts on Qt's offscreen platform. A program with windows
// calls EnsureApplication first.
bool EnsureTextEngine();

}  // namespace platform

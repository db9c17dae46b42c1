#pragma once
// The one application object of the window layer. Every part of the layer that needs Qt
// (windows, fonts, printing) calls EnsureApplication first.

namespace platform {

// Creates the application object if none exists yet and registers the bundled faces that the
// program's face names map to. Safe to call any number of times; true when the application
// exists afterwards.
bool EnsureApplication();

}  // namespace platform

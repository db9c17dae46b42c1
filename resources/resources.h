#pragma once
// The program's resources: the menu, the cursors and (later) dialogs and pictures, kept as
// data beside the code and registered with the window layer at start-up.

#include <span>

#include "platform/accelerator.h"
#include "platform/menu.h"

namespace resources {

// The main window's menu MAINMENU as the program registers it.
platform::MenuTemplate MainMenuTemplate();

// The main window's accelerators: keys that choose its commands beside the menu.
std::span<const platform::Accelerator> MainAccelerators();

// Registers every resource of the program with the window layer; a resource registered
// already stays as it is.
void RegisterProgramResources();

}  // namespace resources

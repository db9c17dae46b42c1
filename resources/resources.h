#pragma once
// The program's resources: the menu, the cursors and (later) dialogs and pictures, kept as
// data beside the code and registered with the window layer at start-up.

#include "platform/menu.h"

namespace resources {

// The main window's menu MAINMENU as the program registers it.
platform::MenuTemplate MainMenuTemplate();

// Registers every resource of the program with the window layer; a resource registered
// already stays as it is.
void RegisterProgramResources();

}  // namespace resources

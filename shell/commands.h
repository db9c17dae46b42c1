#pragma once
// The handlers of the commands, one small routine each, called by DispatchCommand.

#include <cstdint>

#include "platform/types.h"

namespace shell::commands {

// Tool windows (shell/toolcommands.cpp): each command shows its window when it is hidden and
// destroys it when it is shown, with the menu item's check mark to match.
void ToggleMiniView(platform::HWND hwnd);
void ToggleRibbon(platform::HWND hwnd);
void ToggleScaleWindow(platform::HWND hwnd);
void ToggleLegendWindow(platform::HWND hwnd);
// Flips between the standard and the alternate tool set of the ribbon.
void SwitchToolSet();
// The scale window's width for a scale and zoom factor, in 16-bit arithmetic, at least 60.
int ScaleWindowWidth(int scale, int zoom);
// The legend window's height: 25 and 15 for each defined database 1 to 24.
int LegendWindowHeight();

// Options and what the map shows over it (shell/optioncommands.cpp); the pointer modes are
// the map view's own (mapview/pointer.h).
void ToggleClickOnLabels();
void ToggleShowCoordinates();
void ToggleShowAllLabels(platform::HWND hwnd);
// Wipe Clear: the query selection and the labels go.
void WipeClear(platform::HWND hwnd);

// Commands that open the dialogs of the databases, the catalogue, the scale and printing
// (shell/dialogcommands.cpp).
void SelectDatabase(platform::HWND hwnd);
void ChangeDatabaseAttributes(platform::HWND hwnd);
void ChangeMap(platform::HWND hwnd);
void InitializeNewMap(platform::HWND hwnd);
void FindAddress(platform::HWND hwnd);
void SetScale(platform::HWND hwnd);
void SelectOverlay(platform::HWND hwnd);
void SaveOverlay(platform::HWND hwnd);
void UpdateMap(platform::HWND hwnd);
void UpdateDatabase(platform::HWND hwnd);
void QueryDatabase(platform::HWND hwnd);
void QueryMap(platform::HWND hwnd);
void PrintMap(platform::HWND hwnd);
void PrintSetup(platform::HWND hwnd);

// Opens the guide in the help viewer: the installed guide.hlp of an installed program, else
// that of the working directory (shell/helpcommand.cpp).
void ShowProgramHelp(platform::HWND hwnd);

}  // namespace shell::commands

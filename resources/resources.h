#pragma once
// The program's resources: the menu, the cursors and (later) dialogs and pictures, kept as
// data beside the code and registered with the window layer at start-up.

// Registers every resource of the program; safe to call more than once.
void RegisterProgramResources();

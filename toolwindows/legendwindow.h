#pragma once
// The legend window: every defined database with its symbol, in its colour.

#include "platform/forward.h"

platform::LRESULT LEGENDWNDPROC(platform::HWND hwnd, platform::UINT message,
                                platform::WPARAM wParam, platform::LPARAM lParam);
// The window's height: 25 pixels and 15 for every database 1 to 24 that is defined.
int LegendWindowHeight();
// Creates the legend window at the left edge, half-way down, and checks menu item 37.
void CreateLegendWindow(platform::HWND main_window);
// Command 37: destroys a shown legend window, else creates it.
void ToggleLegendWindow(platform::HWND main_window);

#pragma once
// The scale window: a bar one distance unit long at the zoom factor, labelled with the unit.

#include "platform/forward.h"

platform::LRESULT SCALEWNDPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam);
// The window's width for a scale and zoom factor: (5 * scale) / 4 / zoom in 16-bit arithmetic,
// at least 60 pixels.
int ScaleWindowWidth(int scale, int zoom);
// Creates the scale window in the main window's bottom-left corner and checks menu item 36.
void CreateScaleWindow(platform::HWND main_window);
// Command 36: destroys a shown scale window, else creates it.
void ToggleScaleWindow(platform::HWND main_window);

#pragma once
// The hidden road window: it owns the map-point table for the life of a map session.

#include "platform/types.h"

platform::LRESULT ROADPROC(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                           platform::LPARAM lParam);

/*
 * Paints the scale window: the unit name centred in red above a blue bar with end ticks, its
 * length being the session's scale divided by the view's zoom. Nothing is cached but the font, so
 * each paint uses the current session and view values. The font lives from WM_CREATE to
 * WM_DESTROY, which also clears the shared window handle and the menu check.
 */
#include "toolwindows/scalewindow.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/font.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "resources/commandids.h"

using namespace platform;

namespace toolwindows {

namespace {

constexpr Rgb kBarColor{0, 0, 255};
constexpr Rgb kUnitColor{255, 0, 0};

// The window's own font, made at its creation and released at its destruction.
std::optional<Font> g_font;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so the two bytes of "é" count
// as 1. Byte length would push the label left.
int CharacterCount(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void PaintScale(HWND hwnd) {
    WindowContext paint = BeginPaint(hwnd);
    DrawingContext& dc = paint.dc();
    const int w = GetClientRect(hwnd).Width();
    dc.SelectPen(SolidPen(kBarColor));
    if (g_font)
        dc.SelectFont(*g_font);
    const TextMetrics tm = dc.GetTextMetrics();
    const std::string& unit = mapdata::Session().unit_name;
    dc.SetTextColor(kUnitColor);
    dc.TextOut({w / 2 - (CharacterCount(unit) * tm.ave_char_width) / 2, tm.external_leading}, unit);
    const int scale = mapdata::Session().scale;
    // A zoom below 1 is taken as 1, which also prevents division by zero.
    const int zoom = std::max(1, mapview::View().zoom);
    const int length = scale / zoom;
    // With w 200, scale 100 and zoom 2, the length is 50 and x0 is 75, so the bar runs from 75 to
    // 125.
    const int x0 = w / 2 - (scale / 2) / zoom;
    const int yb = 2 * tm.external_leading + tm.height;
    dc.MoveTo({x0, yb + 5});
    dc.LineTo({x0 + length, yb + 5});
    dc.MoveTo({x0, yb});
    dc.LineTo({x0, yb + 10});
    dc.MoveTo({x0 + length, yb});
    dc.LineTo({x0 + length, yb + 10});
    // Two red pixels, just above and below the bar, mark the middle.
    dc.SetPixel(w / 2, yb + 6, kUnitColor);
    dc.SetPixel(w / 2, yb + 4, kUnitColor);
}

void ForgetScaleWindow() {
    g_font.reset();
    mapview::Windows().scale_window = 0;
    CheckMenuItem(mapview::Windows().menu, cmd::kShowScale, MF_UNCHECKED);
}

}  // namespace

LRESULT SCALEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            g_font = CreateFont("Helv", 6, 0, false, 5);
            return 0;
        case WM_PAINT:
            PaintScale(hwnd);
            return 0;
        case WM_DESTROY:
            ForgetScaleWindow();
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace toolwindows

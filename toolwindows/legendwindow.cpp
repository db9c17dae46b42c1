/*
 * Runs the legend window, which lists the session's defined databases, each with its symbol and
 * its name in its own colour. Every paint reads the session afresh, so no copy of the list is
 * kept. The font lives in a file-wide variable from creation to destruction, which suits one
 * legend window at a time.
 */
#include "toolwindows/legendwindow.h"

#include <optional>

#include "mapdata/draw.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/font.h"
#include "platform/menu.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "resources/commandids.h"

using namespace platform;

namespace toolwindows {

namespace {

constexpr int kFirstDatabase = 1;
constexpr int kLastDatabase = 24;
constexpr std::string_view kNotDefined = "<not defined>";

// The window's own font, made at its creation and released at its destruction.
std::optional<Font> g_font;

bool IsDefined(int n) {
    return mapdata::DatabaseName(n) != kNotDefined;
}

void PaintLegend(HWND hwnd) {
    WindowContext paint = BeginPaint(hwnd);
    // A reference into paint, which must therefore stay alive until the drawing is done.
    DrawingContext& dc = paint.dc();
    if (g_font)
        dc.SelectFont(*g_font);
    const TextMetrics tm = dc.GetTextMetrics();
    const int x = GetClientRect(hwnd).left + tm.ave_char_width;
    int y = tm.external_leading;
    for (int n = kFirstDatabase; n <= kLastDatabase; ++n) {
        // Undefined databases take up no row, because y moves on only after a drawn one.
        if (!IsDefined(n))
            continue;
        const mapdata::DatabaseInfo& db = mapdata::Session().databases[std::size_t(n)];
        dc.SetTextColor(db.color);
        mapdata::DrawSymbol(dc, db.symbol, db.color, x, y + 3);
        dc.TextOut({x + 10, y}, db.name);
        y += tm.height + tm.external_leading;
    }
}

// Clears the shared window handle and the menu check mark along with the font, so that the rest of
// the program sees the legend as closed.
void ForgetLegendWindow() {
    g_font.reset();
    mapview::Windows().legend_window = 0;
    CheckMenuItem(mapview::Windows().menu, cmd::kShowLegend, MF_UNCHECKED);
}

}  // namespace

LRESULT LEGENDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            g_font = CreateFont("Helv", 6, 0, false, 5);
            return 0;
        case WM_PAINT:
            PaintLegend(hwnd);
            return 0;
        case WM_DESTROY:
            ForgetLegendWindow();
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace toolwindows

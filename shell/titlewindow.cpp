#include "shell/titlewindow.h"

#include <optional>

#include "mapdata/dibdraw.h"
#include "mapdata/report.h"
#include "platform/paint.h"
#include "platform/window.h"

using namespace platform;

namespace shell {

namespace {

// The title picture lives from the window's creation until it has been drawn once.
std::optional<mapdata::Dib> g_title_picture;

// The picture is drawn at its natural size; what lies outside the client area is clipped.
constexpr int kTitleWidth = 470;
constexpr int kTitleHeight = 370;

LRESULT OnCreate(HWND hwnd) {
    g_title_picture = mapdata::LoadBitmapFile("title.bmp");
    if (!g_title_picture)
        mapdata::FatalError(hwnd, "Unable to Open Title");
    return 0;
}

void DrawTitleOnce(HWND hwnd) {
    if (!g_title_picture)
        return;
    WindowContext context = GetDC(hwnd);
    mapdata::BlitBitmap(context.dc(), 0, 0, kTitleWidth, kTitleHeight, &*g_title_picture, 0, 0,
                        RasterOp::SrcCopy);
    context.End();
    g_title_picture.reset();
}

void OnPaint(HWND hwnd) {
    WindowContext paint = BeginPaint(hwnd);
    paint.End();
}

void OnDestroy() {
    Title() = TitleState{};
    g_title_picture.reset();
}

}  // namespace

TitleState& Title() {
    static TitleState state;
    return state;
}

LRESULT TITLEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(hwnd);
        case WM_VSCROLL:
            DrawTitleOnce(hwnd);
            return 0;
        case WM_PAINT:
            OnPaint(hwnd);
            return 0;
        case WM_SIZE:
            InvalidateRect(hwnd);
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace shell

// System metrics and colours: sizes of frame parts fixed by the layer, the screen and the
// colours from the desktop.
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <array>

#include "platform/syscolor.h"
#include "platform/window.h"
#include "platform/windowtable.h"

namespace platform {
namespace {

// Counts on HighlightText being the last enumerator.
constexpr int kColorCount = static_cast<int>(SysColor::HighlightText) + 1;

Rgb FromQt(const QColor& c) {
    return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue())};
}

// The values are indexed by SysColor, so this list and the desktop list in TheColors must both
// keep the order of the enumerators. The ones here serve until a Qt application exists.
struct Colors {
    std::array<Rgb, kColorCount> values{Rgb{255, 255, 255}, Rgb{0, 0, 0},       Rgb{0, 0, 0},
                                        Rgb{128, 128, 128}, Rgb{192, 192, 192}, Rgb{0, 0, 0},
                                        Rgb{0, 0, 128},     Rgb{255, 255, 255}, Rgb{192, 192, 192},
                                        Rgb{0, 0, 128},     Rgb{255, 255, 255}};
    // Marks the colours that loading the desktop palette must leave alone.
    std::array<bool, kColorCount> set_by_program{};
    bool from_desktop = false;
};

// Colours are read and set through this function, so the desktop palette is loaded by the first
// call made once a QGuiApplication exists. It is loaded one time only; later palette changes are
// not picked up. The cast gives null both before the application is made and for one without a
// GUI.
Colors& TheColors() {
    static Colors colors;
    if (!colors.from_desktop && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QPalette p = QGuiApplication::palette();
        const std::array<Rgb, kColorCount> desktop{
            FromQt(p.color(QPalette::Active, QPalette::Base)),
            FromQt(p.color(QPalette::Active, QPalette::Text)),
            FromQt(p.color(QPalette::Active, QPalette::Shadow)),
            FromQt(p.color(QPalette::Disabled, QPalette::Text)),
            FromQt(p.color(QPalette::Active, QPalette::Button)),
            FromQt(p.color(QPalette::Active, QPalette::ButtonText)),
            FromQt(p.color(QPalette::Active, QPalette::Highlight)),
            FromQt(p.color(QPalette::Active, QPalette::HighlightedText)),
            FromQt(p.color(QPalette::Active, QPalette::Button)),
            FromQt(p.color(QPalette::Active, QPalette::Highlight)),
            FromQt(p.color(QPalette::Active, QPalette::HighlightedText))};
        for (int i = 0; i < kColorCount; ++i) {
            if (!colors.set_by_program[std::size_t(i)])
                colors.values[std::size_t(i)] = desktop[std::size_t(i)];
        }
        colors.from_desktop = true;
    }
    return colors;
}

// Without a GUI application or a screen, 640 by 480 stands in, so callers always get a size to
// work with.
Size ScreenSize() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect r = screen->geometry();
            return {r.width(), r.height()};
        }
    }
    return {640, 480};
}

}  // namespace

namespace detail {

// Three quarters of the screen in the units windows are sized in (Qt's logical pixels, the
// program's pixels), so that a window of the default size fits on the screen at any scale
// factor.
Size DefaultWindowSize() {
    const Size screen = ScreenSize();
    // Multiplying comes before dividing, as 3 / 4 alone is 0 in integers. A 1920 by 1080 screen
    // gives 1440 by 810.
    return {screen.width * 3 / 4, screen.height * 3 / 4};
}

}  // namespace detail

Rgb GetSysColor(SysColor color) {
    return TheColors().values[std::size_t(color)];
}

void SetSysColor(SysColor color, Rgb value) {
    // Fetching the table first lets a pending palette load happen before the new value is stored.
    // If there is no application yet, the flag set below keeps the value through the later load.
    Colors& colors = TheColors();
    colors.values[std::size_t(color)] = value;
    colors.set_by_program[std::size_t(color)] = true;
}

// Only the screen size is looked up. The sizes of frame parts are constants, whatever the desktop
// style really draws.
int GetSystemMetrics(SystemMetric metric) {
    switch (metric) {
        case SM_CXSCREEN:
            return ScreenSize().width;
        case SM_CYSCREEN:
            return ScreenSize().height;
        case SM_CYCAPTION:
            return 20;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 17;
        case SM_CYMENU:
            return 20;
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
    }
    // A metric without a case above gives 0.
    return 0;
}

}  // namespace platform

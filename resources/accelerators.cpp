// The main window's accelerators, beside its menu MAINMENU: F1 chooses "&Help" and Ctrl+Q
// "E&xit", as desktop programs have them.
#include <array>

#include "resources/resources.h"

using namespace platform;

namespace {

constexpr std::array kMainAccelerators{
    Accelerator{VK_F1, 0, 85},         // &Help
    Accelerator{'Q', KF_CONTROL, 18},  // File > E&xit
};

}  // namespace

std::span<const Accelerator> MainAccelerators() {
    return kMainAccelerators;
}

// The main window's accelerators, beside its menu MAINMENU: F1 chooses "&Help" and Ctrl+Q
// "E&xit", as desktop programs have them.
#include <array>

#include "platform/accelerator.h"
#include "resources/commandids.h"
#include "resources/resources.h"

using namespace platform;

namespace resources {

namespace {

constexpr std::array kMainAccelerators{
    Accelerator{VK_F1, 0, cmd::kHelp},
    Accelerator{'Q', KF_CONTROL, cmd::kExit},
};

}  // namespace

std::span<const Accelerator> MainAccelerators() {
    return kMainAccelerators;
}

}  // namespace resources

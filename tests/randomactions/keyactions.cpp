// Keys on the map and in the update dialog.
#include "tests/randomactions/actionrun.h"

#include "platform/message.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"

using namespace platform;
namespace pt = platform::testing;

namespace randomactions {

// Keys on the map: the arrows, pages, Home and End with and without Shift, "+", "-", Esc, and
// a modifier alone.
void ActionRun::DoMainKeys(const Action& x) {
    struct Key {
        WPARAM vk;
        LPARAM modifiers;
        const char* text;
    };
    static constexpr Key kKeys[] = {
        {VK_LEFT, 0, ""},
        {VK_RIGHT, 0, ""},
        {VK_UP, 0, ""},
        {VK_DOWN, 0, ""},
        {VK_NEXT, 0, ""},
        {VK_PRIOR, KF_SHIFT, ""},
        {VK_HOME, 0, ""},
        {VK_END, KF_SHIFT, ""},
        {'+', 0, "+"},
        {'-', 0, "-"},
        {VK_ESCAPE, 0, "\x1b"},
        {VK_SHIFT, KF_SHIFT, ""},
        {VK_CONTROL, KF_CONTROL, ""},
        {VK_MENU, KF_ALT, ""},
    };
    const std::uint32_t presses = 1 + x.b % 3;
    for (std::uint32_t i = 0; i < presses; ++i) {
        const Key& k = kKeys[(x.a + i * 7) % std::size(kKeys)];
        pt::KeyChord(main_, k.vk, k.modifiers, k.text);
        ++stats_.keys;
        Settle();
    }
}

// Keys in the update dialog: Shift, Ctrl or Alt alone, Tab and Shift+Tab, Shift+Home, Ctrl+A,
// letters, Backspace, Enter, Esc, and Alt with a letter (the owner's menu) then Esc.
void ActionRun::DoDialogKeys(const Action& x) {
    if (!Dialog())
        return;
    struct Key {
        WPARAM vk;
        LPARAM modifiers;
        const char* text;
    };
    static constexpr Key kKeys[] = {
        {VK_SHIFT, KF_SHIFT, ""}, {VK_CONTROL, KF_CONTROL, ""},
        {VK_MENU, KF_ALT, ""},    {VK_TAB, 0, ""},
        {VK_TAB, KF_SHIFT, ""},   {VK_HOME, KF_SHIFT, ""},
        {'A', KF_CONTROL, ""},    {'K', 0, "k"},
        {VK_BACK, 0, "\b"},       {VK_RETURN, 0, "\r"},
        {VK_ESCAPE, 0, "\x1b"},   {'C', KF_ALT, ""},
    };
    const std::uint32_t presses = 1 + x.b % 3;
    for (std::uint32_t i = 0; i < presses && Dialog(); ++i) {
        const Key& k = kKeys[(x.a + i * 5) % std::size(kKeys)];
        pt::DialogChord(Dialog(), k.vk, k.modifiers, k.text);
        ++stats_.keys;
        Settle();
        if (k.vk == 'C' && (k.modifiers & KF_ALT) && !pt::ActiveMenuTitle(main_).empty()) {
            pt::KeyChord(main_, VK_ESCAPE, 0, "\x1b");
            ++stats_.keys;
            Settle();
        }
    }
}

}  // namespace randomactions

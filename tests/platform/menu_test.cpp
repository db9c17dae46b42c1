// Menus from templates: loading, check marks and greying by command identifier, and the
// WM_COMMAND that choosing an item posts.
#include <gtest/gtest.h>

#include "platform/menu.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "tests/platform/window_fixture.h"

namespace {

using namespace platform;
namespace pt = platform::testing;
using windowtest::Log;
using windowtest::Received;
using windowtest::WindowTest;

// The template is a flat list: MenuPopup opens a level and MenuEnd closes it, so every pop-up
// needs its own end. Identifier 20 stands twice, in "&View" and in the "&More" inside it, so the
// tests can see one call reach both items. Item 85 lies outside any pop-up, straight on the bar.
constexpr MenuTemplateEntry kMenu[] = {
    MenuPopup("&File"),
    MenuItem(16, "&Change Map..."),
    MenuSeparator(),
    MenuItem(18, "E&xit"),
    MenuEnd(),
    MenuPopup("&View"),
    MenuItem(20, "&Zoom Normal"),
    MenuItem(21, "Zoom Out(x&2)"),
    MenuPopup("&More"),
    MenuItem(20, "&Zoom Again"),
    MenuEnd(),
    MenuEnd(),
    MenuItem(85, "&Help"),
};

class MenuTest : public WindowTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, because the window made below relies on it.
        WindowTest::SetUp();
        ASSERT_TRUE(RegisterMenuResource("MAINMENU", kMenu));
        top = MakeTopLevel();
        // The name was registered in upper case and is loaded in lower case, so each test here
        // also rests on lookup ignoring case.
        menu = LoadMenu("mainmenu");
        ASSERT_NE(menu, 0u);
    }
    HWND top = 0;
    HMENU menu = 0;
};

TEST_F(MenuTest, MalformedTemplatesAndUnknownNamesAreRefused) {
    // The first template never closes its pop-up; the second closes a level that was never opened.
    const MenuTemplateEntry unclosed[] = {MenuPopup("&File"), MenuItem(1, "a")};
    const MenuTemplateEntry extra_end[] = {MenuItem(1, "a"), MenuEnd()};
    EXPECT_FALSE(RegisterMenuResource("BAD", unclosed));
    EXPECT_FALSE(RegisterMenuResource("BAD", extra_end));
    EXPECT_EQ(LoadMenuFromTemplate(unclosed), 0u);
    // It differs only in case from the name SetUp registered, so it counts as the same one.
    EXPECT_FALSE(RegisterMenuResource("MainMenu", kMenu));  // taken
    EXPECT_EQ(LoadMenu("NOMENU"), 0u);
}

TEST_F(MenuTest, StatesAreSetAndReadByCommandIdentifier) {
    // Both setters return the state from before the call: the same request gives unchecked the
    // first time and checked the second.
    EXPECT_EQ(CheckMenuItem(menu, 21, MF_CHECKED), static_cast<int>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 21, MF_CHECKED), static_cast<int>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(menu, 18, MF_GRAYED), static_cast<int>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(menu, 21), static_cast<int>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 18), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, 16), 0);
    // An unknown identifier gives -1, which keeps it apart from 0, a found item that is neither
    // checked nor greyed.
    EXPECT_EQ(GetMenuState(menu, 99), -1);
    EXPECT_EQ(CheckMenuItem(menu, 99, MF_CHECKED), -1);
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_GRAYED), -1);
    // Every item with the identifier follows, in whichever pop-up it is.
    CheckMenuItem(menu, 20, MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 20, MF_UNCHECKED), static_cast<int>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 20), 0);
}

TEST_F(MenuTest, TheMenuBarShowsStatesSetBeforeAndAfterItWasAttached) {
    CheckMenuItem(menu, 21, MF_CHECKED);
    EnableMenuItem(menu, 16, MF_GRAYED);
    // Measured before the menu is attached, since the bar takes SM_CYMENU off the height of the
    // client area.
    const Rect before = GetClientRect(top);
    ASSERT_TRUE(SetMenu(top, menu));
    EXPECT_EQ(GetMenu(top), menu);
    EXPECT_EQ(GetClientRect(top).Height(), before.Height() - GetSystemMetrics(SM_CYMENU));
    // Only entries of the outermost level are titles, so "&More" is absent, and the ampersands are
    // kept.
    const std::vector<std::string> titles{"&File", "&View", "&Help"};
    EXPECT_EQ(pt::MenuBarTitles(top), titles);

    ASSERT_TRUE(pt::MenuItem(top, 21));
    EXPECT_EQ(pt::MenuItem(top, 21)->text, "Zoom Out(x&2)");
    EXPECT_TRUE(pt::MenuItem(top, 21)->checked);
    EXPECT_FALSE(pt::MenuItem(top, 16)->enabled);
    EXPECT_TRUE(pt::MenuItem(top, 18)->enabled);

    // These changes go through the menu handle alone, with no second SetMenu, and must still show
    // on the attached bar.
    CheckMenuItem(menu, 21, MF_UNCHECKED);
    EnableMenuItem(menu, 16, MF_ENABLED);
    // MF_DISABLED turns the item off just as MF_GRAYED does for item 16 above.
    EnableMenuItem(menu, 18, MF_DISABLED);
    EXPECT_FALSE(pt::MenuItem(top, 21)->checked);
    EXPECT_TRUE(pt::MenuItem(top, 16)->enabled);
    EXPECT_FALSE(pt::MenuItem(top, 18)->enabled);
    EXPECT_FALSE(pt::MenuItem(top, 99));
}

TEST_F(MenuTest, ChoosingAnItemPostsItsCommandButGreyedItemsCannotBeChosen) {
    SetMenu(top, menu);
    CheckMenuItem(menu, 20, MF_CHECKED);
    EnableMenuItem(menu, 18, MF_GRAYED);
    // Messages left from creating the window and attaching the menu are drained and forgotten, so
    // the log holds only what the choices cause.
    pt::PumpUntilIdle();
    Log().clear();
    EXPECT_TRUE(pt::ChooseMenuItem(top, 20));
    EXPECT_TRUE(pt::ChooseMenuItem(top, 85));  // an item of the bar itself
    EXPECT_FALSE(pt::ChooseMenuItem(top, 18));
    EXPECT_TRUE(Received(WM_COMMAND).empty());  // posted, not sent
    pt::PumpUntilIdle();
    const auto commands = Received(WM_COMMAND, top);
    // Three items were tried but the greyed 18 posts nothing, which leaves 20 and 85 in the order
    // they were chosen.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wParam, 20u);
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_EQ(commands[1].wParam, 85u);
    // The program owns the check marks: choosing does not toggle them.
    EXPECT_TRUE(pt::MenuItem(top, 20)->checked);
    EXPECT_EQ(GetMenuState(menu, 20), static_cast<int>(MF_CHECKED));
}

TEST_F(MenuTest, RemovingOrDestroyingTheMenuGivesTheRoomBack) {
    const Rect before = GetClientRect(top);
    SetMenu(top, menu);
    SetMenu(top, 0);
    EXPECT_EQ(GetClientRect(top), before);
    EXPECT_TRUE(pt::MenuBarTitles(top).empty());
    SetMenu(top, menu);
    // The menu is still attached here. Destroying it takes it off the window, returns the bar's
    // height and leaves the old handle answering -1.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(GetMenu(top), 0u);
    EXPECT_EQ(GetClientRect(top), before);
    EXPECT_EQ(GetMenuState(menu, 20), -1);
}

}  // namespace

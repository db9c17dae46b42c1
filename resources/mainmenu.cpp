// The menu MAINMENU of the main window. The print commands, the tool set and the overlay
// commands follow the items of their pop-ups, so that every command can be found in the menu.
#include <array>

#include "platform/menu.h"
#include "resources/resources.h"
#include "resources/resources_internal.h"

using namespace platform;

namespace resources {

namespace {

// The menu is one flat list: MenuPopup opens a pop-up, the entries after it belong to it, and
// MenuEnd closes it. A lost MenuEnd would put the next pop-up inside the one before. Help comes
// after the last MenuEnd and so stands on the menu bar itself. The numbers are the command ids
// that a choice reports; the ampersand marks the letter that selects an entry from the keyboard.
constexpr std::array kMainMenu{
    MenuPopup("&File"),
    MenuItem(16, "&Change Map..."),
    MenuItem(17, "&Save Setup"),
    MenuItem(32, "&Paste to Clipboard"),
    MenuSeparator(),
    MenuItem(30, "&Initialize New Map..."),
    MenuItem(18, "E&xit"),
    MenuItem(95, "Print &Map..."),
    MenuItem(96, "P&rint Setup..."),
    MenuEnd(),
    MenuPopup("&View"),
    MenuItem(20, "&Zoom Normal"),
    MenuItem(21, "Zoom Out(x&2)"),
    MenuItem(22, "Zoom Out(x&3)"),
    MenuItem(23, "Zoom Out(x&4)"),
    MenuItem(24, "Zoom Out(x&5)"),
    MenuItem(45, "&Set Scale..."),
    MenuEnd(),
    MenuPopup("&Options"),
    MenuItem(10, "&Mini View"),
    MenuItem(13, "&Command Ribbon"),
    MenuSeparator(),
    MenuItem(36, "&Show Scale"),
    MenuItem(37, "Show &Legend"),
    MenuItem(35, "Show C&oordinates"),
    MenuItem(27, "&Click-On Labels"),
    MenuItem(50, "S&how All Lables"),
    MenuItem(25, "&Alternate Tools"),
    MenuEnd(),
    MenuPopup("&DataBase"),
    MenuItem(14, "&Select DataBase..."),
    MenuItem(15, "&Change DB Attrib..."),
    MenuEnd(),
    MenuPopup("&Commands"),
    MenuItem(70, "&Query DataBase..."),
    MenuItem(75, "Q&uery Map..."),
    MenuItem(55, "&Set Range"),
    MenuItem(90, "&Wipe Clear"),
    MenuItem(80, "&Reset Distance"),
    MenuItem(65, "&Update DataBase..."),
    MenuItem(62, "U&pdate Map..."),
    MenuItem(31, "&Find Address..."),
    MenuItem(51, "Select &Overlay..."),
    MenuItem(52, "Sa&ve Overlay..."),
    MenuEnd(),
    MenuItem(85, "&Help"),
};

}  // namespace

// Built from the same array that RegisterMainMenu registers, so a caller that searches this
// template for a command sees the entries of the registered menu.
MenuTemplate MainMenuTemplate() {
    return kMainMenu;
}

void RegisterMainMenu() {
    RegisterMenuResource("MAINMENU", kMainMenu);
}

}  // namespace resources

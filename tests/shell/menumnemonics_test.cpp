// The mnemonic letters of MAINMENU: the items the program adds after the table's own items take
// letters that nothing else in their menu uses, so that the table's letters keep working.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "resources/commandids.h"
#include "resources/resources.h"

using namespace platform;

namespace {

// The commands MAINMENU offers beyond the menu table: the print commands, the tool set and
// the overlay commands.
constexpr int kAddedItems[] = {cmd::kPrintMap, cmd::kPrintSetup, cmd::kAlternateTools,
                               cmd::kSelectOverlay, cmd::kSaveOverlay};

// The letter after the single "&" of a text, lower case.
std::optional<char> Mnemonic(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return std::nullopt;
}

struct Item {
    int id;
    std::string text;
};

// The items of each pop-up, by its title.
std::map<std::string, std::vector<Item>> ItemsByMenu(MenuTemplate menu) {
    std::map<std::string, std::vector<Item>> out;
    std::string popup;
    for (const MenuTemplateEntry& e : menu) {
        if (e.kind == MenuEntryKind::Popup)
            popup = e.text;
        else if (e.kind == MenuEntryKind::EndPopup)
            popup.clear();
        else if (e.kind == MenuEntryKind::Item && !popup.empty())
            out[popup].push_back({e.id, std::string(e.text)});
    }
    return out;
}

TEST(MenuMnemonics, EveryAddedItemTakesALetterFreeInItsMenu) {
    int checked = 0;
    for (const auto& [popup, items] : ItemsByMenu(resources::MainMenuTemplate())) {
        for (const Item& added : items) {
            if (std::find(std::begin(kAddedItems), std::end(kAddedItems), added.id) ==
                std::end(kAddedItems))
                continue;
            SCOPED_TRACE(popup + " " + added.text);
            ++checked;
            const std::optional<char> letter = Mnemonic(added.text);
            ASSERT_TRUE(letter.has_value()) << "an added item has a mnemonic";
            for (const Item& other : items) {
                if (other.id != added.id) {
                    EXPECT_NE(Mnemonic(other.text), letter) << "taken by " << other.text;
                }
            }
        }
    }
    EXPECT_EQ(checked, static_cast<int>(std::size(kAddedItems))) << "every added item is in a menu";
}

TEST(MenuMnemonics, TheFileMenusPStillPastes) {
    const auto menus = ItemsByMenu(resources::MainMenuTemplate());
    const auto file = menus.find("&File");
    ASSERT_NE(file, menus.end());
    std::vector<int> on_p;
    for (const Item& item : file->second)
        if (Mnemonic(item.text) == 'p')
            on_p.push_back(item.id);
    EXPECT_EQ(on_p, std::vector<int>{cmd::kPasteToClipboard});
}

}  // namespace

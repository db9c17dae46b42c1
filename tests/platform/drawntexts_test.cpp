// The texts the test hooks note for a surface follow it as a value: into copies and moves,
// and not past its end.
#include "platform/testing/drawntexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dc.h"

namespace platform {
namespace {

std::vector<std::string> Words(const Surface& surface) {
    std::vector<std::string> words;
    for (const testing::DrawnText& text : testing::DrawnTexts(surface))
        words.push_back(text.text);
    return words;
}

void Write(Surface& surface, std::string_view text) {
    DrawingContext dc(surface);
    dc.TextOut({1, 1}, text);
}

using Texts = std::vector<std::string>;

TEST(DrawnTexts, CopiesTakeTheTextsAlongAndGoOnByThemselves) {
    Surface original(20, 10);
    Write(original, "Oak");
    Surface copy = original;
    Write(copy, "Elm");
    EXPECT_EQ(Words(original), (Texts{"Oak"}));
    EXPECT_EQ(Words(copy), (Texts{"Oak", "Elm"}));

    Surface assigned(5, 5);
    Write(assigned, "Ash");
    assigned = original;
    EXPECT_EQ(Words(assigned), (Texts{"Oak"}));
    Surface blank(5, 5);
    assigned = blank;  // a copy of a surface without texts has none
    EXPECT_TRUE(Words(assigned).empty());
}

TEST(DrawnTexts, MovesTakeTheTextsAlongAndLeaveNone) {
    Surface first(20, 10);
    Write(first, "Pine");
    Surface moved = std::move(first);
    EXPECT_EQ(Words(moved), (Texts{"Pine"}));
    EXPECT_TRUE(Words(first).empty());

    Surface target(5, 5);
    Write(target, "Yew");
    target = std::move(moved);
    EXPECT_EQ(Words(target), (Texts{"Pine"}));
    EXPECT_TRUE(Words(moved).empty());
}

// A surface made where an ended one stood starts with no texts.
TEST(DrawnTexts, ASurfaceInThePlaceOfAnEndedOneStartsWithout) {
    std::optional<Surface> place;
    place.emplace(20, 10);
    Write(*place, "Birch");
    const Surface* at = &*place;
    place.reset();
    place.emplace(20, 10);
    ASSERT_EQ(&*place, at);
    EXPECT_TRUE(Words(*place).empty());
    Write(*place, "Fir");
    testing::ClearDrawnTexts(*place);
    EXPECT_TRUE(Words(*place).empty());
}

}  // namespace
}  // namespace platform

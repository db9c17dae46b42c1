// The clipboard takes a copy of a picture as a bitmap.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include "platform/testing/clipboardtesting.h"

namespace pt = platform::testing;
using platform::Rgb;
using platform::Surface;

namespace {

TEST(Clipboard, KeepsItsOwnCopyOfThePicture) {
    pt::ClearClipboard();
    Surface picture(3, 2, Rgb{10, 20, 30});
    // One odd pixel in the last column and row shows that positions survive the copy, which a
    // single colour could not.
    picture.SetPixel(2, 1, platform::PackPixel(Rgb{200, 0, 5}));
    ASSERT_TRUE(platform::SetClipboardBitmap(picture));
    picture.Fill(Rgb{0, 0, 0});  // the program's picture may go or change afterwards
    const auto held = pt::ClipboardBitmap();
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->size(), (platform::Size{3, 2}));
    EXPECT_EQ(held->Color(0, 0), (Rgb{10, 20, 30}));
    EXPECT_EQ(held->Color(2, 1), (Rgb{200, 0, 5}));
}

TEST(Clipboard, AnEmptyPictureIsRefusedAndLeavesTheClipboardAsItWas) {
    pt::ClearClipboard();
    // A picture is put there first, so a refusal that emptied the clipboard on its way would be
    // noticed below.
    ASSERT_TRUE(platform::SetClipboardBitmap(Surface(4, 4, Rgb{1, 2, 3})));
    // No width is enough to make a picture empty, even with a height of 5.
    EXPECT_FALSE(platform::SetClipboardBitmap(Surface(0, 5)));
    const auto held = pt::ClipboardBitmap();
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->Color(3, 3), (Rgb{1, 2, 3}));
    pt::ClearClipboard();
    EXPECT_FALSE(pt::ClipboardBitmap().has_value());
}

}  // namespace

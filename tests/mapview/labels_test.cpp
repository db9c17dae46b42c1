// Click-on labels: the table's limit, the toggle of a click on a labelled point, and how the
// labels are drawn.
#include "mapview/labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapview/view.h"
#include "platform/paint.h"
#include "platform/testing/testing.h"
#include "tests/mapview/roadwindow_fixture.h"

using namespace platform;
using mapview::AddLabel;

namespace {

// Tests of the shared label table and its drawing on the fixture's window map_. AddLabel only
// appends an entry, while DrawLabels decides from its mode whether to toggle labels away or paint
// them.
class LabelsTest : public roadtest::RoadWindowTest {
protected:
    const Surface& Shown() const { return platform::testing::WindowSurface(map_); }

    // The pixels of `color` inside the rectangle of the window's picture.
    int CountIn(Rect r, Rgb color) const {
        // Right and bottom are exclusive, so {104, 42, 200, 53} covers columns 104 to 199 and rows
        // 42 to 52.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x)
                n += Shown().Color(x, y) == color ? 1 : 0;
        }
        return n;
    }

    std::vector<platform::testing::DrawnText> Texts() const {
        return platform::testing::DrawnTexts(map_);
    }
};

TEST_F(LabelsTest, TheTableHoldsAtMost199AndAFullTableReplacesItsLastLabel) {
    // The calls with i from 0 to 198 fill the 199 entries. The six calls from 199 to 204 then each
    // overwrite index 198, so index 197 keeps "Road 197" and the last entry ends with both the
    // name and the point of call 204.
    for (int i = 0; i < 205; ++i)
        AddLabel({static_cast<std::int16_t>(i), 0}, "Road " + std::to_string(i));
    ASSERT_EQ(mapview::Labels().entries.size(), 199u);
    EXPECT_EQ(mapview::Labels().entries[197].name, "Road 197");
    EXPECT_EQ(mapview::Labels().entries[198].name, "Road 204");
    EXPECT_EQ(mapview::Labels().entries[198].at, (mapdata::WorldPoint{204, 0}));
}

TEST_F(LabelsTest, NamesAreCutToNineteenBytesOnACharacterBoundary) {
    // "Boulevard des " takes 14 bytes and the accented capital two more, which leaves three of the
    // 19 for "tud".
    AddLabel({1, 1}, "Boulevard des Études du Nord");
    EXPECT_EQ(mapview::Labels().entries[0].name, "Boulevard des \xC3\x89tud");
    AddLabel({1, 1}, "123456789012345678\xC3\xA9");  // the last character would need byte 20
    EXPECT_EQ(mapview::Labels().entries[1].name, "123456789012345678");
}

TEST_F(LabelsTest, AClickOnALabelledPointRemovesItsLabelsAndRepaintsAroundIt) {
    AddLabel({300, 200}, "Far Road");
    AddLabel({100, 50}, "Main Street");
    mapview::DrawLabels(map_, mapview::kFirstLabelAdded);
    ASSERT_EQ(mapview::Labels().entries.size(), 2u);
    // Pending paints are drained first, so that the update rectangle read further down can come
    // only from the removal.
    platform::testing::PumpUntilIdle();
    ASSERT_TRUE(GetUpdateRect(map_).IsEmpty());

    // Adding the same point again leaves two entries there until DrawLabels runs with
    // kFirstLabelAdded, finds the earlier one and removes both. The rectangle to repaint reaches
    // 10 pixels left of and above the point (100, 50), 150 to its right and 20 below it.
    AddLabel({100, 50}, "Main Street");
    mapview::DrawLabels(map_, mapview::kFirstLabelAdded);
    ASSERT_EQ(mapview::Labels().entries.size(), 1u) << "the old label and the new one both go";
    EXPECT_EQ(mapview::Labels().entries[0].name, "Far Road");
    EXPECT_TRUE(mapview::Labels().removed);
    EXPECT_EQ(GetUpdateRect(map_), (Rect{90, 40, 250, 70}));

    // The second road of the same click goes too.
    AddLabel({100, 50}, "Oak Avenue");
    // No label is left at this point, so a comparison of points alone would keep "Oak Avenue". It
    // goes because the preceding kFirstLabelAdded call left the removed flag set.
    mapview::DrawLabels(map_, mapview::kSecondLabelAdded);
    EXPECT_EQ(mapview::Labels().entries.size(), 1u);
}

TEST_F(LabelsTest, ASecondRoadOfAClickThatRemovedNothingStays) {
    AddLabel({100, 50}, "Main Street");
    mapview::DrawLabels(map_, mapview::kFirstLabelAdded);
    AddLabel({100, 50}, "Oak Avenue");
    mapview::DrawLabels(map_, mapview::kSecondLabelAdded);
    ASSERT_EQ(mapview::Labels().entries.size(), 2u);
    // With the flag clear, kSecondLabelAdded keeps the new label even though it shares its point
    // with "Main Street".
    EXPECT_FALSE(mapview::Labels().removed);
}

TEST_F(LabelsTest, ADotAndTheNameBesideItAndTheNextOnTheSamePixelRaisedInRed) {
    AddLabel({100, 50}, "Main Street");
    AddLabel({100, 50}, "Oak Avenue");
    platform::testing::ClearDrawnTexts(map_);
    mapview::DrawLabels(map_, mapview::kDrawAllLabels);
    // The dot is a square of 3 x 3 pixels centred on the labelled point.
    for (int y = 49; y <= 51; ++y) {
        for (int x = 99; x <= 101; ++x)
            EXPECT_EQ(Shown().Color(x, y), mapview::kLabelColor) << x << "," << y;
    }
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Main Street");
    // A name normally starts 4 pixels right of and 4 below its point. A raised one starts 4 right
    // and 8 above, which puts "Oak Avenue" 12 pixels higher at y 42.
    EXPECT_EQ(texts[0].at, (Point{104, 54}));
    EXPECT_EQ(texts[1].text, "Oak Avenue");
    EXPECT_EQ(texts[1].at, (Point{104, 42}));
    // The raised name is drawn last, over the top of the first, in the second colour.
    EXPECT_GT(CountIn({104, 42, 200, 53}, mapview::kRaisedLabelColor), 20);
    EXPECT_GT(CountIn({104, 56, 200, 70}, mapview::kLabelColor), 20);
}

TEST_F(LabelsTest, AFirstLabelOnPixelZeroIsDrawnRaised) {
    AddLabel({0, 0}, "Corner");
    platform::testing::ClearDrawnTexts(map_);
    mapview::DrawLabels(map_, mapview::kDrawAllLabels);
    ASSERT_EQ(Texts().size(), 1u);
    // The offset (4, -8) is the raised position, although no other label comes before this one.
    EXPECT_EQ(Texts()[0].at, (Point{4, -8}));
}

TEST_F(LabelsTest, TwoPointsOnOnePixelAtAHigherZoomStackAndStandApartAtZoomOne) {
    AddLabel({100, 50}, "West");
    AddLabel({101, 51}, "East");
    platform::testing::ClearDrawnTexts(map_);
    mapview::DrawLabels(map_, mapview::kDrawAllLabels);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1].at, (Point{105, 55}));

    // Zoom divides and the scroll offset is then subtracted: 100 / 2 - 10 and 101 / 2 - 10 both
    // give x 40, and 50 / 2 and 51 / 2 both give y 25. The names therefore start at (44, 29) and,
    // raised, at (44, 17).
    mapview::View().zoom = 2;
    mapview::View().scroll_x = 10;
    platform::testing::ClearDrawnTexts(map_);
    mapview::DrawLabels(map_, mapview::kDrawAllLabels);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0].at, (Point{44, 29}));
    EXPECT_EQ(Texts()[1].at, (Point{44, 17}));
}

}  // namespace

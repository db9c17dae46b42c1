// The selection drawn from real record files: names come from the records the entries point
// into, each record read once for its run of entries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mapdata/draw.h"
#include "mapdata/recordops.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/surface.h"
#include "platform/testing/drawntexts.h"
#include "tests/mapdata/draw_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using namespace mapdata;

constexpr int kStreets = 4;  // multi-point
constexpr int kShops = 5;    // single-point
constexpr platform::Rgb kStreetColor{0, 90, 0};
constexpr platform::Rgb kShopColor{0, 0, 160};

class DrawSelectionFilesTest : public drawtest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        mapdata::Session().code = "tst";
        mapdata::Session().databases[kStreets] =
            mapdata::DatabaseInfo{"Streets", 1, 1, kStreetColor};
        mapdata::Session().databases[kShops] = mapdata::DatabaseInfo{"Shops", 0, 1, kShopColor};
        platform::EnsureApplication();
    }

    // Appends a record of `points` to the file of `database`; its offset.
    static std::uint32_t Write(int database, const std::string& name,
                               std::vector<mapdata::WorldPoint> points) {
        mapdata::RecordBuffer record;
        record.name = name;
        for (std::size_t i = 0; i < points.size(); ++i)
            record.points[i] = points[i];
        return mapdata::WriteRecord(database, 0, kAppendRecord, static_cast<int>(points.size()),
                                    record);
    }

    // The selection entries of a whole record, as a query makes them.
    static void SelectRecord(int database, std::uint32_t offset,
                             std::vector<mapdata::WorldPoint> points) {
        mapdata::Selection().exists = true;
        for (std::size_t i = 0; i < points.size(); ++i) {
            mapdata::Selection().entries.push_back(mapdata::SelectionEntry{
                points[i], offset, static_cast<std::int16_t>(database), i == 0 ? 'M' : 'L'});
        }
    }

    // Draws the selection with the names shown, the records read by `options`.
    static platform::Surface DrawNamed(SelectionOptions options) {
        options.show_names = true;
        platform::Surface surface(120, 100);
        platform::DrawingContext dc(surface, platform::Rect{0, 0, 120, 100});
        DrawSelection(dc, DrawingView::Screen(1, 0, 0), mapdata::Selection(), mapdata::Session(),
                      options);
        return surface;
    }

    TempDir dir_;
    ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(DrawSelectionFilesTest, NamesFromTheRecordsOneReadPerRecord) {
    const std::vector<mapdata::WorldPoint> main_street{{10, 10}, {60, 10}, {60, 50}};
    const std::vector<mapdata::WorldPoint> shop{{30, 70}};
    Write(kStreets, "Other Street", {{1, 1}, {2, 2}});
    const std::uint32_t street = Write(kStreets, "Main Street", main_street);
    const std::uint32_t shop_offset = Write(kShops, "Corner Shop", shop);
    ASSERT_TRUE(reporter_.fatals.empty());
    ASSERT_NE(street, 0u);

    SelectRecord(kStreets, street, main_street);
    SelectRecord(kShops, shop_offset, shop);
    // The drawing reads the session's record files itself.
    const platform::Surface surface = DrawNamed({});
    EXPECT_TRUE(reporter_.fatals.empty());
    // Counted through a reader of the same files: one read for each record.
    int reads = 0;
    SelectionOptions counting;
    counting.read_record = [&reads](int database, std::uint32_t offset,
                                    mapdata::RecordBuffer& out) {
        ++reads;
        return mapdata::ReadRecord(database, offset, out);
    };
    const platform::Surface counted = DrawNamed(counting);
    EXPECT_EQ(reads, 2);
    const auto texts = platform::testing::DrawnTexts(surface);
    EXPECT_EQ(platform::testing::DrawnTexts(counted).size(), texts.size());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Main Street");
    EXPECT_EQ(texts[0].at, (platform::Point{15, 15}));
    EXPECT_EQ(texts[1].text, "Corner Shop");
    EXPECT_EQ(texts[1].at, (platform::Point{35, 75}));
    // The street's two legs in its colour: (10, 10) to (60, 10), then down to (60, 50).
    EXPECT_EQ(surface.Color(10, 10), kStreetColor);
    EXPECT_EQ(surface.Color(59, 10), kStreetColor);
    EXPECT_EQ(surface.Color(60, 40), kStreetColor);
    EXPECT_EQ(surface.Color(30, 70), kShopColor);
}

}  // namespace

#include "toolwindows/ribbonpictures.h"

#include "resources/pictures.h"
#include "toolwindows/ribbon.h"
#include "toolwindows/ribbonlayout.h"

using namespace platform;

namespace toolwindows::ribbon {

namespace {

constexpr int kPixelHeight = 8;

}  // namespace

void LoadRibbonResources(bool alternate) {
    ReleaseRibbonResources();
    RibbonState& r = Ribbon();
    r.font = RibbonFont();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        r.slots[std::size_t(slot - 1)] = resources::LoadPicture(PictureName(slot, alternate));
    }
}

void ReleaseRibbonResources() {
    RibbonState& r = Ribbon();
    for (auto& slot : r.slots)
        slot.reset();
    r.font.reset();
}

void DrawSlot(DrawingContext& dc, int slot, Point at) {
    if (slot < 1 || slot > kSlotCount)
        return;
    const auto& picture = Ribbon().slots[std::size_t(slot - 1)];
    if (!picture)
        return;
    dc.BitBlt(at.x, at.y, kButtonWidth, kButtonHeight, *picture, 0, 0, RasterOp::SrcCopy);
}

Font RibbonFont() {
    // The ribbon's texts are the 6 x 4 "Helv" of the classic mapper: a face 4 pixels a
    // character, so that "Coords (31743,31743)" and 19 wide letters fit the first column's
    // 101-pixel boxes. Scaled outlines are unreadable at that size; the pixel face "Small
    // Fonts" (8 pixels high) is drawn whole and sharp.
    Font font;
    font.face = "Small Fonts";
    font.height = -kPixelHeight;
    return font;
}

}  // namespace toolwindows::ribbon

#include "toolwindows/ribbonpictures.h"

#include "resources/pictures.h"
#include "shell/state.h"
#include "toolwindows/ribbonlayout.h"

using namespace platform;

namespace ribbon {

namespace {

constexpr int kMappedHeight = 13;

}  // namespace

void LoadRibbonResources(bool alternate) {
    ReleaseRibbonResources();
    RibbonState& r = Ribbon();
    r.font = RibbonFont();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        r.slots[std::size_t(slot - 1)] = LoadPicture(PictureName(slot, alternate));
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
    // The ribbon's font is the 6 x 4 "Helv", which the classic font mapper could only give as
    // its smallest Helv, 13 pixels high: the boxes are 15 pixels high for exactly that (text 1
    // pixel below the box's top, 13 rows, the outline). A face scaled to 6 pixels cannot be
    // read, so the ribbon asks for what the mapper gave.
    Font font;
    font.face = "Helv";
    font.height = kMappedHeight;
    return font;
}

}  // namespace ribbon

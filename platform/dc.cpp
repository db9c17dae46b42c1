// The drawing context's state: its surface and clip, the objects and modes selected, single
// pixels. Lines, figures, blocks and text are drawn by dclines.cpp, dcfigures.cpp, dcblit.cpp
// and dctext.cpp.
#include "platform/dc.h"

#include <optional>
#include <utility>

#include "platform/dcinternal.h"

namespace platform {

using detail::Intersect;
using detail::Normalised;

DrawingContext::DrawingContext(Surface& surface, Rect clip)
    : surface_(&surface), clip_(Intersect(clip, Rect{0, 0, surface.width(), surface.height()})) {}

DrawingContext::DrawingContext(Surface& surface)
    : DrawingContext(surface, Rect{0, 0, surface.width(), surface.height()}) {}

Pen DrawingContext::SelectPen(const Pen& pen) {
    return std::exchange(pen_, pen);
}
Brush DrawingContext::SelectBrush(const Brush& brush) {
    return std::exchange(brush_, brush);
}
Font DrawingContext::SelectFont(const Font& font) {
    return std::exchange(font_, font);
}
DrawMode DrawingContext::SetDrawMode(DrawMode mode) {
    return std::exchange(mode_, mode);
}
Rgb DrawingContext::SetTextColor(Rgb color) {
    return std::exchange(text_color_, color);
}
Rgb DrawingContext::SetBkColor(Rgb color) {
    return std::exchange(bk_color_, color);
}
BkMode DrawingContext::SetBkMode(BkMode mode) {
    return std::exchange(bk_mode_, mode);
}

void DrawingContext::IntersectClipRect(Rect r) {
    clip_ = Intersect(clip_, Normalised(r));
    ++clip_changes_;
}

void DrawingContext::SelectClipRegion(std::optional<Region> region) {
    region_ = std::move(region);
    ++clip_changes_;
}

void DrawingContext::SetPixel(int x, int y, Rgb color) {
    if (Visible(x, y))
        surface_->SetPixel(x, y, PackPixel(color));
}

Rgb DrawingContext::GetPixel(int x, int y) const {
    return surface_->Color(x, y);
}

}  // namespace platform

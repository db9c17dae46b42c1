#include "mapview/labels.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "mapdata/text.h"
#include "mapview/view.h"
#include "platform/font.h"
#include "platform/paint.h"
#include "platform/window.h"

using namespace platform;

namespace mapview {

namespace {

constexpr int kNameOffset = 4;      // the name starts this far right of and below the dot
constexpr int kRaisedNameTop = -8;  // a name on the pixel of the label before stands higher

Font NameFont() {
    return CreateFont("Helv", 14, 700);
}

// A label's pixel on the main window: the world point at the zoom factor and scroll offsets.
Point LabelPixel(mapdata::WorldPoint at) {
    const int z = View().zoom > 0 ? View().zoom : 1;
    return {at.x / z - View().scroll_x, at.y / z - View().scroll_y};
}

// The area a removed label covered, repainted so that the remaining labels show again.
void RepaintAround(HWND map_window, mapdata::WorldPoint at) {
    const Point p = LabelPixel(at);
    InvalidateRect(map_window, Rect{p.x - 10, p.y - 10, p.x + 150, p.y + 20}, true);
}

void ToggleAtNewLabel(HWND map_window) {
    LabelTable& table = Labels();
    table.removed = false;
    if (table.entries.empty())
        return;
    const Label added = table.entries.back();
    table.entries.pop_back();
    const auto before = table.entries.size();
    std::erase_if(table.entries, [&](const Label& l) { return l.at == added.at; });
    table.removed = table.entries.size() != before;
    if (table.removed) {
        RepaintAround(map_window, added.at);
        return;
    }
    table.entries.push_back(added);
    DrawLabels(map_window, kDrawAllLabels);
}

void DropSecondLabel(HWND map_window) {
    LabelTable& table = Labels();
    if (!table.removed) {
        DrawLabels(map_window, kDrawAllLabels);
        return;
    }
    if (table.entries.empty())
        return;
    const mapdata::WorldPoint at = table.entries.back().at;
    table.entries.pop_back();
    RepaintAround(map_window, at);
}

}  // namespace

LabelTable& Labels() {
    static LabelTable table;
    return table;
}

void AddLabel(mapdata::WorldPoint at, std::string_view name) {
    std::vector<Label>& entries = Labels().entries;
    Label label{at, std::string(mapdata::CutUtf8(name, mapdata::kNameCapacity))};
    if (entries.size() < std::size_t{kMaxLabels}) {
        entries.push_back(std::move(label));
    } else {
        entries.resize(kMaxLabels);
        entries.back() = std::move(label);
    }
}

void DrawAllLabels(DrawingContext& dc) {
    const Font previous_font = dc.SelectFont(NameFont());
    const BkMode previous_mode = dc.SetBkMode(BkMode::Transparent);
    const Rgb previous_color = dc.SetTextColor(kLabelColor);
    Point previous{0, 0};
    for (const Label& label : Labels().entries) {
        const Point p = LabelPixel(label.at);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                dc.SetPixel(p.x + dx, p.y + dy, kLabelColor);
        }
        // Only the label just before is compared, so a third on the same pixel stands where
        // the second does.
        const bool raised = p == previous;
        dc.SetTextColor(raised ? kRaisedLabelColor : kLabelColor);
        dc.TextOut({p.x + kNameOffset, p.y + (raised ? kRaisedNameTop : kNameOffset)}, label.name);
        previous = p;
    }
    dc.SetTextColor(previous_color);
    dc.SetBkMode(previous_mode);
    dc.SelectFont(previous_font);
}

void DrawLabels(HWND map_window, int mode) {
    switch (mode) {
        case kFirstLabelAdded:
            ToggleAtNewLabel(map_window);
            break;
        case kSecondLabelAdded:
            DropSecondLabel(map_window);
            break;
        default: {
            if (!IsWindow(map_window))
                return;
            WindowContext context = GetDC(map_window);
            DrawAllLabels(context.dc());
            ReleaseDC(context);
            break;
        }
    }
}

}  // namespace mapview

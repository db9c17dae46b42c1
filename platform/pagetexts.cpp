/*
 * Merges repeated texts of a page: a map finds an equal earlier text by place, wording, font and
 * colour, and the vector keeps first-drawn order.
 */
#include "platform/pagetexts.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

Rect Union(Rect a, Rect b) {
    // Taken as corners, an empty {0, 0, 0, 0} would drag the result to the origin.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

PageTexts::Key PageTexts::KeyOf(const PageText& t) {
    const int color = (t.color.r << 16) | (t.color.g << 8) | t.color.b;
    return {t.baseline.x, t.baseline.y,  t.text,        t.font.face, t.font.height,
            t.font.width, t.font.weight, t.font.italic, color};
}

void PageTexts::Keep(PageText text) {
    const Key key = KeyOf(text);
    if (const auto it = index_.find(key); it != index_.end()) {
        PageText& kept = texts_[it->second];
        kept.clip = Union(kept.clip, text.clip);
        return;
    }
    // The size before push_back is the new text's index.
    index_.emplace(key, texts_.size());
    texts_.push_back(std::move(text));
}

}  // namespace platform

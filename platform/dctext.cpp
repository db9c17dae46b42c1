// Text: drawn by Qt's painter straight into the surface's pixels, one painter kept from text
// to text while the surface, clip and font stay; on a dense screen each text is also kept to be
// drawn again sharp.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/testhooks.h"
#include "platform/dc.h"
#include "platform/dcinternal.h"
#include "platform/font_qt.h"

namespace platform {

using detail::Intersect;

Size DrawingContext::GetTextExtent(std::string_view text) const {
    return TextExtent(font_, text);
}

TextMetrics DrawingContext::GetTextMetrics() const {
    return GetFontMetrics(font_);
}

namespace {

std::vector<std::uint32_t> BoxPixels(const Surface& surface, Rect box) {
    std::vector<std::uint32_t> out;
    out.reserve(std::size_t(std::max(0, box.Width())) * std::size_t(std::max(0, box.Height())));
    for (int y = box.top; y < box.bottom; ++y) {
        const auto row = surface.Row(y).subspan(std::size_t(box.left), std::size_t(box.Width()));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool Contains(Rect outer, Rect inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A text cannot reach the clip box when it starts too far right of or below it, or ends too
// far left of or above it: no glyph is wider than the widest one, nor overhangs its
// neighbours by more than that, and a text has no more characters than bytes.
bool OutOfReach(Rect clip, Point at, std::size_t bytes, int widest_glyph, int height) {
    const std::int64_t widest = widest_glyph;
    const std::int64_t reach = widest * (std::int64_t(bytes) + 2);
    const std::int64_t tall = std::int64_t{height} + 2 * widest;
    return at.x - widest >= clip.right || at.x + reach <= clip.left ||
           at.y - widest >= clip.bottom || at.y + tall <= clip.top;
}

// A new text hides the older ones inside its box; the oldest go when too many are kept.
void KeepSharpText(Surface& surface, SharpText text) {
    constexpr std::size_t kMostKept = 2048;
    std::vector<SharpText>& kept = surface.SharpTexts();
    std::erase_if(kept, [&text](const SharpText& old) { return Contains(text.box, old.box); });
    if (kept.size() >= kMostKept)
        kept.erase(kept.begin(), kept.begin() + std::ptrdiff_t(kept.size() / 2));
    kept.push_back(std::move(text));
}

}  // namespace

struct DrawingContext::TextCache::Painter {
    QImage image;
    QPainter painter;
    int clip_changes = -1;
    std::optional<Font> font;
    QFont qfont;
    std::optional<QFontMetrics> metrics;
    int widest = 0;      // the font's widest glyph
    int height = 0;      // and its cell height
    bool sharp = false;  // the screen has more device pixels than the program has pixels
    std::optional<Rgb> color;
};

DrawingContext::TextCache::TextCache() = default;
DrawingContext::TextCache::~TextCache() = default;
DrawingContext::TextCache::TextCache(const TextCache& other) : reach(other.reach) {}
DrawingContext::TextCache& DrawingContext::TextCache::operator=(const TextCache& other) {
    if (this != &other) {
        painter.reset();
        reach = other.reach;
    }
    return *this;
}
DrawingContext::TextCache::TextCache(TextCache&&) noexcept = default;
DrawingContext::TextCache& DrawingContext::TextCache::operator=(TextCache&&) noexcept = default;

bool DrawingContext::TextCanReachClip(Point at, std::size_t bytes) const {
    if (!TextEngineReady() || clip_.IsEmpty())
        return false;
    auto& reach = text_cache_.reach;
    if (!reach || !(reach->font == font_)) {
        const QFontMetrics fm(ToQFont(font_));
        reach = TextCache::Reach{font_, fm.maxWidth(), fm.height()};
    }
    return !OutOfReach(clip_, at, bytes, reach->widest, reach->height);
}

void DrawingContext::TextOut(Point at, std::string_view text) {
    if (detail::TestHooks* hooks = detail::Hooks())
        hooks->TextDrawn(*surface_, text, at);
    if (!TextEngineReady() || surface_->width() == 0 || surface_->height() == 0 || clip_.IsEmpty())
        return;
    auto& cached = text_cache_.painter;
    // The painter draws straight into the surface's pixels; a resized surface has new ones.
    if (!cached ||
        cached->image.constBits() != reinterpret_cast<const uchar*>(surface_->Pixels().data()) ||
        cached->image.width() != surface_->width() ||
        cached->image.height() != surface_->height()) {
        cached.reset();
        cached = std::make_unique<TextCache::Painter>();
        cached->image =
            QImage(reinterpret_cast<uchar*>(surface_->Pixels().data()), surface_->width(),
                   surface_->height(), qsizetype(surface_->width()) * 4, QImage::Format_RGB32);
        cached->painter.begin(&cached->image);
        cached->sharp = ScreenPixelRatio() > 1.0;
    }
    TextCache::Painter& p = *cached;
    if (p.clip_changes != clip_changes_) {
        QRegion clip(QRect(clip_.left, clip_.top, clip_.Width(), clip_.Height()));
        if (region_) {
            QRegion shape;
            for (const RegionPart& part : region_->parts()) {
                const QRect box(part.box.left, part.box.top, part.box.Width(), part.box.Height());
                shape = shape.united(part.elliptic ? QRegion(box, QRegion::Ellipse) : QRegion(box));
            }
            clip = clip.intersected(shape);
        }
        p.painter.setClipRegion(clip);
        p.clip_changes = clip_changes_;
    }
    if (!p.font || !(*p.font == font_)) {
        p.qfont = ToQFont(font_);
        p.metrics.emplace(p.qfont);
        p.widest = p.metrics->maxWidth();
        p.height = p.metrics->height();
        p.painter.setFont(p.qfont);
        p.font = font_;
    }
    const QFontMetrics& fm = *p.metrics;
    // A text that cannot reach the clip box draws nothing: its shaping is saved.
    if (OutOfReach(clip_, at, text.size(), p.widest, p.height))
        return;
    const QString qtext = ToQString(text);
    Rect fill;
    if (bk_mode_ == BkMode::Opaque) {
        fill =
            Rect{at.x, at.y, at.x + fm.horizontalAdvance(qtext), at.y + fm.ascent() + fm.descent()};
        FillRect(fill, SolidBrush(bk_color_));
    }
    if (!p.color || !(*p.color == text_color_)) {
        p.painter.setPen(QColor(text_color_.r, text_color_.g, text_color_.b));
        p.color = text_color_;
    }
    const QPoint baseline(at.x, at.y + fm.ascent());
    if (PageTexts* kept = surface_->KeptTexts()) {
        const Rect page_clip = region_ ? Intersect(clip_, region_->Bounds()) : clip_;
        kept->Keep(
            {std::string(text), font_, text_color_, {baseline.x(), baseline.y()}, page_clip});
        return;
    }
    // A clip region of one rectangle clips as the clip box does (the ribbon's boxes): such a
    // text is drawn sharp too.
    Rect clip = clip_;
    const bool one_rectangle =
        !region_ || (region_->parts().size() == 1 && !region_->parts()[0].elliptic);
    if (region_ && one_rectangle)
        clip = Intersect(clip, region_->parts()[0].box);
    if (!p.sharp || !one_rectangle) {
        p.painter.drawText(baseline, qtext);
        return;
    }
    const QRect ink = fm.boundingRect(qtext)
                          .translated(baseline)
                          .adjusted(-1, -1, 1, 1)
                          .united(QRect(at.x, at.y, fm.horizontalAdvance(qtext), fm.height()));
    const Rect box =
        Intersect(Intersect(Rect{ink.left(), ink.top(), ink.right() + 1, ink.bottom() + 1}, clip),
                  Rect{0, 0, surface_->width(), surface_->height()});
    SharpText sharp{
        std::string(text),    font_, text_color_, {baseline.x(), baseline.y()}, clip, box,
        Intersect(fill, box), {},    {}};
    sharp.under = BoxPixels(*surface_, box);
    p.painter.drawText(baseline, qtext);
    if (box.IsEmpty())
        return;
    sharp.shown = BoxPixels(*surface_, box);
    KeepSharpText(*surface_, std::move(sharp));
}

}  // namespace platform

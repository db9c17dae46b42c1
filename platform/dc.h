#pragma once
// A drawing context: draws into a surface with pixel-exact rules, clipped to a rectangle and
// optionally to a region. Lines end one pixel before their end point; rectangles exclude their
// right and bottom edges; ellipses are outlined inside their box. Text is drawn by the
// layer's text engine into the same pixels.
//
// A memory context is simply a drawing context over a surface that belongs to no window.

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/drawobjects.h"
#include "platform/font.h"
#include "platform/pixelsource.h"
#include "platform/region.h"
#include "platform/surface.h"
#include "platform/types.h"

namespace platform {

class DrawingContext {
public:
    // Draws into `surface`, clipped to `clip` (and to the surface).
    DrawingContext(Surface& surface, Rect clip);
    // Draws anywhere in `surface`.
    explicit DrawingContext(Surface& surface);

    Surface& surface() { return *surface_; }
    const Surface& surface() const { return *surface_; }

    // Drawing objects and modes; each Select returns the object it replaces.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const Font& font() const { return font_; }
    DrawMode SetDrawMode(DrawMode mode);
    Rgb SetTextColor(Rgb color);
    Rgb SetBkColor(Rgb color);
    BkMode SetBkMode(BkMode mode);

    // Clipping. The clip rectangle always lies inside the surface.
    Rect ClipBox() const { return clip_; }
    void IntersectClipRect(Rect r);
    // Clips further to the region (in surface pixels); nullopt removes the region.
    void SelectClipRegion(std::optional<Region> region);
    // True when drawing at the pixel would change the surface.
    bool Visible(int x, int y) const {
        return clip_.Contains(Point{x, y}) && (!region_ || region_->Contains(Point{x, y}));
    }

    // Lines: the current position moves to the end point; the end pixel itself is not drawn.
    Point MoveTo(Point p);  // returns the previous position
    void LineTo(Point p);
    Point CurrentPosition() const { return position_; }
    // Lines from point to point, the last point excluded; the current position is not used.
    void Polyline(std::span<const Point> points);

    void SetPixel(int x, int y, Rgb color);
    // The pixel's colour; black outside the surface.
    Rgb GetPixel(int x, int y) const;

    // Fills with the brush (right and bottom edges excluded); ignores the draw mode.
    void FillRect(Rect r, const Brush& brush);
    // Inverts every pixel of the rectangle.
    void InvertRect(Rect r);
    // Outlines with the pen and fills the inside with the brush, in the draw mode.
    void Rectangle(Rect r);
    // The ellipse inscribed in the box: outline with the pen, inside with the brush.
    void Ellipse(Rect box);

    // Block operations. PatBlt combines the selected brush with the destination; BitBlt copies
    // from another surface (which may be this one; overlapping copies work), StretchBlt copies
    // stretching or shrinking by the nearest pixel. Source pixels outside the source surface
    // leave the destination as it is.
    void PatBlt(Rect r, RasterOp op);
    void BitBlt(int x, int y, int width, int height, const Surface& source, int sx, int sy,
                RasterOp op);
    void BitBlt(int x, int y, int width, int height, const DrawingContext& source, int sx, int sy,
                RasterOp op);
    void StretchBlt(int x, int y, int width, int height, const Surface& source, int sx, int sy,
                    int swidth, int sheight, RasterOp op);
    void StretchBlt(int x, int y, int width, int height, const DrawingContext& source, int sx,
                    int sy, int swidth, int sheight, RasterOp op);
    // The same from a picture that hands out its rows.
    void BitBlt(int x, int y, int width, int height, const PixelSource& source, int sx, int sy,
                RasterOp op);
    void StretchBlt(int x, int y, int width, int height, const PixelSource& source, int sx, int sy,
                    int swidth, int sheight, RasterOp op);

    // Text (UTF-8) with its top-left at `at`, in the selected font and text colour; in opaque
    // mode its extent is first filled with the background colour.
    void TextOut(Point at, std::string_view text);
    // Whether a text of at most `bytes` bytes drawn at `at` in the selected font could change
    // a pixel of the clip box: TextOut draws nothing of one that cannot, so a caller may leave
    // out finding its words.
    bool TextCanReachClip(Point at, std::size_t bytes) const;
    Size GetTextExtent(std::string_view text) const;
    TextMetrics GetTextMetrics() const;

    // A painter for text kept from one TextOut to the next while the surface, clip and font
    // stay the same, so that many labels cost their glyphs only. A copied context starts
    // without one.
    class TextCache {
    public:
        TextCache();
        ~TextCache();
        TextCache(const TextCache&);
        TextCache& operator=(const TextCache&);
        TextCache(TextCache&&) noexcept;
        TextCache& operator=(TextCache&&) noexcept;
        struct Painter;
        std::unique_ptr<Painter> painter;
        // The widest glyph and the cell height of the last font asked about.
        struct Reach {
            Font font;
            int widest = 0;
            int height = 0;
        };
        std::optional<Reach> reach;
    };

private:
    void Plot(int x, int y, std::uint32_t pen_pixel);
    void PlotFigure(std::span<const Point> pixels, bool styled, std::int64_t first_step);
    std::int64_t LinePixels(Point from, Point to, std::vector<Point>& out) const;
    void DrawLine(Point from, Point to);
    std::uint32_t PatternPixel(int x, int y, bool& present) const;

    Surface* surface_;
    Rect clip_;
    std::optional<Region> region_;
    Pen pen_;
    Brush brush_;
    Font font_;
    DrawMode mode_ = DrawMode::CopyPen;
    Rgb text_color_{0, 0, 0};
    Rgb bk_color_{255, 255, 255};
    BkMode bk_mode_ = BkMode::Opaque;
    Point position_{};
    int style_step_ = 0;    // where the pen's dash pattern stands along the current path
    int clip_changes_ = 0;  // counts the changes of clip rectangle and region
    mutable TextCache text_cache_;
};

}  // namespace platform

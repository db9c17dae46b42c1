#pragma once
// The texts of a printer page kept as text. A page is drawn once for each of its bands, each
// time clipped to the band's rows; its texts are kept here instead of being drawn into its
// pixels, each once, and the printer draws them over the pixels at its own resolution, so
// that they stay sharp at any zoom and can be searched.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/font.h"
#include "platform/types.h"

namespace platform {

struct PageText {
    std::string text;  // UTF-8, or Latin-1 when the bytes are not UTF-8
    Font font;
    Rgb color;
    Point baseline;  // where its baseline starts, in page pixels
    Rect clip;       // what it may cover: the clip boxes it was drawn with, together
};

class PageTexts {
public:
    // A text drawn at the place, in the font and colour, of one kept before (by an earlier
    // band) widens that one's clip; any other is kept after the others.
    void Keep(PageText text);
    const std::vector<PageText>& texts() const { return texts_; }

private:
    using Key = std::tuple<int, int, std::string, std::string, int, int, int, bool, int>;
    static Key KeyOf(const PageText& text);

    std::vector<PageText> texts_;
    std::map<Key, std::size_t> index_;
};

}  // namespace platform

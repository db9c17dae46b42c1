/*
 * Turns logical fonts into Qt fonts and measures text with them. BaseFont settles family, weight
 * and slant, Realise works out the pixel size and stretch and caches them, and ToQFont joins the
 * two. The metric functions all go through ToQFont, so measured sizes agree with the font that is
 * drawn. They return zeros or an empty string while there is no Qt GUI application; ToQFont makes
 * no such check itself.
 */
#include "platform/font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/font_qt.h"

namespace platform {
namespace {

constexpr int kDefaultHeight = 16;

// Checks the form of the sequences only: a lead byte and the right number of continuation bytes. A
// lone Latin-1 0xE9 looks like the lead of three bytes, runs past the end and gives false.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

bool SameFace(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "Courier" does not match "Courier New".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

QFont BaseFont(const Font& font) {
    QFont q(QString::fromStdString(MappedFamily(font.face)));
    q.setStyleStrategy(QFont::PreferMatch);
    // Weight 0 stands for normal and becomes 400; other values are held within 100 to 900.
    q.setWeight(
        static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 100, 900)));
    q.setItalic(font.italic);
    return q;
}

int CellHeight(const QFont& q) {
    const QFontMetrics fm(q);
    return fm.ascent() + fm.descent();
}

// The largest pixel size whose cell is no taller than the asked height.
int PixelSizeForCell(QFont q, int cell) {
    // Only a starting guess, which the loops below correct by measuring: a cell of 16 starts at 14
    // pixels. Size 1 is the floor, even if its cell is still too tall.
    int size = std::max(1, static_cast<int>(std::lround(cell / 1.17)));
    q.setPixelSize(size);
    while (size > 1 && CellHeight(q) > cell) {
        q.setPixelSize(--size);
    }
    // Grows while the next size still fits, in case the guess was too small.
    while (true) {
        q.setPixelSize(size + 1);
        if (CellHeight(q) > cell)
            break;
        ++size;
    }
    return size;
}

struct Realised {
    int pixel_size = 1;
    int stretch = 0;  // 0: natural width
};

Realised Realise(const Font& font) {
    using Key = std::tuple<std::string, int, int, int, bool>;
    static std::map<Key, Realised> cache;
    // Keyed by the mapped family, so face names that map to the same family share one entry.
    const Key key{MappedFamily(font.face), font.height, font.width, font.weight, font.italic};
    if (auto it = cache.find(key); it != cache.end())
        return it->second;

    QFont q = BaseFont(font);
    Realised r;
    if (font.height < 0) {
        // A negative height is already a character height and needs no search: -12 gives 12
        // pixels.
        r.pixel_size = std::min(-font.height, 2000);
    } else {
        r.pixel_size =
            PixelSizeForCell(q, std::min(font.height == 0 ? kDefaultHeight : font.height, 2000));
    }
    if (font.width > 0) {
        q.setPixelSize(r.pixel_size);
        const int natural = QFontMetrics(q).averageCharWidth();
        // Stretch is a percentage of the natural width, rounded to nearest: width 8 over a natural
        // 7 gives (800 + 3) / 7 = 114. A natural width of 0 leaves the stretch unset, which also
        // avoids dividing by zero.
        if (natural > 0)
            r.stretch = std::clamp((font.width * 100 + natural / 2) / natural, 1, 4000);
    }
    cache.emplace(key, r);
    return r;
}

}  // namespace

bool TextEngineReady() {
    // The cast also fails for a plain QCoreApplication, which has no font support.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

double ScreenPixelRatio() {
    if (!TextEngineReady())
        return 1.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

Font CreateFont(std::string_view face, int height, int weight, bool italic, int width) {
    return Font{std::string(face), height, width, weight, italic};
}

Font SystemFont() {
    return Font{};
}

std::string MappedFamily(std::string_view face) {
    static const std::string_view kFixed[] = {"Courier", "Courier New", "Fixedsys", "Terminal",
                                              "Modern"};
    for (std::string_view fixed : kFixed) {
        if (SameFace(face, fixed))
            return "DejaVu Sans Mono";
    }
    // A pixel face drawn 4 pixels a character and 8 high, for texts in very small boxes.
    if (SameFace(face, "Small Fonts"))
        return "Atari";
    return "DejaVu Sans";
}

QFont ToQFont(const Font& font) {
    QFont q = BaseFont(font);
    const Realised r = Realise(font);
    q.setPixelSize(r.pixel_size);
    if (r.stretch > 0)
        q.setStretch(r.stretch);
    return q;
}

QString ToQString(std::string_view text) {
    const auto size = static_cast<qsizetype>(text.size());
    // The choice is made for the whole text: one malformed sequence makes every byte read as
    // Latin-1.
    return IsUtf8(text) ? QString::fromUtf8(text.data(), size)
                        : QString::fromLatin1(text.data(), size);
}

std::string ResolvedFamily(const Font& font) {
    if (!TextEngineReady())
        return {};
    // QFontInfo reports the font that was matched, which may differ from the family asked for when
    // that is not installed.
    return QFontInfo(ToQFont(font)).family().toStdString();
}

TextMetrics GetFontMetrics(const Font& font) {
    TextMetrics m;
    if (!TextEngineReady())
        return m;
    const QFont q = ToQFont(font);
    const QFontMetrics fm(q);
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.height = m.ascent + m.descent;
    // pixelSize is usable here because ToQFont always sets the size in pixels; a cell smaller than
    // that size counts as no leading.
    m.internal_leading = std::max(0, m.height - q.pixelSize());
    m.external_leading = std::max(0, fm.leading());
    m.ave_char_width = fm.averageCharWidth();
    m.max_char_width = fm.maxWidth();
    m.weight = q.weight();
    return m;
}

Size TextExtent(const Font& font, std::string_view text) {
    if (!TextEngineReady())
        return {};
    const QFontMetrics fm(ToQFont(font));
    // Empty text has width 0 but still the full font height.
    return {fm.horizontalAdvance(ToQString(text)), fm.ascent() + fm.descent()};
}

}  // namespace platform

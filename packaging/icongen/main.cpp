// Draws Terravex's application icon: a folded map sheet with a river, two roads and a red
// place marker. One list of shapes on a 64-unit canvas gives both the scalable SVG and the
// PNG pictures of each size (anti-aliased by 8 x 8 samples a pixel, with transparent corners).
//   icongen <folder>   writes <folder>/terravex.svg and <folder>/terravex-<N>.png
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace {

// Channel values from 0 to 255, not premultiplied; the alpha of a pixel is worked out in Paint
// from coverage alone.
struct Colour {
    std::uint8_t r, g, b;
};
struct Point {
    double x, y;
};

// A rectangle with rounded corners.
struct RoundedBox {
    Point min, max;
    double radius;
    Colour colour;
};
// A line of the given width with round ends and joins.
struct Stroke {
    std::vector<Point> points;
    double width;
    Colour colour;
};
struct Disc {
    Point centre;
    double radius;
    Colour colour;
};
struct Triangle {
    Point a, b, c;
    Colour colour;
};
using Shape = std::variant<RoundedBox, Stroke, Disc, Triangle>;

constexpr double kCanvas = 64.0;
// Samples along one side of a pixel, so a pixel has 8 x 8 = 64 of them and its alpha moves in
// steps of about 4.
constexpr int kSamples = 8;
constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256};

constexpr Colour kInk{70, 50, 30};
constexpr Colour kPaper{246, 240, 220};
constexpr Colour kPark{206, 226, 182};
constexpr Colour kWater{104, 160, 220};
constexpr Colour kRoad{100, 100, 0};
constexpr Colour kStreet{240, 170, 60};
constexpr Colour kMarker{200, 0, 0};
constexpr Colour kWhite{255, 255, 255};

// Painted in order, each over the ones before.
std::vector<Shape> IconShapes() {
    // Order carries meaning here. The paper box lies 2.5 units inside the ink box, which leaves an
    // ink rim of that width. The marker is a disc over a triangle: at y = 32 the disc reaches 7.5
    // units to each side and the triangle 6.5, so the triangle's upper corners stay hidden.
    return {
        RoundedBox{{4, 4}, {60, 60}, 9, kInk},
        RoundedBox{{6.5, 6.5}, {57.5, 57.5}, 7, kPaper},
        Disc{{16, 46}, 8, kPark},
        Stroke{{{9.5, 22}, {20, 27}, {34, 19}, {54.5, 25}}, 6, kWater},
        Stroke{{{13, 55.5}, {24, 36}, {55.5, 44}}, 4, kRoad},
        Stroke{{{26, 8}, {30, 26}, {24, 36}}, 3, kStreet},
        Triangle{{33.5, 32}, {46.5, 32}, {40, 50}, kMarker},
        Disc{{40, 28}, 8.5, kMarker},
        Disc{{40, 28}, 3.5, kWhite},
    };
}

// Projects p on the line through a and b and clamps the position t to the segment. From (0,0) to
// (10,0), the point (5,3) gives t = 0.5 and distance 3, while (13,4) gives t = 1.3, clamped to 1,
// and distance 5.
double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    // `length` is the squared length. Two equal points make it 0; t = 0 then avoids the division
    // and measures the distance to a.
    const double t =
        length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Twice the signed area of the triangle o, a, b: the sign tells on which side of the line from o
// to a the point b lies, and 0 means on it.
double Cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Tests one point against whichever shape the variant holds; points on an edge count as inside. A
// new alternative of Shape needs an overload here and in SvgElement, or std::visit does not
// compile.
struct Covers {
    Point p;
    bool operator()(const RoundedBox& s) const {
        // The nearest point of the box shrunk by the radius. For the paper box, (7,7) clamps to
        // (13.5,13.5), about 9.2 away and over the radius of 7, so it falls outside the corner.
        // The radius may be at most half of each side, since std::clamp needs its bounds in order.
        const double cx = std::clamp(p.x, s.min.x + s.radius, s.max.x - s.radius);
        const double cy = std::clamp(p.y, s.min.y + s.radius, s.max.y - s.radius);
        return p.x >= s.min.x && p.x <= s.max.x && p.y >= s.min.y && p.y <= s.max.y &&
               std::hypot(p.x - cx, p.y - cy) <= s.radius;
    }
    bool operator()(const Stroke& s) const {
        // Being within half the width of some segment gives round ends and joins without extra
        // work, matching the round caps and joins SvgElement asks for. Fewer than two points cover
        // nothing.
        for (std::size_t i = 1; i < s.points.size(); ++i)
            if (SegmentDistance(p, s.points[i - 1], s.points[i]) <= s.width / 2)
                return true;
        return false;
    }
    bool operator()(const Disc& s) const {
        return std::hypot(p.x - s.centre.x, p.y - s.centre.y) <= s.radius;
    }
    bool operator()(const Triangle& s) const {
        // Inside means on the same side of all three edges. Accepting either sign lets the corners
        // be listed in either direction.
        const double d1 = Cross(s.a, s.b, p), d2 = Cross(s.b, s.c, p), d3 = Cross(s.c, s.a, p);
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    }
};

Colour ColourOf(const Shape& shape) {
    return std::visit([](const auto& s) { return s.colour; }, shape);
}

// The picture as RGBA rows, each sample taking the colour of the topmost shape under it.
std::vector<std::uint8_t> Paint(const std::vector<Shape>& shapes, int size) {
    // Starts as all zeros, so a pixel no shape touches stays fully transparent.
    std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4, 0);
    // Canvas units per pixel: 4 at size 16, 0.25 at size 256.
    const double unit = kCanvas / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of their cells: at size 16 the first one lies 0.5
                    // / 8 * 4 = 0.25 units from the canvas edge.
                    const Point p{(x + (sx + 0.5) / kSamples) * unit,
                                  (y + (sy + 0.5) / kSamples) * unit};
                    // Searches from the last painted shape back and stops at the first hit, so
                    // hidden shapes add nothing to the colour.
                    for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape) {
                        if (std::visit(Covers{p}, *shape)) {
                            const Colour c = ColourOf(*shape);
                            r += c.r, g += c.g, b += c.b;
                            ++covered;
                            break;
                        }
                    }
                }
            }
            std::uint8_t* px = &rgba[(std::size_t(y) * size + x) * 4];
            // The colour is averaged over the covered samples only, because PNG stores it
            // unmultiplied by alpha; dividing by all 64 would darken the edges. With 16 samples on
            // ink, the pixel is (70, 50, 30) with alpha 63.75, rounded to 64.
            if (covered > 0) {
                px[0] = std::uint8_t(std::lround(r / covered));
                px[1] = std::uint8_t(std::lround(g / covered));
                px[2] = std::uint8_t(std::lround(b / covered));
                px[3] = std::uint8_t(std::lround(255.0 * covered / (kSamples * kSamples)));
            }
        }
    }
    return rgba;
}

// PNG stores its integers with the highest byte first: 256 becomes 00 00 01 00.
void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

// The length counts the data alone, but the checksum covers the four type letters as well, hence
// the joined body.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, std::uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                          uInt(body.size()))));
}

// An 8-bit RGBA PNG of the rows.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int size) {
    // Each row is preceded by its filter byte, so size 16 gives 16 * (1 + 64) = 1040 bytes.
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back('\0');  // no filter
        raw.append(reinterpret_cast<const char*>(&rgba[std::size_t(y) * size * 4]),
                   std::size_t(size) * 4);
    }
    // The worst-case size goes in as the room available; compress2 replaces it with the bytes
    // used, to which the buffer is then cut.
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(packed_size);
    std::string header;
    PutBigEndian(header, std::uint32_t(size));
    PutBigEndian(header, std::uint32_t(size));
    // The explicit count of 5 keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, plain
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), std::streamsize(png.size()));
    return bool(out);
}

std::string Hex(Colour c) {
    // Room for '#', six hex digits and the closing zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// %g drops needless zeros: 60 gives "60" and 57.5 gives "57.5".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

struct SvgElement {
    std::string operator()(const RoundedBox& s) const {
        return "<rect x=\"" + Number(s.min.x) + "\" y=\"" + Number(s.min.y) + "\" width=\"" +
               Number(s.max.x - s.min.x) + "\" height=\"" + Number(s.max.y - s.min.y) + "\" rx=\"" +
               Number(s.radius) + "\" fill=\"" + Hex(s.colour) + "\"/>";
    }
    std::string operator()(const Stroke& s) const {
        std::string points;
        for (const Point& p : s.points) {
            // A space goes between points, not before the first.
            if (!points.empty())
                points += ' ';
            points += Number(p.x);
            points += ',';
            points += Number(p.y);
        }
        return "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + Hex(s.colour) +
               "\" stroke-width=\"" + Number(s.width) +
               "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
    }
    std::string operator()(const Disc& s) const {
        return "<circle cx=\"" + Number(s.centre.x) + "\" cy=\"" + Number(s.centre.y) + "\" r=\"" +
               Number(s.radius) + "\" fill=\"" + Hex(s.colour) + "\"/>";
    }
    std::string operator()(const Triangle& s) const {
        return "<path d=\"M" + Number(s.a.x) + "," + Number(s.a.y) + " L" + Number(s.b.x) + "," +
               Number(s.b.y) + " L" + Number(s.c.x) + "," + Number(s.c.y) + " Z\" fill=\"" +
               Hex(s.colour) + "\"/>";
    }
};

bool WriteSvg(const std::string& path, const std::vector<Shape>& shapes) {
    std::ofstream out(path);
    // The size and viewBox repeat kCanvas as text, so they must change with it.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
           "viewBox=\"0 0 64 64\">\n";
    for (const Shape& shape : shapes)
        out << "  " << std::visit(SvgElement{}, shape) << "\n";
    out << "</svg>\n";
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means wrong usage, 1 a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<Shape> shapes = IconShapes();
    bool written = WriteSvg(folder + "/terravex.svg", shapes);
    // WritePng stands left of &&, so the remaining sizes are still written after a failure, which
    // `written` remembers. The folder must exist already, as opening a file does not create it.
    for (int size : kSizes)
        written = WritePng(folder + "/terravex-" + std::to_string(size) + ".png",
                           Paint(shapes, size), size) &&
                  written;
    if (!written) {
        std::fprintf(stderr, "icongen: cannot write the icons into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

// The command ribbon's button pictures: 32 x 30 pixel grids (the clipboard 31 x 30), of which
// the ribbon shows the top-left 31 x 29. Normal pictures are yellow, grey and cyan on teal; a
// pressed picture is the same grid in red on dark blue with its edge sunk. The grid characters:
//   .  teal ground            ,  the ground of the right half (button 8)
//   h  s  the light and the dark edge     H  S  the same for the right half (button 8)
//   k  black   y  yellow   g  grey   d  dark grey   c  cyan   w  white
//   L  R  the left and the right arrow    1 to 5  the wiper's coloured dots
// resources/ribbongen/draw_pictures.py drew the first version of the grids.
#include <array>
#include <string_view>

#include "resources/pictures.h"

namespace resources {

using platform::Rgb;

namespace {

// clang-format off
// A yellow question mark over a dotted grey map corner.
constexpr std::array<std::string_view, 30> kQueryDatabase{
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h............yyyyy............sk",
    "h...........yykkkyy...........sk",
    "h...........yyk..yyk..........sk",
    "h............kk..yyk..........sk",
    "h...............yykk..........sk",
    "h..............yykk...........sk",
    "h..............yyk............sk",
    "h...............kk............sk",
    "h..g...........yy.............sk",
    "h..g..d...d...dyykd...d...d...sk",
    "h..g.g.g.g.g.g.gkk.g.g.g.g....sk",
    "h..g..d...d...d...d...d...d...sk",
    "h..g..........................sk",
    "h..g.gdg.gdg.gdg.gdg.gdg.gd...sk",
    "h..g..........................sk",
    "h..g..d...d...d...d...d...d...sk",
    "h..g.g.g.g.g.g.g.g.g.g.g.g....sk",
    "h..g..d...d...d...d...d...d...sk",
    "h..g..........................sk",
    "h..g.gdg.gdg.gdg.gdg.gdg.gd...sk",
    "h..ggggggggggggggggggggggggg..sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "hssssssssssssssssssssssssssssssk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// A yellow question mark over a grey road with yellow dashes.
constexpr std::array<std::string_view, 30> kQueryMap{
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhk",
    "h.............................sk",
    "h.............................sk",
    "h............yyyyy............sk",
    "h...........yykkkyy...........sk",
    "h...........yyk..yyk..........sk",
    "h............kk..yyk..........sk",
    "h...............yykk..........sk",
    "h..............yykk...........sk",
    "h..............yyk............sk",
    "h...............kk............sk",
    "h..............yy.............sk",
    "h..............yyk............sk",
    "h...............kk............sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "hdddddddddddddddddddddddddddddsk",
    "hgggggggggggggggggggggggggggggsk",
    "hgggggggggggggggggggggggggggggsk",
    "hgyyyggyyyggyyyggyyyggyyyggyyysk",
    "hgggggggggggggggggggggggggggggsk",
    "hgggggggggggggggggggggggggggggsk",
    "hdddddddddddddddddddddddddddddsk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "hssssssssssssssssssssssssssssssk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// A cross-hair target.
constexpr std::array<std::string_view, 30> kRange{
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhk",
    "h.............................sk",
    "h..............y..............sk",
    "h..............y..............sk",
    "h...........cccyccc...........sk",
    "h.........cc...y...cc.........sk",
    "h........c.....y.....c........sk",
    "h.......c......y......c.......sk",
    "h......c.....ccycc.....c......sk",
    "h.....c.....c..y..c.....c.....sk",
    "h.....c....c...y...c....c.....sk",
    "h....c....c....y....c....c....sk",
    "h....c...c.....y.....c...c....sk",
    "h....c...c....kkk....c...c....sk",
    "h..yyyyyyyyyyykykyyyyyyyyyyy..sk",
    "h....c...c....kkk....c...c....sk",
    "h....c...c.....y.....c...c....sk",
    "h....c....c....y....c....c....sk",
    "h.....c....c...y...c....c.....sk",
    "h.....c.....c..y..c.....c.....sk",
    "h......c.....ccycc.....c......sk",
    "h.......c......y......c.......sk",
    "h........c.....y.....c........sk",
    "h.........cc...y...cc.........sk",
    "h...........cccyccc...........sk",
    "h..............y..............sk",
    "h..............y..............sk",
    "h.............................sk",
    "hssssssssssssssssssssssssssssssk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// A yellow ruler marked "1 2".
constexpr std::array<std::string_view, 30> kRuler{
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h..ykyykyykyykyykyykyykyykyy..sk",
    "h..ykyykyykyykyykyykyykyykyyk.sk",
    "h..ykyyyyykyyyyykyyyyykyyyyyk.sk",
    "h..ykyyyyykyyyyykyyyyykyyyyyk.sk",
    "h..yyyyyyyyyyyyyyyyyyyyyyyyyk.sk",
    "h..yyyyyyyykyyyyyyykkyyyyyyyk.sk",
    "h..yyyyyyykkyyyyyykyykyyyyyyk.sk",
    "h..yyyyyykykyyyyyyyyykyyyyyyk.sk",
    "h..yyyyyyyykyyyyyyyykyyyyyyyk.sk",
    "h..yyyyyyyykyyyyyyykyyyyyyyyk.sk",
    "h..yyyyyyyykyyyyyykyyyyyyyyyk.sk",
    "h..yyyyyyykkkyyyyykkkkyyyyyyk.sk",
    "h..yyyyyyyyyyyyyyyyyyyyyyyyyk.sk",
    "h..kkkkkkkkkkkkkkkkkkkkkkkkkk.sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "hssssssssssssssssssssssssssssssk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// Plus and minus beside a grey road.
constexpr std::array<std::string_view, 30> kUpdateMap{
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhk",
    "h..dggggggd...................sk",
    "h..dggyyggd...................sk",
    "h..dggyyggd...................sk",
    "h..dggyyggd...................sk",
    "h..dggggggd...................sk",
    "h..dggggggd........yy.........sk",
    "h..dggyyggd........yy.........sk",
    "h..dggyyggd........yy.........sk",
    "h..dggyyggd.....yyyyyyyy......sk",
    "h..dggggggd.....yyyyyyyy......sk",
    "h..dggggggd........yy.........sk",
    "h..dggyyggd........yy.........sk",
    "h..dggyyggd........yy.........sk",
    "h..dggyyggd...................sk",
    "h..dggggggd...................sk",
    "h..dggggggd...................sk",
    "h..dggyyggd...................sk",
    "h..dggyyggd.....cccccccc......sk",
    "h..dggyyggd.....cccccccc......sk",
    "h..dggggggd...................sk",
    "h..dggggggd...................sk",
    "h..dggyyggd...................sk",
    "h..dggyyggd...................sk",
    "h..dggyyggd...................sk",
    "h..dggggggd...................sk",
    "h..dggggggd...................sk",
    "h..dggggggd...................sk",
    "hssssssssssssssssssssssssssssssk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// Plus and minus.
constexpr std::array<std::string_view, 30> kUpdateDatabase{
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhk",
    "h.............................sk",
    "h.............................sk",
    "h............yyyyy............sk",
    "h............yyyyy............sk",
    "h............yyyyy............sk",
    "h............yyyyy............sk",
    "h........yyyyyyyyyyyyy........sk",
    "h........yyyyyyyyyyyyy........sk",
    "h........yyyyyyyyyyyyy........sk",
    "h........yyyyyyyyyyyyy........sk",
    "h........yyyyyyyyyyyyy........sk",
    "h............yyyyy............sk",
    "h............yyyyy............sk",
    "h............yyyyy............sk",
    "h............yyyyy............sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h........ccccccccccccc........sk",
    "h........ccccccccccccc........sk",
    "h........ccccccccccccc........sk",
    "h........ccccccccccccc........sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "h.............................sk",
    "hssssssssssssssssssssssssssssssk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// A fan of coloured dots swept by a wiper.
constexpr std::array<std::string_view, 30> kWiper{
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhk",
    "h.............................sk",
    "h.................gk..........sk",
    "h.................ggk.........sk",
    "h..................ggk........sk",
    "h.............11....ggk.......sk",
    "h......55.....11....2ggk......sk",
    "h......55...........22ggk.....sk",
    "h......................ggkd...sk",
    "h............33.........ggk...sk",
    "h.44.........33....44..kgggk..sk",
    "h.44..22...........44..kgdggk.sk",
    "h.....22..............kgd..ggksk",
    "h.....................kgd...ggsk",
    "h...........55....11.kgd......sk",
    "h...........55....11.kgd......sk",
    "h11.................kgd.......sk",
    "h11.................kgd.......sk",
    "h.....44...........kgd........sk",
    "h.....44.........33kgd........sk",
    "h..........22....3kgd.........sk",
    "h..........22.....kgd.........sk",
    "h................kgd..........sk",
    "h..33............kgd..........sk",
    "h..33...11......kgd...........sk",
    "h.......11....kkkkd...........sk",
    "h.............kkkk............sk",
    "h.............kkkk............sk",
    "hssssssssssssssssssssssssssssssk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// A yellow left arrow and a yellow right arrow, each half a button of its own.
constexpr std::array<std::string_view, 30> kSelector{
    "hhhhhhhhhhhhhhhhHHHHHHHHHHHHHHHk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h.......L......sH,,,,,R,,,,,,,Sk",
    "h......LL......sH,,,,,RR,,,,,,Sk",
    "h.....LLL......sH,,,,,RRR,,,,,Sk",
    "h....LLLLLLLLL.sH,RRRRRRRR,,,,Sk",
    "h...LLLLLLLLLL.sH,RRRRRRRRR,,,Sk",
    "h..LLLLLLLLLLL.sH,RRRRRRRRRR,,Sk",
    "h...LLLLLLLLLL.sH,RRRRRRRRR,,,Sk",
    "h....LLLLLLLLL.sH,RRRRRRRR,,,,Sk",
    "h.....LLL......sH,,,,,RRR,,,,,Sk",
    "h......LL......sH,,,,,RR,,,,,,Sk",
    "h.......L......sH,,,,,R,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "h..............sH,,,,,,,,,,,,,Sk",
    "hsssssssssssssssHSSSSSSSSSSSSSSk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// A clipboard with a sheet of paper (31 pixels wide).
constexpr std::array<std::string_view, 30> kClipboard{
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh",
    "h............yyyyy............s",
    "h..........yyyyyyyyy..........s",
    "h..........yyyyyyyyy..........s",
    "h....ddddddyyyyyyyyydddddd....s",
    "h....ddddddyyyyyyyyyddddddk...s",
    "h....ddddddkkkkkkkkkddddddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwcccccccccccwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwcccccccccccwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwcccccccccccwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwcccccccccccwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwcccccccccccwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddwwwwwwwwwwwwwwwdddk...s",
    "h....dddddddddddddddddddddk...s",
    "h....kkkkkkkkkkkkkkkkkkkkkk...s",
    "hssssssssssssssssssssssssssssss",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// Two overlapping sheets.
constexpr std::array<std::string_view, 30> kSheets{
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhk",
    "h.............................sk",
    "h.............................sk",
    "h...wwwwwwwwwwwwwww...........sk",
    "h...wwwwwwwwwwwwwwwk..........sk",
    "h...wwwwwwwwwwwwwwwk..........sk",
    "h...wwcccccccccccwwk..........sk",
    "h...wwwwwwwwwwwwwwwk..........sk",
    "h...wwwwwwwggggggggggggggg....sk",
    "h...wwcccccgggggggggggggggk...sk",
    "h...wwwwwwwgggggggggggggggk...sk",
    "h...wwwwwwwggyyyyyyyyyyyggk...sk",
    "h...wwcccccgggggggggggggggk...sk",
    "h...wwwwwwwgggggggggggggggk...sk",
    "h...wwwwwwwggyyyyyyyyyyyggk...sk",
    "h...wwcccccgggggggggggggggk...sk",
    "h...wwwwwwwgggggggggggggggk...sk",
    "h...wwwwwwwggyyyyyyyyyyyggk...sk",
    "h...wwcccccgggggggggggggggk...sk",
    "h...wwwwwwwgggggggggggggggk...sk",
    "h...wwwwwwwggyyyyyyyyyyyggk...sk",
    "h...wwwwwwwgggggggggggggggk...sk",
    "h...kkkkkkkgggggggggggggggk...sk",
    "h..........ggyyyyyyyyyyyggk...sk",
    "h..........gggggggggggggggk...sk",
    "h..........gggggggggggggggk...sk",
    "h..........gggggggggggggggk...sk",
    "h..........kkkkkkkkkkkkkkkk...sk",
    "hssssssssssssssssssssssssssssssk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};
// clang-format on

constexpr Rgb kTeal{0, 128, 128};
// The ground of whatever is pressed. The palettes for a whole pressed button use it for both '.'
// and ','; the two arrow palettes use it for one of the two characters, so that just one half of
// button 8 turns blue.
constexpr Rgb kDarkBlue{0, 0, 128};
// The raised look comes from light falling from the top left: this colour, brighter than the teal
// ground, fills the 'h' row at the top and the 'h' column at the left.
constexpr Rgb kLightEdge{128, 255, 255};
// The other side of the raised look, darker than the ground. The 's' characters lie in column 30
// and row 28, the last ones inside the 31 x 29 pixels that the ribbon shows; the black border of
// column 31 and row 29 falls outside.
constexpr Rgb kDarkEdge{0, 64, 64};
// Named after the letter it replaces, 'h', and not after its brightness: it is darker than the
// dark blue ground. A shaded top and left edge makes the button look pushed in.
constexpr Rgb kSunkLight{0, 0, 48};    // the top and left edge of a pressed button
// Likewise this stands in for 's' but is brighter than the ground. Swapping the two sunk colours
// would make a pressed button look raised.
constexpr Rgb kSunkDark{96, 96, 255};  // its bottom and right edge
// The one colour that 'k' has in both inks. A character without a palette entry shows black too,
// so a mistyped letter in a grid looks like 'k' and raises no error.
constexpr Rgb kBlack{0, 0, 0};
// Serves four characters of a normal picture: 'y', the third wiper dot and both arrows. A change
// here reaches all of them.
constexpr Rgb kYellow{255, 255, 0};
// Takes the place of yellow in pressed pictures, for 'y' and for a pressed arrow. It is also the
// first wiper dot in both inks, so that dot keeps its colour when the button goes down.
constexpr Rgb kRed{255, 0, 0};

using Ground = std::array<PaletteEntry, 8>;  // ground, edges and arrows
using Ink = std::array<PaletteEntry, 10>;    // everything drawn on the ground

// Each entry spells out PaletteEntry because a bare brace as the first element would be read as
// the braces of the array's inner storage, and the list would not compile. The order of the
// entries is free, since colours are found by key. The digits have keys of their own, so that the
// dots can change colour without touching the other drawings: '3' and 'y' are both yellow here but
// differ in the pressed ink.
constexpr Ink kNormalInk{
    PaletteEntry{'k', kBlack},
    PaletteEntry{'y', kYellow},
    PaletteEntry{'g', {192, 192, 192}},
    PaletteEntry{'d', {128, 128, 128}},
    PaletteEntry{'c', {0, 255, 255}},
    PaletteEntry{'w', {255, 255, 255}},
    PaletteEntry{'1', kRed},
    PaletteEntry{'2', {0, 255, 0}},
    PaletteEntry{'3', kYellow},
    PaletteEntry{'4', {0, 0, 255}},
};
// Holds the same ten keys as kNormalInk, which is what lets one grid serve both states. A key left
// out here would show black in the pressed picture alone. Apart from black, the colours are shades
// of red, and they keep the drawing readable by brightness: white becomes the pale {255, 200,
// 200}, grey {200, 0, 0} and dark grey the deeper {140, 0, 0}.
constexpr Ink kPressedInk{
    PaletteEntry{'k', kBlack},        PaletteEntry{'y', kRed},
    PaletteEntry{'g', {200, 0, 0}},   PaletteEntry{'d', {140, 0, 0}},
    PaletteEntry{'c', {255, 96, 96}}, PaletteEntry{'w', {255, 200, 200}},
    PaletteEntry{'1', kRed},          PaletteEntry{'2', {255, 128, 128}},
    PaletteEntry{'3', {200, 0, 0}},   PaletteEntry{'4', {255, 64, 64}},
};
// The fifth dot colour comes last, so that both inks keep one length.
constexpr PaletteEntry kNormalDot5{'5', {255, 0, 255}};
// The value 160 lies between the third dot's 200 and the dark grey's 140, so the five dots still
// have five different shades when pressed.
constexpr PaletteEntry kPressedDot5{'5', {160, 0, 0}};

// Joins the three parts into one palette of 8 + 10 + 1 = 19 entries. The results are constexpr, so
// the work is done at compile time, and a Ground or Ink that outgrows the 19 slots stops the build
// instead of writing past the end. The lookup compares keys exactly, unlike the lookup of picture
// names, and this is why 'h' and 'H' can colour the two halves of button 8 separately.
constexpr std::array<PaletteEntry, 19> MakePalette(const Ground& ground, const Ink& ink,
                                                   PaletteEntry dot5) {
    // Every slot starts with the default key '.'. Slots that stayed unfilled would do no harm,
    // because the real '.' comes first in the ground and the lookup stops at the first match.
    std::array<PaletteEntry, 19> out{};
    std::size_t n = 0;
    // The ground fills slots 0 to 7. Coming first, it would win over the ink if a key were ever in
    // both.
    for (const PaletteEntry& e : ground)
        out[n++] = e;
    // The ink goes on from where the ground stopped, into slots 8 to 17.
    for (const PaletteEntry& e : ink)
        out[n++] = e;
    // Here n is 18, the last slot.
    out[n] = dot5;
    return out;
}

// The whole button is raised. ',', 'H' and 'S' get the same colours as '.', 'h' and 's', so that
// the two halves of kSelector look alike, each with its own raised edge, and both arrows are
// yellow. The order of the first argument's entries does not matter, but all eight ground
// characters should be there, or the missing one shows black.
constexpr auto kNormal = MakePalette(
    {PaletteEntry{'.', kTeal}, PaletteEntry{',', kTeal}, PaletteEntry{'h', kLightEdge},
     PaletteEntry{'s', kDarkEdge}, PaletteEntry{'H', kLightEdge}, PaletteEntry{'S', kDarkEdge},
     PaletteEntry{'L', kYellow}, PaletteEntry{'R', kYellow}},
    kNormalInk, kNormalDot5);
// The whole button is pressed: dark blue ground, sunk edges and the red ink. It differs from
// kNormal in every entry except 'k' and '1'. Button 8 does not use it, because its halves are
// pressed one at a time and have the two arrow palettes further down.
constexpr auto kPressed = MakePalette(
    {PaletteEntry{'.', kDarkBlue}, PaletteEntry{',', kDarkBlue}, PaletteEntry{'h', kSunkLight},
     PaletteEntry{'s', kSunkDark}, PaletteEntry{'H', kSunkLight}, PaletteEntry{'S', kSunkDark},
     PaletteEntry{'L', kRed}, PaletteEntry{'R', kRed}},
    kPressedInk, kPressedDot5);
// Pressed colours on a raised button: the clipboard that stands for the click-on labels.
constexpr auto kPressedColours = MakePalette(
    {PaletteEntry{'.', kDarkBlue}, PaletteEntry{',', kDarkBlue}, PaletteEntry{'h', kLightEdge},
     PaletteEntry{'s', kDarkEdge}, PaletteEntry{'H', kLightEdge}, PaletteEntry{'S', kDarkEdge},
     PaletteEntry{'L', kRed}, PaletteEntry{'R', kRed}},
    kPressedInk, kPressedDot5);
// Button 8 with one of its two arrows pressed.
constexpr auto kRightArrowPressed = MakePalette(
    {PaletteEntry{'.', kTeal}, PaletteEntry{',', kDarkBlue}, PaletteEntry{'h', kLightEdge},
     PaletteEntry{'s', kDarkEdge}, PaletteEntry{'H', kSunkLight}, PaletteEntry{'S', kSunkDark},
     PaletteEntry{'L', kYellow}, PaletteEntry{'R', kRed}},
    kNormalInk, kNormalDot5);
// The mirror image of kRightArrowPressed: '.', 'h', 's' and 'L' take the pressed colours, while
// ',', 'H', 'S' and 'R' stay as in kNormal. In the grid the halves meet between columns 15 and 16,
// so the sunk 's' edge of the left arrow stands right beside the raised 'H' edge of the right one.
// The normal ink can stay, since the only ink character in kSelector is 'k', black in either
// state.
constexpr auto kLeftArrowPressed = MakePalette(
    {PaletteEntry{'.', kDarkBlue}, PaletteEntry{',', kTeal}, PaletteEntry{'h', kSunkLight},
     PaletteEntry{'s', kSunkDark}, PaletteEntry{'H', kLightEdge}, PaletteEntry{'S', kDarkEdge},
     PaletteEntry{'L', kRed}, PaletteEntry{'R', kYellow}},
    kNormalInk, kNormalDot5);

// BM18, BM19, BM24 and BM25 are not among the pictures: a slot that names them stays empty.
constexpr std::array kPictures{
    PictureTemplate{"BM1", kQueryDatabase, kNormal},
    PictureTemplate{"BM2", kQueryMap, kNormal},
    PictureTemplate{"BM3", kRange, kNormal},
    PictureTemplate{"BM4", kRuler, kNormal},
    PictureTemplate{"BM5", kUpdateMap, kNormal},
    PictureTemplate{"BM6", kUpdateDatabase, kNormal},
    PictureTemplate{"BM7", kWiper, kNormal},
    PictureTemplate{"BM8", kSelector, kNormal},
    PictureTemplate{"BM9", kQueryDatabase, kPressed},
    PictureTemplate{"BM10", kQueryMap, kPressed},
    PictureTemplate{"BM11", kRange, kPressed},
    PictureTemplate{"BM12", kRuler, kPressed},
    PictureTemplate{"BM13", kUpdateMap, kPressed},
    PictureTemplate{"BM14", kUpdateDatabase, kPressed},
    PictureTemplate{"BM15", kWiper, kPressed},
    PictureTemplate{"BM16", kSelector, kRightArrowPressed},
    PictureTemplate{"BM17", kSelector, kLeftArrowPressed},
    PictureTemplate{"BM20", kClipboard, kNormal},
    PictureTemplate{"BM21", kSheets, kNormal},
    PictureTemplate{"BM22", kClipboard, kPressedColours},
    PictureTemplate{"BM23", kSheets, kPressed},
};

}  // namespace

// The table makes 21 pictures from ten grids, so an edit to one grid changes every picture that
// names it: kSelector is behind BM8, BM16 and BM17, kClipboard behind BM20 and BM22. LoadPicture
// takes the first name that matches without regard to case, so names must differ by more than
// case. A new picture needs just a line in kPictures, with a grid whose characters all have an
// entry in the chosen palette.
std::span<const PictureTemplate> PictureTable() {
    // The span refers to the array and copies nothing. The table, the grids and the palettes are
    // constants at namespace scope, so the span and the views inside its entries stay valid for
    // the whole run of the program.
    return kPictures;
}

}  // namespace resources

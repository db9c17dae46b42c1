// Paints the title picture shown while Terravex starts (data/title.bmp).
//   titlegen <out.bmp>

#include <cstdio>

#include "mapdata/bmpwrite.h"
#include "platform/textengine.h"
#include "tools/titlegen/titlepicture.h"

// Exit status 2 means a wrong argument count, 1 that the text engine did not start or the file
// could not be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: titlegen <out.bmp>\n");
        return 2;
    }
    // Must come before the painting, which measures and draws text.
    if (!platform::EnsureTextEngine()) {
        std::fprintf(stderr, "titlegen: no text engine\n");
        return 1;
    }
    if (!mapdata::WriteBitmapFile(argv[1],
                                  tvx::titlegen::PaintTitlePicture(tvx::titlegen::kTitleMotto))) {
        std::fprintf(stderr, "titlegen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

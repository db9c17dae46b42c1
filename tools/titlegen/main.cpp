// Paints the title picture shown while Terravex starts (data/title.bmp).
//   titlegen <out.bmp>

#include <cstdio>
#include <cstdlib>

#include "mapdata/bmpwrite.h"
#include "platform/application.h"
#include "tools/titlegen/titlepicture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: titlegen <out.bmp>\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!platform::EnsureApplication()) {
        std::fprintf(stderr, "titlegen: no text engine\n");
        return 1;
    }
    if (!mapdata::WriteBitmapFile(argv[1], PaintTitlePicture(kTitleMotto))) {
        std::fprintf(stderr, "titlegen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

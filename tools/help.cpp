/*
 * Prints the general usage text of tvx to the stream the caller passes in, as a single literal.
 * Neither the arguments nor the error stream is used, so the text is the same whatever arguments
 * arrive.
 */
#include <ostream>

#include "tools/commands.h"

namespace tvx {

int RunHelp(Args, std::ostream& out, std::ostream&) {
    out << "usage: tvx COMMAND [ARGS]\n"
           "Prepares maps for Terravex. Commands:\n"
           "  dump FILE [--single|--multi]  list the records of a record file\n"
           "  check CODE                    check the record files of a map\n"
           "  import CODE OPTIONS LAYER...  make a map from GIS sources\n"
           "  index CODE [OPTIONS]          build a map's address index\n"
           "  export CODE DB --out FILE     write a database as GeoJSON\n"
           "  render CODE --out FILE        draw a map as PNG or BMP\n"
           "  shrink FILE OUT --by N        copy a record file, coordinates divided by N\n"
           "\n"
           "tvx help COMMAND or tvx COMMAND --help (or -h) shows a command's options.\n"
           "Every command takes --dir DIR, the folder of the map's files (default: the\n"
           "working directory). tvx --version shows the version.\n"
           "Exit status: 0 on success, 1 on a failure, 2 on a usage error.\n";
    // Matches the exit statuses the text itself lists, where 0 is success.
    return 0;
}

}  // namespace tvx

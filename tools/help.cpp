#include <ostream>

#include "tools/commands.h"

int RunHelp(Args, std::ostream& out, std::ostream&) {
    out << "usage: tvx COMMAND [ARGS]\n"
           "Prepares maps for Terravex. Commands:\n"
           "  help                          this text\n"
           "  dump FILE [--single|--multi]  list the records of a record file\n"
           "  check CODE                    check the record files of a map here\n"
           "  import CODE OPTIONS LAYER...  make a map from GIS sources (tvx import --help)\n"
           "  index CODE [OPTIONS]          build a map's address index (tvx index --help)\n"
           "  export CODE DB --out FILE     write a database as GeoJSON (tvx export --help)\n"
           "  render CODE --out FILE        draw a map as PNG or BMP (tvx render --help)\n"
           "  shrink FILE OUT --by N        copy a record file, coordinates divided by N\n";
    return 0;
}

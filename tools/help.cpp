#include <ostream>

#include "tools/commands.h"

int RunHelp(Args, std::ostream& out, std::ostream&) {
    out << "usage: tvx COMMAND [ARGS]\n"
           "Prepares maps for Terravex. Commands:\n"
           "  help                          this text\n"
           "  dump FILE [--single|--multi]  list the records of a record file\n"
           "  check CODE                    check the record files of a map here\n";
    return 0;
}

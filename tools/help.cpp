#include <ostream>

#include "tools/commands.h"

int RunHelp(Args, std::ostream& out, std::ostream&) {
    out << "usage: tvx COMMAND [ARGS]\n"
           "Prepares maps for Terravex. Commands:\n"
           "  help     this text\n";
    return 0;
}

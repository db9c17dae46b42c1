/*
 * Holds the one DatabaseState, built on the first State() call and shared by reference.
 */
#include "databases/databasestate.h"

namespace databases {

DatabaseState& State() {
    static DatabaseState state;
    return state;
}

}  // namespace databases

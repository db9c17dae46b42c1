#include "resources/resources.h"

#include "resources/resources_internal.h"

namespace resources {

// The layer refuses a name that is taken, so a second call registers nothing twice; after a
// fresh start of the layer (the tests boot the program many times) it registers all again.
void RegisterProgramResources() {
    RegisterMainMenu();
    RegisterCursors();
    RegisterDialogs();
}

}  // namespace resources

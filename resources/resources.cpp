#include "resources/resources.h"

#include "resources/resources_internal.h"

void RegisterProgramResources() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterMainMenu();
    RegisterCursors();
    RegisterDialogs();
}

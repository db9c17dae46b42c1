#include "resources/resources.h"

#include "resources/resources_internal.h"

void RegisterProgramResources() {
    RegisterMainMenu();
    RegisterCursors();
    RegisterDialogs();
}

#pragma once

namespace resources {

// The registration routine of each kind of resource.

void RegisterMainMenu();
void RegisterCursors();
void RegisterDialogs();

}  // namespace resources

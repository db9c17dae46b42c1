#pragma once
// What the database dialogs share between them.

namespace databases {

struct DatabaseState {
    // Set while a Query Map or Map Update dialog is open, so that it works on the road network
    // (database 0) instead of the current database.
    bool map_flag = false;
    // The database that the open update dialog (either kind) edits; -1 while none is open.
    int edited_database = -1;
};
DatabaseState& State();

}  // namespace databases

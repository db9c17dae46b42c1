#include "shell/state.h"

AppState& App() {
    static AppState state;
    return state;
}

RecordBuffer& Record() {
    static RecordBuffer buffer;
    return buffer;
}

MapPointTable& MapPoints() {
    static MapPointTable table;
    return table;
}

MapSession& Session() {
    static MapSession session;
    return session;
}

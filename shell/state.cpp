/*
 * Holds one instance of each shared record as a function-local static, built on the first call of
 * its accessor, so start-up does not depend on the initialization order of source files. Callers
 * get a reference and so change the shared instance itself. ResetProgramState assigns fresh values
 * into the same objects, which keeps references taken earlier valid.
 */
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

MapView& View() {
    static MapView state;
    return state;
}

Options& Opts() {
    static Options state;
    return state;
}

PointerState& Pointer() {
    static PointerState state;
    return state;
}

QuerySelection& Selection() {
    static QuerySelection state;
    return state;
}

PrintFactors& Print() {
    static PrintFactors state;
    return state;
}

MainWindow& Main() {
    static MainWindow window;
    return window;
}

LabelTable& Labels() {
    static LabelTable table;
    return table;
}

DistanceState& Distances() {
    static DistanceState state;
    return state;
}

RibbonState& Ribbon() {
    static RibbonState state;
    return state;
}

MiniViewState& Mini() {
    static MiniViewState state;
    return state;
}

void ResetProgramState() {
    App() = AppState{};
    Record() = RecordBuffer{};
    MapPoints() = MapPointTable{};
    Session() = MapSession{};
    View() = MapView{};
    // Only the stored handles go back to 0 here; no window is destroyed by this assignment.
    Main() = MainWindow{};
    Labels() = LabelTable{};
    Distances() = DistanceState{};
    Opts() = Options{};
    Pointer() = PointerState{};
    Selection() = QuerySelection{};
    Print() = PrintFactors{};
    Ribbon() = RibbonState{};
    Mini() = MiniViewState{};
}

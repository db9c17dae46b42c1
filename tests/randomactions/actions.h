#pragma once
// The user actions of the random-action test and the random lists made of them. Each action
// is one thing a user does (a menu command with its dialog's steps, a click, a key); its three
// numbers choose among its variants whatever state the program is in, so that a list replays
// the same way and any part of it is a list again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace randomactions {

enum class Kind {
    Query,
    WipeClear,
    OpenUpdate,
    TypeName,
    Place,
    Store,
    Delete,
    DeletePoint,
    Quit,
    Click,
    DoubleClick,
    Zoom,
    Scroll,
    ChangeMap,
    SaveOverlay,
    SelectOverlay,
    SaveSetup,
    FindAddress,
    ToggleOption,
    SelectDatabase,
    DbAttributes,
    NewMap,
    SetScale,
    Print,
    PrintSetup,
    Range,
    AreaCopy,
    MiniViewDrag,
    MainKeys,
    DialogKeys,
    kCount
};

struct Action {
    Kind kind = Kind::Click;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
};

const char* KindName(Kind kind);
// "Query(1,2,3)".
std::string Describe(const Action& action);
// `count` actions drawn from `seed`, the dialog actions more often than the rest so that long
// edits happen between the switches.
std::vector<Action> RandomActions(std::uint32_t seed, std::size_t count);

}  // namespace randomactions

/*
 * Turns a seed into a list of weighted random user actions and gives them printable names.
 * RandomActions draws each kind from the weight table and then three raw numbers, which it stores
 * without interpreting them. KindName and Describe turn an action back into text through a name
 * table indexed by the kind's value. No state is kept between calls, so a list depends on nothing
 * but the seed and the count.
 */
#include "tests/randomactions/actions.h"

#include <random>
#include <sstream>
#include <utility>

namespace randomactions {

namespace {

// KindName indexes this table with the value of Kind, so the names must stand in the order of the
// enumerators. The assertion below compares only the number of entries; two swapped names would
// still compile.
constexpr const char* kKindNames[] = {
    "Query",        "WipeClear",      "OpenUpdate",   "TypeName",      "Place",       "Store",
    "Delete",       "DeletePoint",    "Quit",         "Click",         "DoubleClick", "Zoom",
    "Scroll",       "ChangeMap",      "SaveOverlay",  "SelectOverlay", "SaveSetup",   "FindAddress",
    "ToggleOption", "SelectDatabase", "DbAttributes", "NewMap",        "SetScale",    "Print",
    "PrintSetup",   "Range",          "AreaCopy",     "MiniViewDrag",  "MainKeys",    "DialogKeys",
};
static_assert(std::size(kKindNames) == static_cast<std::size_t>(Kind::kCount));

// Each weight is relative to the sum, which is 99 here, so Query comes up about 6 times in 99
// draws. The order of the entries decides which draw gives which kind, so reordering them or
// changing a weight changes the list that a seed stands for.
constexpr std::pair<Kind, int> kWeights[] = {
    {Kind::Query, 6},         {Kind::WipeClear, 2},      {Kind::OpenUpdate, 6},
    {Kind::TypeName, 9},      {Kind::Place, 8},          {Kind::Store, 9},
    {Kind::Delete, 3},        {Kind::DeletePoint, 2},    {Kind::Quit, 3},
    {Kind::Click, 9},         {Kind::DoubleClick, 3},    {Kind::Zoom, 2},
    {Kind::Scroll, 2},        {Kind::ChangeMap, 3},      {Kind::SaveOverlay, 3},
    {Kind::SelectOverlay, 3}, {Kind::SaveSetup, 1},      {Kind::FindAddress, 2},
    {Kind::ToggleOption, 2},  {Kind::SelectDatabase, 2}, {Kind::DbAttributes, 3},
    {Kind::NewMap, 1},        {Kind::SetScale, 1},       {Kind::Print, 1},
    {Kind::PrintSetup, 1},    {Kind::Range, 2},          {Kind::AreaCopy, 1},
    {Kind::MiniViewDrag, 2},  {Kind::MainKeys, 3},       {Kind::DialogKeys, 4},
};

}  // namespace

const char* KindName(Kind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kKindNames) ? kKindNames[index] : "?";
}

std::string Describe(const Action& action) {
    std::ostringstream out;
    out << KindName(action.kind) << "(" << action.a << "," << action.b << "," << action.c << ")";
    return out.str();
}

// The standard fixes the output of mt19937, and the draws are reduced with a plain remainder
// rather than a library distribution, whose results may differ between implementations.
std::vector<Action> RandomActions(std::uint32_t seed, std::size_t count) {
    std::mt19937 rng(seed);
    const auto next = [&rng] { return static_cast<std::uint32_t>(rng()); };
    int total = 0;
    for (const auto& [kind, weight] : kWeights)
        total += weight;
    std::vector<Action> actions;
    actions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        int pick = static_cast<int>(next() % static_cast<std::uint32_t>(total));
        Kind kind = Kind::Click;
        // Walks the table, taking off each weight until the rest falls inside one. A pick of 10
        // passes Query (6, leaves 4) and WipeClear (2, leaves 2) and stops at OpenUpdate, since 2
        // < 6. As pick is below the total, some entry matches.
        for (const auto& [k, weight] : kWeights) {
            if (pick < weight) {
                kind = k;
                break;
            }
            pick -= weight;
        }
        // Each action uses four draws, the kind first and then a, b and c, so a shorter list from
        // the same seed is the beginning of a longer one.
        const std::uint32_t a = next();
        const std::uint32_t b = next();
        const std::uint32_t c = next();
        actions.push_back({kind, a, b, c});
    }
    return actions;
}

}  // namespace randomactions

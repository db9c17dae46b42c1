/*
 * Decides whether a message box was due, by looking it up in a constant table. A row ties an
 * action kind and one state to a caption and a text, and says how closely the shown text must
 * follow the row's. ExpectedBox scans the rows and leaves the text comparison to Matches. Nothing
 * is kept between calls, so the answer rests on the arguments alone.
 */
#include "tests/randomactions/expectedboxes.h"

#include <algorithm>

namespace randomactions {

namespace {

enum class Match {
    Whole,       // the text is the rule's text
    WithDetail,  // the rule's text followed by the action's detail
    Beginning,   // the text begins with the rule's text
    Containing,  // the text holds the rule's text
};

struct BoxRule {
    // The rule applies only to boxes met by this kind of action, even if another kind has the same
    // state set.
    Kind kind;
    When when;
    std::string_view caption;
    std::string_view text;
    Match match;
};

constexpr std::string_view kNewMap = "Initialize New Map";

// One fitting row is enough, so the order of rows has no effect. Texts compared by Beginning or
// WithDetail keep their trailing space, because what follows is joined on directly.
constexpr BoxRule kRules[] = {
    {Kind::DbAttributes, When::TypeChangeAsked, "DataBase Type Change",
     "Changing the Type will Erase Existing Data", Match::Whole},
    {Kind::DbAttributes, When::TypeChangeRefused, "DataBase Type Change",
     "Quit the Update dialog before changing the Type of its DataBase", Match::Whole},
    {Kind::SelectOverlay, When::OverlayRefused, "Select Overlay",
     "The overlay cannot be loaded: none of its ", Match::Beginning},
    {Kind::SelectOverlay, When::OverlayItemsLeftOut, "Select Overlay",
     " items no longer match their records and were left out", Match::Containing},
    {Kind::FindAddress, When::AddressNotFound, "Terravex Find", "Cannot Find that Address",
     Match::Whole},
    {Kind::FindAddress, When::AddressIndexOutOfStep, "Terravex Find",
     "The address index does not fit the road file", Match::Whole},
    {Kind::NewMap, When::NewMapInvalidCode, kNewMap, "Not a Valid Map Code: ", Match::WithDetail},
    {Kind::NewMap, When::NewMapBadName, kNewMap, "Map Name and Code may not hold \",\" or \":\"",
     Match::Whole},
    {Kind::NewMap, When::NewMapSharesFiles, kNewMap, "Code ", Match::Beginning},
    {Kind::NewMap, When::NewMapPaintedFound, kNewMap, "Painted Map Found for Code ",
     Match::WithDetail},
    {Kind::NewMap, When::NewMapBaseFound, kNewMap, "Base Map Found for Code ", Match::WithDetail},
    {Kind::NewMap, When::NewMapNothingFound, kNewMap, "No Map Found with Code ", Match::WithDetail},
    {Kind::NewMap, When::NewMapSetupKept, kNewMap, "Setup File Kept for Code ", Match::WithDetail},
};

bool Matches(const BoxRule& rule, std::string_view text, std::string_view detail) {
    switch (rule.match) {
        case Match::Whole:
            return text == rule.text;
        // The length test leaves no room for extra characters between text and detail, nor for the
        // two to overlap. With the 24 characters of "Base Map Found for Code " and the detail
        // "ab", only a text of 26 characters can match.
        case Match::WithDetail:
            return text.size() == rule.text.size() + detail.size() && text.starts_with(rule.text) &&
                   text.ends_with(detail);
        case Match::Beginning:
            return text.starts_with(rule.text);
        case Match::Containing:
            return text.find(rule.text) != std::string_view::npos;
    }
    // Reached only by a value outside the four enumerators, which then matches nothing.
    return false;
}

}  // namespace

bool ExpectedBox(Kind kind, const std::set<When>& now, std::string_view caption,
                 std::string_view text, std::string_view detail) {
    // All four conditions must hold in the same row. With `now` empty no row can fit, so every box
    // is unexpected.
    return std::any_of(std::begin(kRules), std::end(kRules), [&](const BoxRule& rule) {
        return rule.kind == kind && now.contains(rule.when) && rule.caption == caption &&
               Matches(rule, text, detail);
    });
}

}  // namespace randomactions

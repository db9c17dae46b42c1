#pragma once
// The message boxes the program is expected to show, by action and by the state the action
// met: any other box, or one of these where its state does not hold, breaks a rule.

#include <set>
#include <string>
#include <string_view>

#include "tests/randomactions/actions.h"

namespace randomactions {

// States of the program and its files in which a box is due; the action finds which hold.
enum class When {
    TypeChangeAsked,        // the attributes dialog's OK with another type, no update dialog on it
    TypeChangeRefused,      // the same while an update dialog edits the database
    OverlayRefused,         // an overlay none of whose items names its record any more
    OverlayItemsLeftOut,    // an overlay some of whose items no longer name their records
    AddressNotFound,        // Find with a number or street that is not in the index
    AddressIndexOutOfStep,  // Find after the indexed road was changed
    NewMapInvalidCode,      // Install with a code that names no map
    NewMapBadName,          // a name or code holding "," or ":"
    NewMapSharesFiles,      // a code whose files are another map's
    NewMapPaintedFound,     // Install where <code>map.bmp exists
    NewMapBaseFound,        // where <code>0.fil exists and no picture
    NewMapNothingFound,     // where neither does
    NewMapSetupKept,        // where <code>.ini exists
};

// True when the action of `kind` may show a box with this caption and text in the states
// `now`; `detail` is the part of a text that the action names (the map code of New Map).
bool ExpectedBox(Kind kind, const std::set<When>& now, std::string_view caption,
                 std::string_view text, std::string_view detail);

}  // namespace randomactions

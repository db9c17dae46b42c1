#pragma once
// Dialog templates: a dialog described as data. Sizes and control rectangles are in dialog
// units: a quarter of the dialog font's average character width across, an eighth of its
// height down. Templates are registered by name and loaded by DialogBox and CreateDialog.

#include <span>
#include <string_view>

#include "platform/forward.h"

namespace platform {

// The kinds of control a template may hold.
enum class ControlKind {
    Edit,           // a one-line edit box
    ListBox,        // a list of entries with a vertical scroll bar
    ComboBox,       // a simple combo box: an edit box over a list that is always shown
    PushButton,     // a button that reports a click
    DefPushButton,  // the push button that Enter presses
    RadioButton,    // an auto radio button: a click checks it and clears the others of its group
    Static,         // a text label (SS_LEFT, SS_CENTER or SS_RIGHT)
    Frame,          // a framed box the program draws into (a sample, a picture)
    Icon,           // a small picture of the program's icon
    HScrollBar,     // a horizontal scroll bar
};

// Styles every control may have.
inline constexpr UINT WS_TABSTOP = 0x00010000;  // Tab stops at the control
inline constexpr UINT WS_GROUP = 0x00020000;    // the control starts a group (radio buttons)
// Static texts.
inline constexpr UINT SS_LEFT = 0x00000000;
inline constexpr UINT SS_CENTER = 0x01000000;
inline constexpr UINT SS_RIGHT = 0x02000000;
// List boxes.
inline constexpr UINT LBS_SORT = 0x01000000;         // entries kept in order, case ignored
inline constexpr UINT LBS_MULTIPLESEL = 0x02000000;  // a click toggles an entry's selection
// Combo boxes.
inline constexpr UINT CBS_SORT = 0x01000000;

// One control: kind, identifier, text, styles and rectangle (dialog units).
struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = 0;
    std::string_view text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    UINT style = 0;  // WS_TABSTOP, WS_GROUP and the kind's own styles
};

// A dialog: name, caption (empty: no caption strip), size (dialog units) and controls in tab
// order. The dialog is centred over its owner unless x and y place it (dialog units from the
// owner's top-left corner).
struct DialogTemplate {
    std::string_view name;
    std::string_view caption;
    int width = 0;
    int height = 0;
    std::span<const ControlTemplate> controls;
    int x = -1;
    int y = -1;
};

// Makes a template loadable by its name (matched without regard to case). The template's data
// must outlive the program's use of it (static tables). False when the name is empty or taken.
bool RegisterDialogResource(const DialogTemplate& dialog);
// The registered template of that name, or nullptr.
const DialogTemplate* FindDialogResource(std::string_view name);

}  // namespace platform

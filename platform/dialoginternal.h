#pragma once
// Inside the layer only: what the dialog code (dialog.cpp), the Qt dialog host (qtdialog.cpp)
// and the controls (qtcontrols.cpp and one file per control) share.

#include <memory>
#include <string_view>

#include "platform/dialog.h"
#include "platform/windowhost.h"

namespace platform::detail {

// Window classes of the layer's dialogs and controls.
inline constexpr std::string_view kDialogClass = "#DIALOG";
inline constexpr std::string_view kEditClass = "EDIT";
inline constexpr std::string_view kListBoxClass = "LISTBOX";
inline constexpr std::string_view kComboBoxClass = "COMBOBOX";
inline constexpr std::string_view kButtonClass = "BUTTON";
inline constexpr std::string_view kStaticClass = "STATIC";
inline constexpr std::string_view kScrollBarClass = "SCROLLBAR";

// Registers the dialog and control classes when they are not (after a platform reset too).
void EnsureDialogClasses();
// Notes the control that has just taken the focus, so that its dialog can give it back.
void RememberDialogFocus(HWND control);
// The window procedure of every control class.
LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// What CreateWindow passes to a control's WM_CREATE.
struct ControlCreate {
    ControlKind kind = ControlKind::Static;
    UINT style = 0;
};
// The kind of a control made by the layer; nullopt for any other window.
bool IsControl(HWND hwnd);
ControlKind KindOf(HWND hwnd);
// Keys a control handles itself instead of the dialog: the arrows (edit, list, combo, scroll
// bar) and typed characters.
bool ControlWantsArrows(HWND hwnd);
// Posted to a control when the user presses the mouse on it: it takes the focus.
inline constexpr UINT kTakeFocusMessage = 0xF101;

// The host of every control: its Qt widget.
std::unique_ptr<WindowHost> CreateControlHost(HWND control);
// The Qt host of a dialog window: the dialog's own native window and its controls' widgets.
std::unique_ptr<WindowHost> CreateDialogHost(HWND dialog);
// Pixels per 4 dialog units across and per 8 down, from the dialog font.
Size DialogFontBaseUnits();
// The user moves the focus in the dialog with the keyboard: from now on its controls show
// the focus as the desktop's style draws a focus the keyboard moved (a mouse click alone
// shows none, as on the desktop).
void ShowKeyboardFocus(HWND dialog);
// True for a dialog run by DialogBox, false for a modeless one (and any other window).
bool IsModalDialog(HWND dialog);

}  // namespace platform::detail

#pragma once
// Dialogs built from templates (dialogtemplate.h). A modal dialog runs a nested loop over the
// program's queue until its procedure calls EndDialog; a modeless one lives beside its owner
// and gets its keyboard messages through IsDialogMessage, which the program's loop calls.
//
// A dialog procedure answers nonzero when it handled the message, zero to leave it to the
// dialog's default handling (WM_PAINT validates, WM_CLOSE becomes the Cancel command).

#include <optional>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "platform/forward.h"
#include "platform/message.h"

namespace platform {

using DLGPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Sent once the dialog and its controls exist, before it is shown: wParam the control that
// will get the focus, lParam the parameter given to DialogBox or CreateDialog. A nonzero
// answer gives that control the focus; zero means the procedure set the focus itself.
inline constexpr UINT WM_INITDIALOG = 0x0701;

// Runs the named dialog modally with `owner` as owner; returns what EndDialog was given, or -1
// when the template is unknown or the dialog could not be made or its loop was abandoned.
int DialogBox(std::string_view template_name, HWND owner, DLGPROC procedure, LPARAM param = 0);
// Makes the named dialog modeless and shows it; returns its window, or 0.
HWND CreateDialog(std::string_view template_name, HWND owner, DLGPROC procedure, LPARAM param = 0);
// Ends a modal dialog with `result` (the dialog goes when its loop returns); a modeless dialog
// is destroyed with DestroyWindow instead. False when `dialog` is no dialog.
bool EndDialog(HWND dialog, int result);
// True when `hwnd` is a dialog made by this layer.
bool IsDialog(HWND hwnd);

// The dialog's keyboard handling, for a message the loop took: key messages for the dialog
// or one of its controls are handled here (Tab and Shift+Tab move the focus through the tab
// stops, the arrows move it within a group of buttons, Enter presses the default push button
// or sends IDOK, Escape sends IDCANCEL) or passed on to the control. True when it took the
// message, which the loop then neither translates nor dispatches.
bool IsDialogMessage(HWND dialog, const MSG& msg);

// Controls by identifier.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Sets a control's text as the program does: an edit box notifies EN_UPDATE and EN_CHANGE.
bool SetDlgItemText(HWND dialog, int id, std::string_view text);
// The control's text, cut to at most `max_bytes` bytes on a character boundary.
std::string GetDlgItemText(HWND dialog, int id, std::size_t max_bytes = std::string::npos);
bool SetDlgItemInt(HWND dialog, int id, int value);
// The control's text as a signed decimal number (blanks before it allowed); nullopt when it
// is no such number or lies outside -32768 to 32767.
std::optional<int> GetDlgItemInt(HWND dialog, int id);
// Checks `check` and clears the other buttons from `first` to `last`.
bool CheckRadioButton(HWND dialog, int first, int last, int check);
bool CheckDlgButton(HWND dialog, int id, bool check);
bool IsDlgButtonChecked(HWND dialog, int id);

// The directory listing for dialogs: fills list box `list_id` with the names of the ordinary
// files (no directories, hidden or read-only files) of the current directory that match the
// pattern ("*" and "?" wildcards, case ignored), and shows the current directory's path in
// static text `path_id` (0: none). Returns the number of names listed, -1 when there is no
// such list.
int DlgDirList(HWND dialog, std::string_view pattern, int list_id, int path_id);
// The name selected in a list filled by DlgDirList; nullopt when none is selected.
std::optional<std::string> DlgDirSelect(HWND dialog, int list_id);

// Converts a rectangle in the dialog's units to client pixels.
Rect MapDialogRect(HWND dialog, Rect units);
// Pixels per 4 dialog units across and per 8 dialog units down: the dialog font's average
// character width and height.
Size DialogBaseUnits();

// The next (or previous) control with a tab stop after `control`, wrapping round.
HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);

}  // namespace platform

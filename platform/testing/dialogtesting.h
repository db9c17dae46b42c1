#pragma once
// The test side of dialogs: press their buttons, type into their controls and click their
// list entries by identifier, through the same Qt widgets as real input, and read back what
// the controls show. Input is queued like real input: it takes effect when the loop (a modal
// dialog's own loop, or PumpUntilIdle) reaches it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/forward.h"
#include "platform/message.h"
#include "platform/surface.h"

namespace platform::testing {

// The dialog made last that still exists, or 0.
HWND ActiveDialog();

// A mouse click in the middle of the control (a button, an edit box, a list).
void ClickControl(HWND dialog, int id);
// A click, or a double click, on entry `index` of a list or combo box.
void ClickListEntry(HWND dialog, int id, int index);
void DoubleClickListEntry(HWND dialog, int id, int index);
// Clicks into the control and types the text, one key per character; "\b" is Backspace.
void TypeText(HWND dialog, int id, std::string_view text);
// A key press and release in the dialog, going to the control with the focus.
void DialogKey(HWND dialog, WPARAM vk, std::string_view text = {}, bool shift = false);
// The same with modifier keys held: KF_SHIFT, KF_CONTROL, KF_ALT of message.h.
void DialogChord(HWND dialog, WPARAM vk, LPARAM modifiers, std::string_view text = {});
// Presses the mouse at one point of an edit box's text and lets it go at another, as in a
// selection drag; the points are fractions (0 to 1) of the box's width.
void DragInEdit(HWND dialog, int id, double from, double to);
// The text selected in an edit box (or a combo box's edit).
std::string EditSelection(HWND dialog, int id);
// A click on a part of a scroll bar control (SB_LINELEFT, SB_LINERIGHT, SB_PAGELEFT, ...).
void ClickScrollBarControl(HWND dialog, int id, WPARAM code);
// Drags the thumb through the positions and lets it go.
void DragScrollBarControl(HWND dialog, int id, const std::vector<int>& positions);

// What the control shows: its text (an edit box, button, static text, a combo box's edit).
std::string ControlText(HWND dialog, int id);
bool ControlEnabled(HWND dialog, int id);
bool ControlChecked(HWND dialog, int id);
// The entries of a list or combo box, the indices of its selected entries, its top entry.
std::vector<std::string> ListEntries(HWND dialog, int id);
std::vector<int> ListSelection(HWND dialog, int id);
int ListTopIndex(HWND dialog, int id);
// The thumb position a scroll bar control shows.
int ScrollBarControlPos(HWND dialog, int id);
// The texts the dialog's controls cannot show whole, as "id: text": a label, button or radio
// button narrower than its text, a list entry wider than its list that no scrolling across
// brings into view. Edit boxes scroll their text and are not counted.
std::vector<std::string> CutTexts(HWND dialog);
// The texts the dialog's controls show shortened with "..." to fit (a label, button or radio
// button whose shown text is not the whole of its text), as "id: shown text".
std::vector<std::string> ShortenedTexts(HWND dialog);
// The dialog as the screen shows it: its picture with every control drawn by Qt.
Surface DialogPicture(HWND dialog);
// Writes that picture as a PNG file; false when it cannot be written.
bool SaveDialogPicture(HWND dialog, const std::string& path);

}  // namespace platform::testing

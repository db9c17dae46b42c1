#include "shell/programreporter.h"

#include <array>

#include "mapview/handles.h"
#include "platform/cursor.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "resources/commandids.h"

using namespace platform;

namespace shell {

void ProgramReporter::Fatal(HWND owner, std::string_view text) {
    if (ending_)
        return;
    ending_ = true;
    MessageBox(owner, text, "Terravex Fatal Error", MB_OK | MB_ICONEXCLAMATION);
    // The program ends as closing its window ends it (the scratch file goes, then the quit
    // request), once the caller has given up: it may still be walking the selection that the
    // close releases. Before the main window exists there is nothing of the map's to close.
    const HWND main_window = mapview::Windows().main_window;
    if (!main_window || !PostMessage(main_window, WM_CLOSE, 0, 0))
        PostQuitMessage(0);
}

HWND ProgramReporter::DefaultOwner() const {
    return mapview::Windows().main_window;
}

void ProgramReporter::Notice(HWND owner, std::string_view text) {
    MessageBox(owner ? owner : mapview::Windows().main_window, text, "Terravex",
               MB_OK | MB_ICONEXCLAMATION);
}

// The map is reloaded when the program's loop next takes a message (StartProgram's filter);
// the note makes sure that one comes.
void ProgramReporter::MapFilesChanged() {
    if (mapview::Windows().main_window)
        PostMessage(mapview::Windows().main_window, WM_COMMAND, note::kMapFilesChanged, 0);
}

// The ribbon receives each status text as WM_COMMAND; lParam points to a std::string_view
// that lives while the message is handled.
void ProgramReporter::Status(int line, std::string_view text) {
    static constexpr std::array<int, 4> kIds{note::kStatusLine1, note::kStatusLine2,
                                             note::kStatusLine3, note::kStatusLine4};
    if (line < 1 || line > 4 || !mapview::Windows().ribbon)
        return;
    SendMessage(mapview::Windows().ribbon, WM_COMMAND, WPARAM(kIds[std::size_t(line - 1)]),
                reinterpret_cast<LPARAM>(&text));
}

void ProgramReporter::BeginWait() {
    if (wait_depth_++ == 0)
        before_wait_ = SetCursor(LoadCursor(IDC_WAIT));
}

void ProgramReporter::EndWait() {
    if (wait_depth_ > 0 && --wait_depth_ == 0)
        SetCursor(before_wait_);
}

}  // namespace shell

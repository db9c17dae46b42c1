/*
 * Shows a message box as a Qt dialog and translates between the MB_ flags and the ID answers. The
 * flags choose the icon, the buttons and the answers for Enter and Escape. ShowBox then runs a
 * modal loop until the box is finished or gone, and turns the clicked button back into an answer.
 * MessageBox is the way in: it makes sure of the application, lets test hooks take over, and gives
 * memory back afterwards.
 */
#include "platform/msgbox.h"

#include <QMessageBox>
#include <QPointer>
#include <memory>

#include "platform/application.h"
#include "platform/base/testhooks.h"
#include "platform/heaptrim.h"
#include "platform/msgboxanswers.h"
#include "platform/qtframe.h"
#include "platform/queue.h"
#include "platform/windowtable.h"
#include "platform/xlibrecords.h"

namespace platform {
namespace detail {

int DefaultAnswer(UINT flags) {
    // The second button is No in both Yes/No types, even when Cancel is there as a third. A box
    // with OK alone ignores the flag.
    const bool second_is_default = (flags & MB_DEFBUTTON2) != 0;
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return second_is_default ? IDCANCEL : IDOK;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return second_is_default ? IDNO : IDYES;
        default:
            return IDOK;
    }
}

// The answer for a box that ends without a choice: Cancel where the box has it, No for MB_YESNO,
// and OK when that is the only button.
int EscapeAnswer(UINT flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        default:
            return IDOK;
    }
}

}  // namespace detail

namespace {

using detail::DefaultAnswer;
using detail::EscapeAnswer;

QMessageBox::Icon IconOf(UINT flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Must stay in step with DefaultAnswer and EscapeAnswer, whose results have to name buttons that
// the box really has.
QMessageBox::StandardButtons ButtonsOf(UINT flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MB_YESNO:
            return QMessageBox::Yes | QMessageBox::No;
        case MB_YESNOCANCEL:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::StandardButton StandardButtonOf(int answer) {
    switch (answer) {
        case IDCANCEL:
            return QMessageBox::Cancel;
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

// A value outside the four buttons, such as NoButton, counts as an escape.
int AnswerOf(QMessageBox::StandardButton button, UINT flags) {
    switch (button) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return EscapeAnswer(flags);
    }
}

QString FromUtf8(std::string_view text) {
    // The length is passed along because a string view need not end in a zero.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A real modal box; our own loop keeps serving the queue while it is open.
int ShowBox(HWND owner, std::string_view text, std::string_view caption, UINT flags) {
    // The owner's frame holds the box; if the owner is destroyed while the box is open, Qt
    // deletes the box with it, and the box counts as escaped.
    auto made =
        std::make_unique<QMessageBox>(IconOf(flags), FromUtf8(caption), FromUtf8(text),
                                      ButtonsOf(flags), detail::FrameOf(detail::TopLevelOf(owner)));
    // Turns null by itself when Qt deletes the box, which the owning pointer cannot notice.
    const QPointer<QMessageBox> box(made.get());
    box->setDefaultButton(StandardButtonOf(DefaultAnswer(flags)));
    box->setEscapeButton(StandardButtonOf(EscapeAnswer(flags)));
    box->setWindowModality(Qt::ApplicationModal);
    bool finished = false;
    QObject::connect(box, &QMessageBox::finished, [&finished](int) { finished = true; });
    box->show();
    // The second condition ends the loop when the box was deleted, since no finished signal may
    // come then.
    const ModalEnd end = RunModalLoop([&finished, &box] { return finished || !box; });
    // The loop can also end for another reason with the box still on screen, so it is hidden
    // before the keys go back to the focus window.
    if (box)
        box->hide();
    detail::GiveKeysToFocusWindow();
    if (!box) {
        // Qt has already deleted the object, so ownership is given up; letting the pointer go out
        // of scope would delete it a second time.
        [[maybe_unused]] QMessageBox* gone = made.release();
        return EscapeAnswer(flags);
    }
    // The loop was ended by something other than the box, so there is no choice to read.
    if (end != ModalEnd::Done)
        return EscapeAnswer(flags);
    return box->clickedButton() ? AnswerOf(box->standardButton(box->clickedButton()), flags)
                                : EscapeAnswer(flags);
}

}  // namespace

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT flags) {
    EnsureApplication();
    // The hook is handed ShowBox as well, so it can put up the real box or answer on its own.
    if (detail::TestHooks* hooks = detail::Hooks())
        return hooks->MessageBox(owner, text, caption, flags, ShowBox);
    const int answer = ShowBox(owner, text, caption, flags);
    // The box has gone; libX11 still holds records of its title, the heap the pages it took.
    detail::ReleaseXlibRecords();
    // Comes after the Xlib records are released, so that memory freed there can be returned too.
    detail::ReturnFreeHeapPages();
    return answer;
}

}  // namespace platform

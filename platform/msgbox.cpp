#include "platform/msgbox.h"

#include <QMessageBox>
#include <QPointer>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/qtframe.h"
#include "platform/queue.h"
#include "platform/testing.h"
#include "platform/windowtable.h"

namespace platform {
namespace {

struct BoxLog {
    std::deque<int> answers;
    std::vector<testing::MessageBoxRecord> shown;
};

BoxLog& TheLog() {
    static BoxLog log;
    return log;
}

bool SecondIsDefault(UINT flags) {
    return (flags & MB_DEFBUTTON2) != 0;
}

int DefaultAnswer(UINT flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return SecondIsDefault(flags) ? IDCANCEL : IDOK;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return SecondIsDefault(flags) ? IDNO : IDYES;
        default:
            return IDOK;
    }
}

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
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A real modal box; our own loop keeps serving the queue while it is open.
int ShowBox(HWND owner, std::string_view text, std::string_view caption, UINT flags) {
    // The owner's frame holds the box; if the owner is destroyed while the box is open, Qt
    // deletes the box with it, and the box counts as escaped.
    auto made =
        std::make_unique<QMessageBox>(IconOf(flags), FromUtf8(caption), FromUtf8(text),
                                      ButtonsOf(flags), detail::FrameOf(detail::TopLevelOf(owner)));
    const QPointer<QMessageBox> box(made.get());
    box->setDefaultButton(StandardButtonOf(DefaultAnswer(flags)));
    box->setEscapeButton(StandardButtonOf(EscapeAnswer(flags)));
    box->setWindowModality(Qt::ApplicationModal);
    bool finished = false;
    QObject::connect(box, &QMessageBox::finished, [&finished](int) { finished = true; });
    box->show();
    const ModalEnd end = RunModalLoop([&finished, &box] { return finished || !box; });
    if (!box) {
        [[maybe_unused]] QMessageBox* gone = made.release();
        return EscapeAnswer(flags);
    }
    if (end != ModalEnd::Done)
        return EscapeAnswer(flags);
    return box->clickedButton() ? AnswerOf(box->standardButton(box->clickedButton()), flags)
                                : EscapeAnswer(flags);
}

}  // namespace

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT flags) {
    EnsureApplication();
    BoxLog& log = TheLog();
    int answer = 0;
    if (!log.answers.empty()) {
        answer = log.answers.front();
        log.answers.pop_front();
    } else if (detail::IsOffscreen()) {
        answer = DefaultAnswer(flags);
    } else {
        answer = ShowBox(owner, text, caption, flags);
    }
    log.shown.push_back({owner, std::string(caption), std::string(text), flags, answer});
    return answer;
}

namespace testing {

void AnswerMessageBoxes(std::initializer_list<int> answers) {
    TheLog().answers.insert(TheLog().answers.end(), answers.begin(), answers.end());
}

const std::vector<MessageBoxRecord>& MessageBoxesShown() {
    return TheLog().shown;
}

void ResetMessageBoxes() {
    TheLog().answers.clear();
    TheLog().shown.clear();
}

}  // namespace testing
}  // namespace platform

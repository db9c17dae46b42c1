// Edit boxes: a line edit.
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdint>

#include "platform/qtcontrol.h"

namespace platform::detail {
namespace {

// Wraps a QLineEdit and keeps the window's caption equal to its text. Keys arrive as messages and
// are forwarded to the widget, whose textEdited signal leads to Edited, which stores the caption
// and notifies the dialog. SetText does the same for text set by the program.
class EditControl final : public Control {
public:
    EditControl(HWND hwnd, UINT style, QWidget* parent, std::string_view text)
        : Control(hwnd, ControlKind::Edit, style), edit_(new QLineEdit(parent)) {
        edit_->setGeometry(Geometry());
        edit_->setText(ToQString(text));
        SetCaption(text);
        QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] { Edited(); });
    }
    // The control deletes the widget itself, which also takes it off its Qt parent; this has to
    // happen while that parent still lives.
    ~EditControl() override { delete edit_; }

    QWidget* widget() override { return edit_; }
    bool WantsArrows() const override { return true; }
    QLineEdit* edit() { return edit_; }

    void SetText(std::string_view text) override {
        {
            const QSignalBlocker blocker(edit_);
            edit_->setText(ToQString(text));
        }
        // Stored before the notices, since the dialog handles them at once and may read the text.
        SetCaption(text);
        Notify(EN_UPDATE, true);
        Notify(EN_CHANGE, true);
    }
    void FocusGained() override {
        // With the base class's Tab reason, QLineEdit would select its whole text.
        edit_->setFocus(Qt::OtherFocusReason);
        Notify(EN_SETFOCUS, true);
    }
    void FocusLost() override {
        edit_->deselect();
        Notify(EN_KILLFOCUS, true);
    }
    void KeyDown(WPARAM vk, LPARAM typed) override {
        if (IsTypedCharacter(typed))
            return;  // WM_CHAR brings it
        // Backspace (0x08) comes this way, as Char ignores codes below 0x20.
        if (const int key = QtKeyOf(vk))
            ForwardKey(edit_, key, {});
    }
    void Char(LPARAM typed) override {
        if (!IsTypedCharacter(typed))
            return;
        const QString text = TypedText(typed);
        if (limit_ > 0) {
            // Typing replaces the selection, so selected text does not count. With limit 5 and
            // "hello", a letter is dropped (5 + 1 > 5), but with "ell" selected it fits (2 + 1).
            const qsizetype kept = edit_->text().size() - edit_->selectedText().size();
            if (kept + text.size() > limit_)
                return;
        }
        ForwardKey(edit_, Qt::Key_unknown, text);
    }
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case EM_LIMITTEXT:
                limit_ = static_cast<int>(wParam);
                return 1;
            case EM_SETSEL: {
                const int start = LoWord(lParam);
                // Read as signed, so 0xFFFF becomes -1 and selects to the end of the text. A start
                // past the stop gives an empty selection.
                const int end = static_cast<std::int16_t>(HiWord(lParam));
                const int length = static_cast<int>(edit_->text().size());
                const int stop = end < 0 ? length : std::min(end, length);
                edit_->setSelection(std::min(start, stop), stop - std::min(start, stop));
                return 1;
            }
            case EM_GETSEL: {
                const int start =
                    edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
                return MakeLong(start, start + static_cast<int>(edit_->selectedText().size()));
            }
            default:
                return 0;
        }
    }

private:
    void Edited() {
        SetCaption(FromQString(edit_->text()));
        // At once if a forwarded key caused the edit, otherwise through the queue.
        Notify(EN_UPDATE, ForwardingKey());
        Notify(EN_CHANGE, ForwardingKey());
    }

    QLineEdit* edit_;
    // Counted in UTF-16 units; 0 means no limit, and only typing is checked against it.
    int limit_ = 0;
};

}  // namespace

std::unique_ptr<Control> MakeEditControl(HWND hwnd, UINT style, QWidget* parent,
                                         std::string_view text) {
    return std::make_unique<EditControl>(hwnd, style, parent, text);
}

}  // namespace platform::detail

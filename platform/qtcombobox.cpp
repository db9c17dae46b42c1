// Simple combo boxes: an edit box over a list that is always shown.
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/qtcontrol.h"
#include "platform/qtentrylist.h"

namespace platform::detail {
namespace {

// Puts an edit box above a list in one container widget and makes the pair answer as a single
// control. Qt's signals carry the user's choice or typing into the caption and a CBN_
// notification, while CB_ messages arrive in Handle and go mostly to EntryList, which works on the
// same list. KeyDown and Char split the keyboard between the two widgets.
class ComboBoxControl final : public Control, public EntryList {
public:
    // Bases are built before members, so the list starts without a parent and comes under box_
    // only in the body.
    ComboBoxControl(HWND hwnd, UINT style, QWidget* parent, std::string_view text)
        : Control(hwnd, ControlKind::ComboBox, style),
          EntryList(new QListWidget(), (style & CBS_SORT) != 0),
          box_(new QWidget(parent)),
          edit_(new QLineEdit(box_)) {
        box_->setGeometry(Geometry());
        auto* layout = new QVBoxLayout(box_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(edit_);
        layout->addWidget(list_);
        list_->setParent(box_);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        edit_->setText(ToQString(text));
        SetCaption(text);
        // When the selection becomes empty the edit box keeps its text, but CBN_SELCHANGE is sent
        // all the same.
        QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] {
            const QList<QListWidgetItem*> chosen = list_->selectedItems();
            if (!chosen.isEmpty()) {
                edit_->setText(chosen.front()->text());
                SetCaption(FromQString(edit_->text()));
            }
            Notify(CBN_SELCHANGE, ForwardingKey());
        });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, list_,
                         [this] { Notify(CBN_DBLCLK, false); });
        // textEdited fires for the user's edits and not for setText, so text set by the program or
        // copied from the list sends no CBN_EDITCHANGE.
        QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] {
            SetCaption(FromQString(edit_->text()));
            Notify(CBN_EDITCHANGE, ForwardingKey());
        });
    }
    // edit_ and list_ are children of box_ and are deleted with it.
    ~ComboBoxControl() override { delete box_; }

    QWidget* widget() override { return box_; }
    QListWidget* list() override { return list_; }
    bool WantsArrows() const override { return true; }

    void SetText(std::string_view text) override {
        const QSignalBlocker blocker(edit_);
        edit_->setText(ToQString(text));
        SetCaption(text);
    }
    void FocusGained() override { edit_->setFocus(Qt::OtherFocusReason); }
    // The arrow and page keys move through the list although the edit box has the focus; others,
    // such as VK_HOME, act on the edit box. A key that types a character is left to Char, which
    // forwards its text.
    void KeyDown(WPARAM vk, LPARAM typed) override {
        if (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT) {
            ForwardKey(list_, QtKeyOf(vk), {});
            return;
        }
        if (!IsTypedCharacter(typed))
            if (const int key = QtKeyOf(vk))
                ForwardKey(edit_, key, {});
    }
    void Char(LPARAM typed) override {
        if (IsTypedCharacter(typed))
            ForwardKey(edit_, Qt::Key_unknown, TypedText(typed));
    }
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case CB_ADDSTRING:
                return Add(lParam);
            case CB_DELETESTRING:
                return Delete(wParam);
            case CB_RESETCONTENT:
                Reset();
                return 0;
            case CB_GETCOUNT:
                return Count();
            case CB_GETLBTEXT:
                return Text(wParam, lParam);
            case CB_FINDSTRING:
                return Find(wParam, lParam);
            case CB_SETITEMDATA:
                return SetData(wParam, lParam);
            case CB_GETITEMDATA:
                return Data(wParam);
            // The text is copied here rather than left to the selection signal, which stays silent
            // when the entry is already selected: after the user has typed over it, choosing it
            // again still restores its text.
            case CB_SETCURSEL: {
                const LRESULT r = SetCurrent(wParam);
                if (const QListWidgetItem* item = Item(wParam)) {
                    const QSignalBlocker blocker(edit_);
                    edit_->setText(item->text());
                    SetCaption(FromQString(item->text()));
                }
                return r;
            }
            case CB_GETCURSEL:
                return Current();
            default:
                return 0;
        }
    }

private:
    // Must stay declared before edit_, whose initializer takes it as parent.
    QWidget* box_;
    QLineEdit* edit_;
};

}  // namespace

std::unique_ptr<Control> MakeComboBoxControl(HWND hwnd, UINT style, QWidget* parent,
                                             std::string_view text) {
    return std::make_unique<ComboBoxControl>(hwnd, style, parent, text);
}

}  // namespace platform::detail

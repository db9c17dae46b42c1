// Buttons: push buttons, the default push button and radio buttons.
#include <QAbstractButton>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <vector>

#include "platform/qtcontrol.h"

namespace platform::detail {
namespace {

class AutoRadioButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // A click checks the button; clearing the others of the group is the control's part.
    void nextCheckState() override { setChecked(true); }
};

// The style draws a focused push button as it draws the default one: the button with the
// focus gets the style's focus frame inside it too, so that the focus shows on the default
// button as well.
class FocusFramePushButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QStyleOptionButton button;
        initStyleOption(&button);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &button, this);
        option.backgroundColor = palette().color(QPalette::Button);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

class ButtonControl final : public Control {
public:
    ButtonControl(HWND hwnd, ControlKind kind, UINT style, QWidget* parent, std::string_view text)
        : Control(hwnd, kind, style) {
        if (kind == ControlKind::RadioButton) {
            auto* radio = new AutoRadioButton(ToQString(text), parent);
            radio->setAutoExclusive(false);
            button_ = radio;
        } else {
            auto* push = new FocusFramePushButton(ToQString(text), parent);
            push->setAutoDefault(false);
            push->setDefault(kind == ControlKind::DefPushButton);
            button_ = push;
        }
        button_->setGeometry(Geometry());
        SetCaption(text);
        text_ = ToQString(text);
        Fit();
        QObject::connect(button_, &QAbstractButton::clicked, button_, [this] {
            if (this->kind() == ControlKind::RadioButton)
                ClearOthersOfGroup();
            Notify(BN_CLICKED, false);
        });
    }
    ~ButtonControl() override { delete button_; }

    QWidget* widget() override { return button_; }
    QAbstractButton* button() { return button_; }

    void SetText(std::string_view text) override {
        text_ = ToQString(text);
        SetCaption(text);
        Fit();
    }
    void Place() override {
        Control::Place();
        Fit();
    }
    // A push button with the focus is the one Enter presses: it shows as the default, and the
    // template's default button shows plain meanwhile, as the desktop's dialogs do.
    void FocusGained() override {
        Control::FocusGained();
        ShowDefaultButton(true);
    }
    void FocusLost() override { ShowDefaultButton(false); }
    void KeyUp(WPARAM vk) override {
        if (vk == VK_SPACE && button_->isEnabled())
            button_->click();
    }
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM) override {
        switch (message) {
            case BM_SETCHECK:
                button_->setChecked(wParam != 0);
                return 0;
            case BM_GETCHECK:
                return button_->isChecked() ? 1 : 0;
            default:
                return 0;
        }
    }
    // Checks this button and clears the other radio buttons of its group.
    void ClearOthersOfGroup();
    // Gives the default look to this push button while it has the focus, else to the
    // template's default button.
    void ShowDefaultButton(bool focused);

private:
    // A text too wide for its button (a database's name of wide letters beside the next
    // column) ends in "..." within the button, and shows whole as the tip.
    void Fit();

    QAbstractButton* button_ = nullptr;
    QString text_;  // the whole text, as the program set it
};

void ButtonControl::ClearOthersOfGroup() {
    const HWND dialog = GetParent(hwnd());
    const WindowEntry* d = FindWindow(dialog);
    if (!d)
        return;
    // The group: the run of controls from one with WS_GROUP up to the next one with it.
    std::vector<HWND> group;
    for (HWND child : d->children) {
        if ((GetWindowStyle(child) & WS_GROUP) && !group.empty()) {
            if (std::find(group.begin(), group.end(), hwnd()) != group.end())
                break;
            group.clear();
        }
        group.push_back(child);
    }
    for (HWND other : group) {
        Control* c = ControlOf(other);
        if (other != hwnd() && c && c->kind() == ControlKind::RadioButton)
            c->Handle(BM_SETCHECK, 0, 0);
    }
    button_->setChecked(true);
}

void ButtonControl::Fit() {
    button_->setText(text_);
    button_->setToolTip(QString());
    const QFontMetrics metrics = button_->fontMetrics();
    // What the button needs beside its text: a radio button its indicator and the spacing, a
    // push button the few pixels of its frame (its size hint has a least width instead).
    const int beside = kind() == ControlKind::RadioButton
                           ? button_->sizeHint().width() - metrics.horizontalAdvance(text_)
                           : 6;
    const int room = button_->width() - beside;
    if (room <= 0 || metrics.horizontalAdvance(text_) <= room)
        return;
    button_->setText(metrics.elidedText(text_, Qt::ElideRight, room));
    button_->setToolTip(text_);
}

void ButtonControl::ShowDefaultButton(bool focused) {
    if (kind() == ControlKind::RadioButton)
        return;
    const WindowEntry* d = FindWindow(GetParent(hwnd()));
    if (!d)
        return;
    for (HWND child : d->children) {
        Control* c = ControlOf(child);
        auto* push = c ? qobject_cast<QPushButton*>(c->widget()) : nullptr;
        if (push)
            push->setDefault(focused ? child == hwnd() : c->kind() == ControlKind::DefPushButton);
    }
}

}  // namespace

std::unique_ptr<Control> MakeButtonControl(HWND hwnd, ControlKind kind, UINT style, QWidget* parent,
                                           std::string_view text) {
    return std::make_unique<ButtonControl>(hwnd, kind, style, parent, text);
}

}  // namespace platform::detail

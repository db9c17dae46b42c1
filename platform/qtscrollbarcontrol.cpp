// Scroll bar controls: a horizontal bar that reports WM_HSCROLL to its dialog.
#include <QAbstractSlider>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "platform/qtcontrol.h"

namespace platform::detail {
namespace {

// Desktop styles draw no focus on a scroll bar: the bar with the focus gets the style's own
// focus frame around it, which the style shows once the keyboard has moved the focus.
class FocusFrameScrollBar final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    // The frame is drawn after the bar, since the bar's own painting would cover it.
    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

class ScrollBarControl final : public Control {
public:
    ScrollBarControl(HWND hwnd, UINT style, QWidget* parent)
        : Control(hwnd, ControlKind::HScrollBar, style),
          bar_(new FocusFrameScrollBar(Qt::Horizontal, parent)) {
        bar_->setGeometry(Geometry());
        // Until the program sends SBM_SETRANGE there is nothing to scroll, in line with the zero
        // min_, max_ and pos_.
        bar_->setRange(0, 0);
        QObject::connect(bar_, &QAbstractSlider::actionTriggered, bar_,
                         [this](int action) { Triggered(action); });
        QObject::connect(bar_, &QAbstractSlider::sliderReleased, bar_, [this] { Released(); });
    }
    ~ScrollBarControl() override { delete bar_; }

    QWidget* widget() override { return bar_; }
    QScrollBar* bar() override { return bar_; }
    bool WantsArrows() const override { return true; }

    // Keys do not go to the Qt bar; they become scroll codes for the dialog. Both reports are sent
    // at once, so the second reads pos_ after the dialog has handled the first: from 4, a right
    // arrow reports 4, and if the dialog answers with SBM_SETPOS 5, the end report carries 5.
    void KeyDown(WPARAM vk, LPARAM) override {
        WPARAM code = SB_ENDSCROLL;
        switch (vk) {
            case VK_LEFT:
                code = SB_LINELEFT;
                break;
            case VK_RIGHT:
                code = SB_LINERIGHT;
                break;
            case VK_PRIOR:
                code = SB_PAGELEFT;
                break;
            case VK_NEXT:
                code = SB_PAGERIGHT;
                break;
            default:
                return;
        }
        Report(code, pos_, true);
        Report(SB_ENDSCROLL, pos_, true);
    }
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case SBM_SETRANGE: {
                min_ = static_cast<int>(wParam);
                // A maximum below the minimum is raised to it, so 10 and 3 become 10 to 10.
                // std::clamp needs its bounds in order, here and in SBM_SETPOS.
                max_ = std::max(min_, static_cast<int>(lParam));
                pos_ = std::clamp(pos_, min_, max_);
                Sync();
                return 1;
            }
            case SBM_SETPOS: {
                // The caller gets the old position back, so it must be kept before the new one
                // replaces it.
                const int previous = pos_;
                pos_ = std::clamp(static_cast<int>(wParam), min_, max_);
                Sync();
                return previous;
            }
            case SBM_GETPOS:
                return pos_;
            case SBM_GETRANGE:
                return MakeLong(min_, max_);
            default:
                return 0;
        }
    }

private:
    // Brings the Qt bar in line with min_, max_ and pos_, without signals. The page step is a
    // tenth of the range but at least 1: 0 to 255 gives 25, 0 to 5 gives 1.
    void Sync() {
        const QSignalBlocker blocker(bar_);
        bar_->setRange(min_, max_);
        bar_->setPageStep(std::max(1, (max_ - min_) / 10));
        // While the user holds the thumb, the bar keeps the user's position; setting it would pull
        // the thumb from under the mouse.
        if (!bar_->isSliderDown())
            bar_->setValue(pos_);
    }
    // Sending runs the dialog's handler before this returns; posting only queues the message.
    // Reports from Qt's signals are posted, so that the dialog's code does not run inside a Qt
    // handler.
    void Report(WPARAM code, int position, bool at_once) const {
        const HWND dialog = GetParent(hwnd());
        const LPARAM param = MakeControlScrollParam(position, hwnd());
        if (at_once)
            SendMessage(dialog, WM_HSCROLL, code, param);
        else
            PostMessage(dialog, WM_HSCROLL, code, param);
    }
    // Qt emits actionTriggered when the slider position has moved but the value has not followed
    // yet. Setting the slider position back to pos_ at this point therefore cancels the step, and
    // the dialog decides whether to scroll.
    void Triggered(int action) {
        WPARAM code = SB_ENDSCROLL;
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                code = SB_LINERIGHT;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                code = SB_LINELEFT;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = SB_PAGERIGHT;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = SB_PAGELEFT;
                break;
            case QAbstractSlider::SliderToMinimum:
                code = SB_LEFT;
                break;
            case QAbstractSlider::SliderToMaximum:
                code = SB_RIGHT;
                break;
            case QAbstractSlider::SliderMove:
                // A drag reports where the thumb is, not pos_, which changes only through
                // SBM_SETPOS or SBM_SETRANGE.
                Report(SB_THUMBTRACK, bar_->sliderPosition(), false);
                return;
            default:
                return;
        }
        // The bar moves only when the program sets its position.
        bar_->setSliderPosition(pos_);
        Report(code, pos_, false);
        if (!bar_->isSliderDown())
            Report(SB_ENDSCROLL, pos_, false);
    }
    // The final thumb position goes out before the end of the scroll, so the dialog receives them
    // in that order.
    void Released() {
        Report(SB_THUMBPOSITION, bar_->sliderPosition(), false);
        Report(SB_ENDSCROLL, pos_, false);
    }

    QScrollBar* bar_;
    int min_ = 0;
    int max_ = 0;
    // The position the program has set, kept within min_ and max_. During a drag the Qt bar may
    // show another one.
    int pos_ = 0;
};

}  // namespace

std::unique_ptr<Control> MakeScrollBarControl(HWND hwnd, UINT style, QWidget* parent) {
    return std::make_unique<ScrollBarControl>(hwnd, style, parent);
}

}  // namespace platform::detail

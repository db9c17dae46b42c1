// List boxes: single or multiple selection, optionally sorted, filled from a directory too.
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "platform/dirlist.h"
#include "platform/qtcontrol.h"
#include "platform/qtentrylist.h"

namespace platform::detail {
namespace {

// The style shows a list's focus on its current entry: a list with the focus and no current
// entry (an empty one) gets the style's focus frame around its inside.
class FocusFrameList final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void paintEvent(QPaintEvent* event) override {
        QListWidget::paintEvent(event);
        if (!hasFocus() || currentItem())
            return;
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = viewport()->rect();
        option.backgroundColor = palette().color(QPalette::Base);
        QPainter painter(viewport());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

class ListBoxControl final : public Control, public EntryList {
public:
    ListBoxControl(HWND hwnd, UINT style, QWidget* parent)
        : Control(hwnd, ControlKind::ListBox, style),
          EntryList(new FocusFrameList(parent), (style & LBS_SORT) != 0),
          multiple_((style & LBS_MULTIPLESEL) != 0) {
        list_->setGeometry(Geometry());
        list_->setSelectionMode(multiple_ ? QAbstractItemView::MultiSelection
                                          : QAbstractItemView::SingleSelection);
        QObject::connect(list_, &QListWidget::itemSelectionChanged, list_,
                         [this] { Notify(LBN_SELCHANGE, false); });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, list_,
                         [this] { Notify(LBN_DBLCLK, false); });
    }
    ~ListBoxControl() override { delete list_; }

    QWidget* widget() override { return list_; }
    QListWidget* list() override { return list_; }
    bool WantsArrows() const override { return true; }

    void KeyDown(WPARAM vk, LPARAM) override {
        if (const int key = QtKeyOf(vk))
            ForwardKey(list_, key, vk == VK_SPACE ? QStringLiteral(" ") : QString());
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case LB_ADDSTRING:
                return Add(lParam);
            case LB_ADDSTRINGS:
                return AddMany(lParam);
            case LB_INSERTSTRING:
                return InsertAt(wParam, lParam);
            case LB_DELETESTRING:
                return Delete(wParam);
            case LB_RESETCONTENT:
                Reset();
                return 0;
            case LB_GETCOUNT:
                return Count();
            case LB_GETTEXT:
                return Text(wParam, lParam);
            case LB_GETTEXTLEN:
                return Text(wParam, 0);
            case LB_FINDSTRING:
                return Find(wParam, lParam);
            case LB_SETITEMDATA:
                return SetData(wParam, lParam);
            case LB_GETITEMDATA:
                return Data(wParam);
            case LB_SETSEL:
                return SetSelected(wParam != 0, lParam);
            case LB_GETSEL: {
                const QListWidgetItem* item = Item(wParam);
                return item ? (item->isSelected() ? 1 : 0) : LB_ERR;
            }
            case LB_SETCURSEL:
                return multiple_ ? LB_ERR : SetCurrent(wParam);
            case LB_GETCURSEL:
                return multiple_ ? LB_ERR : Current();
            case LB_GETSELCOUNT:
                return multiple_ ? static_cast<LRESULT>(list_->selectedItems().size()) : LB_ERR;
            case LB_GETSELITEMS:
                return SelectedItems(wParam, lParam);
            case LB_GETCARETINDEX:
                return list_->currentRow() < 0 ? 0 : list_->currentRow();
            case LB_SETCARETINDEX: {
                if (!Valid(wParam))
                    return LB_ERR;
                const QSignalBlocker blocker(list_);
                list_->setCurrentRow(static_cast<int>(wParam), QItemSelectionModel::NoUpdate);
                return 0;
            }
            case LB_GETTOPINDEX:
                return TopIndex();
            case LB_SETTOPINDEX:
                return SetTopIndex(wParam);
            case LB_DIR:
                return AddFiles(lParam);
            default:
                return 0;
        }
    }

private:
    LRESULT SetSelected(bool select, LPARAM index) {
        if (!multiple_)
            return LB_ERR;
        const QSignalBlocker blocker(list_);
        if (index == -1) {
            // One range for the whole list: entry by entry costs the square of its length.
            if (select) {
                list_->selectAll();
            } else {
                list_->clearSelection();
            }
            return 0;
        }
        QListWidgetItem* item = Item(static_cast<WPARAM>(index));
        if (!item)
            return LB_ERR;
        item->setSelected(select);
        return 0;
    }
    LRESULT SelectedItems(WPARAM room, LPARAM lParam) const {
        if (!multiple_)
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        if (!out)
            return LB_ERR;
        int n = 0;
        for (int row = 0; row < list_->count() && n < static_cast<int>(room); ++row) {
            if (list_->item(row)->isSelected())
                out[n++] = row;
        }
        return n;
    }
    void Layout() const { list_->doItemsLayout(); }
    LRESULT TopIndex() const {
        Layout();
        return std::max(0, list_->verticalScrollBar()->value());
    }
    LRESULT SetTopIndex(WPARAM index) {
        if (!Valid(index))
            return LB_ERR;
        Layout();
        list_->verticalScrollBar()->setValue(static_cast<int>(index));
        return 0;
    }
    LRESULT AddFiles(LPARAM lParam) {
        const auto names = MatchingFiles(TextParam(lParam));
        LRESULT last = LB_ERR;
        for (const std::string& name : names) {
            const std::string_view view = name;
            last = Add(reinterpret_cast<LPARAM>(&view));
        }
        return last;
    }

    bool multiple_;
};

}  // namespace

std::unique_ptr<Control> MakeListBoxControl(HWND hwnd, UINT style, QWidget* parent) {
    return std::make_unique<ListBoxControl>(hwnd, style, parent);
}

}  // namespace platform::detail

// List boxes: single or multiple selection, optionally sorted, filled from a directory too.
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <vector>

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
    // The list paints itself first, so the frame lies on top of it. The painter opens on the
    // viewport, because a scroll area's paint events are meant for that inner widget and not for
    // the list itself.
    void paintEvent(QPaintEvent* event) override {
        QListWidget::paintEvent(event);
        if (!hasFocus() || currentItem())
            return;
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // initFrom took the size of the whole list; the painter works in the viewport's
        // coordinates, which leave out the border and the scroll bars.
        option.rect = viewport()->rect();
        option.backgroundColor = palette().color(QPalette::Base);
        QPainter painter(viewport());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

class ListBoxControl final : public Control, public EntryList {
public:
    // Both connections name the list as their context object, so they end with it and cannot call
    // into a control whose list is gone.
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
    // Deleting the list also takes it out of its Qt parent, so the parent does not delete it a
    // second time.
    ~ListBoxControl() override { delete list_; }

    QWidget* widget() override { return list_; }
    QListWidget* list() override { return list_; }
    bool WantsArrows() const override { return true; }

    // QtKeyOf gives 0 for a key it does not know, and such a key is dropped.
    void KeyDown(WPARAM vk, LPARAM) override {
        if (const int key = QtKeyOf(vk))
            ForwardKey(list_, key, vk == VK_SPACE ? QStringLiteral(" ") : QString());
    }

    // A message not listed here gives 0, not LB_ERR. The current-selection messages are refused
    // with LB_ERR in a multiple-selection list, and the count and list of selected entries in a
    // single-selection one.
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
            case LB_GETSEL:
                return Valid(wParam) ? (RowSelected(static_cast<int>(wParam)) ? 1 : 0) : LB_ERR;
            case LB_SETCURSEL:
                return multiple_ ? LB_ERR : SetCurrent(wParam);
            case LB_GETCURSEL:
                return multiple_ ? LB_ERR : Current();
            case LB_GETSELCOUNT:
                return multiple_ ? static_cast<LRESULT>(list_->selectedItems().size()) : LB_ERR;
            case LB_GETSELITEMS:
                return SelectedItems(wParam, lParam);
            case LB_GETCARETINDEX:
                // Qt has row -1 when there is no current entry; the caller gets 0 then, so an
                // empty list also answers 0.
                return list_->currentRow() < 0 ? 0 : list_->currentRow();
            case LB_SETCARETINDEX: {
                if (!Valid(wParam))
                    return LB_ERR;
                // NoUpdate moves the caret and leaves the selection as it is. The blocker keeps
                // the list's own signals from reporting this step as if the user had made it.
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
    // Works on multiple-selection lists only; index -1 means every entry. Blocking the list stops
    // itemSelectionChanged, and so LBN_SELCHANGE, for a change the program made itself. The
    // selection model is a separate object and stays unblocked, so the view still repaints.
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
        if (!Valid(static_cast<WPARAM>(index)))
            return LB_ERR;
        list_->selectionModel()->select(
            RowIndex(static_cast<int>(index)),
            select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
        return 0;
    }
    // Writes the selected rows in ascending order and returns how many it wrote. With ranges 5 to
    // 6 and 1 to 2 and a room of 3, it writes 1, 2, 5 and returns 3.
    LRESULT SelectedItems(WPARAM room, LPARAM lParam) const {
        if (!multiple_)
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        if (!out)
            return LB_ERR;
        // From the selection's ranges of rows: it costs what is selected, not the list.
        std::vector<int> rows;
        for (const QItemSelectionRange& range : list_->selectionModel()->selection()) {
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.push_back(row);
        }
        // Ranges come in no promised order. The sort must precede unique, which drops only equal
        // neighbours.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        // A room that is negative as an int counts as 0, so nothing is written. The caller's array
        // must hold at least the number of ints it names.
        const std::size_t n =
            std::min(rows.size(), static_cast<std::size_t>(std::max(0, static_cast<int>(room))));
        std::copy_n(rows.begin(), n, out);
        return static_cast<LRESULT>(n);
    }
    // Rows are looked at through the model by their number: an item asked for its own
    // selection searches the whole list for its row once an insertion has moved it.
    QModelIndex RowIndex(int row) const { return list_->model()->index(row, 0); }
    bool RowSelected(int row) const { return list_->selectionModel()->isSelected(RowIndex(row)); }
    // Qt puts off the layout after entries change. Until it is done the scroll bar still has its
    // old range, so a top row read or set then could be wrong; TopIndex and SetTopIndex therefore
    // call this first.
    void Layout() const { list_->doItemsLayout(); }
    LRESULT TopIndex() const {
        Layout();
        // The scroll bar's value serves as a row number, which holds as long as the view scrolls
        // by whole entries and not by pixels.
        return std::max(0, list_->verticalScrollBar()->value());
    }
    LRESULT SetTopIndex(WPARAM index) {
        if (!Valid(index))
            return LB_ERR;
        Layout();
        // The bar limits the value to its range: with 100 entries and 10 in view, asking for row
        // 95 puts row 90 at the top, and the result is still 0.
        list_->verticalScrollBar()->setValue(static_cast<int>(index));
        return 0;
    }
    // Gives the result of the last Add, or LB_ERR when no name matches. In a sorted list that
    // result need not be the last row.
    LRESULT AddFiles(LPARAM lParam) {
        const auto names = MatchingFiles(TextParam(lParam));
        LRESULT last = LB_ERR;
        for (const std::string& name : names) {
            // Text travels in an lParam as the address of a string_view, so the view needs a name
            // and must live until Add returns.
            const std::string_view view = name;
            last = Add(reinterpret_cast<LPARAM>(&view));
        }
        return last;
    }

    // Fixed at creation together with the widget's selection mode; the two must agree, since the
    // messages are accepted or refused by this flag.
    bool multiple_;
};

}  // namespace

std::unique_ptr<Control> MakeListBoxControl(HWND hwnd, UINT style, QWidget* parent) {
    return std::make_unique<ListBoxControl>(hwnd, style, parent);
}

}  // namespace platform::detail

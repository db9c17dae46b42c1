// The dialog controls: each is a child window of its dialog, shown by a native Qt widget.
// The window table holds what the program sees (identifier, text, style, focus); the widget
// holds the rest (entries, selection, check state, scroll position).
#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "platform/dialoginternal.h"
#include "platform/dirlist.h"
#include "platform/paint.h"
#include "platform/qtdialog.h"
#include "platform/qtframe.h"
#include "platform/queue.h"
#include "platform/windowtable.h"

namespace platform {
namespace detail {
namespace {

constexpr int kDataRole = Qt::UserRole + 1;

// Hands a key to a control's own widget, past the dialog's filter.
void ForwardKey(QWidget* widget, int qt_key, const QString& text) {
    ForwardingKey() = true;
    QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
    ForwardingKey() = false;
}

// The text a message's lParam points to; none reads as empty.
std::string_view TextParam(LPARAM lParam) {
    return lParam ? *reinterpret_cast<const std::string_view*>(lParam) : std::string_view();
}

bool IsTypedCharacter(LPARAM c) {
    return c >= 0x20 && c != 0x7F && c <= 0x10FFFF;
}

QString TypedText(LPARAM c) {
    const char32_t character = static_cast<char32_t>(c);
    return QString::fromUcs4(&character, 1);
}

// Case-insensitive order of list entries.
bool LessNoCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

class Control {
public:
    Control(HWND hwnd, ControlKind kind, UINT style) : hwnd_(hwnd), kind_(kind), style_(style) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    HWND hwnd() const { return hwnd_; }
    virtual QWidget* widget() = 0;
    virtual bool WantsArrows() const { return false; }

    virtual void SetText(std::string_view text) { SetCaption(text); }
    // The keyboard's reason lets the style draw the focus frame.
    virtual void FocusGained() { widget()->setFocus(Qt::TabFocusReason); }
    virtual void FocusLost() {}
    virtual void KeyDown(WPARAM, LPARAM) {}
    virtual void KeyUp(WPARAM) {}
    virtual void Char(LPARAM) {}
    virtual LRESULT Handle(UINT, WPARAM, LPARAM) { return 0; }
    virtual void Paint() { ValidateRect(hwnd_); }

protected:
    void SetCaption(std::string_view text) {
        if (WindowEntry* e = FindWindow(hwnd_))
            e->caption = text;
    }
    // Tells the dialog: at once while the program drives the control (a key it handed on, a
    // text it set), else through the queue (Qt input outside the message loop's handling).
    void Notify(int code, bool at_once) const {
        const HWND dialog = GetParent(hwnd_);
        const WPARAM id = static_cast<WPARAM>(GetWindowId(hwnd_));
        if (at_once)
            SendMessage(dialog, WM_COMMAND, id, MakeNotifyParam(hwnd_, code));
        else
            PostMessage(dialog, WM_COMMAND, id, MakeNotifyParam(hwnd_, code));
    }
    UINT style() const { return style_; }
    DialogWidget* dialog_widget() const { return DialogWidgetOf(GetParent(hwnd_)); }
    QRect Geometry() const {
        const Rect r = GetWindowRect(hwnd_);
        return QRect(r.left, r.top, r.Width(), r.Height());
    }

private:
    HWND hwnd_;
    ControlKind kind_;
    UINT style_;
};

// --- edit boxes ---

class EditControl final : public Control {
public:
    EditControl(HWND hwnd, UINT style, QWidget* parent, std::string_view text)
        : Control(hwnd, ControlKind::Edit, style), edit_(new QLineEdit(parent)) {
        edit_->setGeometry(Geometry());
        edit_->setText(ToQString(text));
        SetCaption(text);
        QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] { Edited(); });
    }
    ~EditControl() override { delete edit_; }

    QWidget* widget() override { return edit_; }
    bool WantsArrows() const override { return true; }
    QLineEdit* edit() { return edit_; }

    void SetText(std::string_view text) override {
        {
            const QSignalBlocker blocker(edit_);
            edit_->setText(ToQString(text));
        }
        SetCaption(text);
        Notify(EN_UPDATE, true);
        Notify(EN_CHANGE, true);
    }
    void FocusGained() override {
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
        if (const int key = QtKeyOf(vk))
            ForwardKey(edit_, key, {});
    }
    void Char(LPARAM typed) override {
        if (!IsTypedCharacter(typed))
            return;
        const QString text = TypedText(typed);
        if (limit_ > 0) {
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
        Notify(EN_UPDATE, ForwardingKey());
        Notify(EN_CHANGE, ForwardingKey());
    }

    QLineEdit* edit_;
    int limit_ = 0;
};

// --- lists: the list box and the list of a combo box ---

class EntryList {
public:
    EntryList(QListWidget* list, bool sorted) : list_(list), sorted_(sorted) {
        list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        list_->setUniformItemSizes(true);
    }

    int Count() const { return list_->count(); }
    bool Valid(WPARAM index) const { return static_cast<int>(index) < list_->count(); }
    QListWidgetItem* Item(WPARAM index) const {
        return Valid(index) ? list_->item(static_cast<int>(index)) : nullptr;
    }

    LRESULT Add(LPARAM lParam) {
        const QString text = ToQString(TextParam(lParam));
        int row = list_->count();
        if (sorted_) {
            row = 0;
            while (row < list_->count() && !LessNoCase(text, list_->item(row)->text()))
                ++row;
        }
        return Insert(row, text);
    }
    LRESULT Insert(int row, const QString& text) {
        const QSignalBlocker blocker(list_);
        auto* item = new QListWidgetItem(text);
        item->setData(kDataRole, QVariant::fromValue<quint32>(0));
        list_->insertItem(row, item);
        return row;
    }
    LRESULT InsertAt(WPARAM wParam, LPARAM lParam) {
        const int index = static_cast<int>(wParam);
        const int row = (index < 0 || index > list_->count()) ? list_->count() : index;
        return Insert(row, ToQString(TextParam(lParam)));
    }
    LRESULT Delete(WPARAM index) {
        if (!Valid(index))
            return LB_ERR;
        const QSignalBlocker blocker(list_);
        delete list_->takeItem(static_cast<int>(index));
        return list_->count();
    }
    void Reset() {
        const QSignalBlocker blocker(list_);
        list_->clear();
    }
    LRESULT Text(WPARAM index, LPARAM lParam) const {
        const QListWidgetItem* item = Item(index);
        if (!item)
            return LB_ERR;
        const std::string text = FromQString(item->text());
        if (lParam)
            *reinterpret_cast<std::string*>(lParam) = text;
        return static_cast<LRESULT>(text.size());
    }
    LRESULT Find(WPARAM after, LPARAM lParam) const {
        const QString prefix = ToQString(TextParam(lParam));
        const int count = list_->count();
        if (count == 0)
            return LB_ERR;
        const int start = static_cast<int>(after) < 0 || static_cast<int>(after) >= count
                              ? 0
                              : static_cast<int>(after) + 1;
        for (int i = 0; i < count; ++i) {
            const int row = (start + i) % count;
            if (list_->item(row)->text().startsWith(prefix, Qt::CaseInsensitive))
                return row;
        }
        return LB_ERR;
    }
    LRESULT SetData(WPARAM index, LPARAM value) {
        QListWidgetItem* item = Item(index);
        if (!item)
            return LB_ERR;
        item->setData(kDataRole, QVariant::fromValue<quint32>(static_cast<quint32>(value)));
        return 1;
    }
    LRESULT Data(WPARAM index) const {
        const QListWidgetItem* item = Item(index);
        return item ? static_cast<LRESULT>(item->data(kDataRole).value<quint32>()) : LB_ERR;
    }
    LRESULT SetCurrent(WPARAM index) {
        const QSignalBlocker blocker(list_);
        if (static_cast<int>(index) < 0 || !Valid(index)) {
            list_->clearSelection();
            list_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
            return static_cast<int>(index) < 0 ? 0 : LB_ERR;
        }
        list_->setCurrentRow(static_cast<int>(index), QItemSelectionModel::ClearAndSelect);
        list_->scrollToItem(list_->item(static_cast<int>(index)));
        return static_cast<LRESULT>(index);
    }
    LRESULT Current() const {
        const QList<QListWidgetItem*> chosen = list_->selectedItems();
        return chosen.isEmpty() ? LB_ERR : list_->row(chosen.front());
    }

protected:
    QListWidget* list_;
    bool sorted_;
};

class ListBoxControl final : public Control, public EntryList {
public:
    ListBoxControl(HWND hwnd, UINT style, QWidget* parent)
        : Control(hwnd, ControlKind::ListBox, style),
          EntryList(new QListWidget(parent), (style & LBS_SORT) != 0),
          multiple_((style & LBS_MULTIPLESEL) != 0) {
        list_->setGeometry(Geometry());
        list_->setSelectionMode(multiple_ ? QAbstractItemView::MultiSelection
                                          : QAbstractItemView::SingleSelection);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(list_, &QListWidget::itemSelectionChanged, list_,
                         [this] { Notify(LBN_SELCHANGE, false); });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, list_,
                         [this] { Notify(LBN_DBLCLK, false); });
    }
    ~ListBoxControl() override { delete list_; }

    QWidget* widget() override { return list_; }
    QListWidget* list() { return list_; }
    bool WantsArrows() const override { return true; }

    void KeyDown(WPARAM vk, LPARAM) override {
        if (const int key = QtKeyOf(vk))
            ForwardKey(list_, key, vk == VK_SPACE ? QStringLiteral(" ") : QString());
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case LB_ADDSTRING:
                return Add(lParam);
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

// --- simple combo boxes: an edit box over a list that is always shown ---

class ComboBoxControl final : public Control, public EntryList {
public:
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
        QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] {
            SetCaption(FromQString(edit_->text()));
            Notify(CBN_EDITCHANGE, ForwardingKey());
        });
    }
    ~ComboBoxControl() override { delete box_; }

    QWidget* widget() override { return box_; }
    QListWidget* list() { return list_; }
    bool WantsArrows() const override { return true; }

    void SetText(std::string_view text) override {
        const QSignalBlocker blocker(edit_);
        edit_->setText(ToQString(text));
        SetCaption(text);
    }
    void FocusGained() override { edit_->setFocus(Qt::OtherFocusReason); }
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
    QWidget* box_;
    QLineEdit* edit_;
};

// --- buttons ---

class AutoRadioButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // A click checks the button; clearing the others of the group is the control's part.
    void nextCheckState() override { setChecked(true); }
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
            auto* push = new QPushButton(ToQString(text), parent);
            push->setAutoDefault(false);
            push->setDefault(kind == ControlKind::DefPushButton);
            button_ = push;
        }
        button_->setGeometry(Geometry());
        SetCaption(text);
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
        button_->setText(ToQString(text));
        SetCaption(text);
    }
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

private:
    QAbstractButton* button_ = nullptr;
};

// --- static texts, frames and icons ---

class FrameView final : public QWidget {
public:
    FrameView(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const WindowEntry* e = FindWindow(hwnd_);
        if (!e)
            return;
        const Surface& s = *e->surface;
        if (s.width() > 0 && s.height() > 0) {
            const Rect client = ChildClientRect(*e);
            painter.drawImage(QPoint(client.left - e->rect.left, client.top - e->rect.top),
                              QImage(reinterpret_cast<const uchar*>(s.Pixels().data()), s.width(),
                                     s.height(), s.width() * 4, QImage::Format_RGB32));
        }
    }

private:
    HWND hwnd_;
};

// The program's icon: a small globe with a map pin, drawn to fit the control.
QPixmap ProgramIcon(QSize size) {
    const int side = std::max(8, std::min(size.width(), size.height()));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(70, 130, 200));
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    p.setBrush(QColor(60, 160, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(side * 0.2, side * 0.25, side * 0.35, side * 0.3));
    p.drawEllipse(QRectF(side * 0.5, side * 0.55, side * 0.3, side * 0.25));
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(side * 0.3, 1, side * 0.4, side - 2));
    p.drawLine(QPointF(1, side / 2.0), QPointF(side - 1, side / 2.0));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(220, 0, 0));
    p.drawEllipse(QRectF(side * 0.55, side * 0.12, side * 0.22, side * 0.22));
    return pixmap;
}

class StaticControl final : public Control {
public:
    StaticControl(HWND hwnd, ControlKind kind, UINT style, QWidget* parent, std::string_view text)
        : Control(hwnd, kind, style) {
        if (kind == ControlKind::Frame) {
            widget_ = new FrameView(hwnd, parent);
        } else {
            auto* label =
                new QLabel(kind == ControlKind::Icon ? QString() : ToQString(text), parent);
            label->setAttribute(Qt::WA_TranslucentBackground);
            Qt::Alignment align = Qt::AlignTop | Qt::AlignLeft;
            if (style & SS_CENTER)
                align = Qt::AlignTop | Qt::AlignHCenter;
            if (style & SS_RIGHT)
                align = Qt::AlignTop | Qt::AlignRight;
            label->setAlignment(align);
            if (kind == ControlKind::Icon) {
                label->setPixmap(ProgramIcon(Geometry().size()));
                label->setAlignment(Qt::AlignCenter);
            }
            label_ = label;
            widget_ = label;
        }
        widget_->setGeometry(Geometry());
        SetCaption(text);
    }
    ~StaticControl() override { delete widget_; }

    QWidget* widget() override { return widget_; }
    void SetText(std::string_view text) override {
        if (label_)
            label_->setText(ToQString(text));
        SetCaption(text);
    }
    void Paint() override {
        // A frame is the program's drawing box: BeginPaint clears it with the class background.
        WindowContext paint = BeginPaint(hwnd());
        paint.End();
    }

private:
    QWidget* widget_ = nullptr;
    QLabel* label_ = nullptr;
};

// --- scroll bars ---

class ScrollBarControl final : public Control {
public:
    ScrollBarControl(HWND hwnd, UINT style, QWidget* parent)
        : Control(hwnd, ControlKind::HScrollBar, style),
          bar_(new QScrollBar(Qt::Horizontal, parent)) {
        bar_->setGeometry(Geometry());
        bar_->setRange(0, 0);
        QObject::connect(bar_, &QAbstractSlider::actionTriggered, bar_,
                         [this](int action) { Triggered(action); });
        QObject::connect(bar_, &QAbstractSlider::sliderReleased, bar_, [this] { Released(); });
    }
    ~ScrollBarControl() override { delete bar_; }

    QWidget* widget() override { return bar_; }
    QScrollBar* bar() { return bar_; }
    bool WantsArrows() const override { return true; }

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
                max_ = std::max(min_, static_cast<int>(lParam));
                pos_ = std::clamp(pos_, min_, max_);
                Sync();
                return 1;
            }
            case SBM_SETPOS: {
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
    void Sync() {
        const QSignalBlocker blocker(bar_);
        bar_->setRange(min_, max_);
        bar_->setPageStep(std::max(1, (max_ - min_) / 10));
        if (!bar_->isSliderDown())
            bar_->setValue(pos_);
    }
    void Report(WPARAM code, int position, bool at_once) const {
        const HWND dialog = GetParent(hwnd());
        const LPARAM param = MakeControlScrollParam(position, hwnd());
        if (at_once)
            SendMessage(dialog, WM_HSCROLL, code, param);
        else
            PostMessage(dialog, WM_HSCROLL, code, param);
    }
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
    void Released() {
        Report(SB_THUMBPOSITION, bar_->sliderPosition(), false);
        Report(SB_ENDSCROLL, pos_, false);
    }

    QScrollBar* bar_;
    int min_ = 0;
    int max_ = 0;
    int pos_ = 0;
};

std::map<HWND, std::unique_ptr<Control>>& Controls() {
    static std::map<HWND, std::unique_ptr<Control>> controls;
    return controls;
}

Control* ControlOf(HWND hwnd) {
    const auto it = Controls().find(hwnd);
    return it == Controls().end() ? nullptr : it->second.get();
}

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
            static_cast<ButtonControl*>(c)->button_->setChecked(false);
    }
    button_->setChecked(true);
}

std::unique_ptr<Control> MakeControl(HWND hwnd, const ControlCreate& create, QWidget* parent,
                                     std::string_view text) {
    switch (create.kind) {
        case ControlKind::Edit:
            return std::make_unique<EditControl>(hwnd, create.style, parent, text);
        case ControlKind::ListBox:
            return std::make_unique<ListBoxControl>(hwnd, create.style, parent);
        case ControlKind::ComboBox:
            return std::make_unique<ComboBoxControl>(hwnd, create.style, parent, text);
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::RadioButton:
            return std::make_unique<ButtonControl>(hwnd, create.kind, create.style, parent, text);
        case ControlKind::HScrollBar:
            return std::make_unique<ScrollBarControl>(hwnd, create.style, parent);
        case ControlKind::Static:
        case ControlKind::Frame:
        case ControlKind::Icon:
            return std::make_unique<StaticControl>(hwnd, create.kind, create.style, parent, text);
    }
    return nullptr;
}

// What shows a control: its widget, which the window table's changes reach through here.
class ControlHost final : public WindowHost {
public:
    explicit ControlHost(HWND hwnd) : hwnd_(hwnd) {}

    void Show(int) override {
        if (QWidget* w = widget())
            w->show();
    }
    void Hide() override {
        if (QWidget* w = widget())
            w->hide();
    }
    void CaptionChanged(std::string_view caption) override {
        if (Control* c = ControlOf(hwnd_))
            c->SetText(caption);
    }
    void GeometryChanged() override {
        if (QWidget* w = widget()) {
            const Rect r = GetWindowRect(hwnd_);
            w->setGeometry(r.left, r.top, r.Width(), r.Height());
        }
    }
    void ScrollBarsChanged() override {}
    void MenuChanged() override {}
    void MenuItemChanged(int) override {}
    void PictureChanged(Rect) override {
        if (QWidget* w = widget())
            w->update();
    }
    void CursorChanged() override {}
    void EnabledChanged(bool enabled) override {
        if (QWidget* w = widget())
            w->setEnabled(enabled);
    }

private:
    QWidget* widget() const {
        Control* c = ControlOf(hwnd_);
        return c ? c->widget() : nullptr;
    }
    HWND hwnd_;
};

LRESULT CreateControl(HWND hwnd, const CreateStruct& cs) {
    DialogWidget* dialog = DialogWidgetOf(cs.parent);
    const auto* create = static_cast<const ControlCreate*>(cs.create_param);
    if (!dialog || !create)
        return -1;
    std::unique_ptr<Control> control = MakeControl(hwnd, *create, dialog, cs.caption);
    if (!control)
        return -1;
    QWidget* widget = control->widget();
    widget->hide();  // shown by its host when the window is
    widget->setEnabled(IsWindowEnabled(hwnd));
    dialog->AdoptControl(widget, hwnd);
    Controls()[hwnd] = std::move(control);
    return 0;
}

void DestroyControl(HWND hwnd) {
    const auto it = Controls().find(hwnd);
    if (it == Controls().end())
        return;
    if (DialogWidget* dialog = DialogWidgetOf(GetParent(hwnd)))
        dialog->ForgetControl(it->second->widget());
    Controls().erase(it);
}

}  // namespace

bool IsControl(HWND hwnd) {
    return ControlOf(hwnd) != nullptr;
}

ControlKind KindOf(HWND hwnd) {
    const Control* c = ControlOf(hwnd);
    return c ? c->kind() : ControlKind::Static;
}

bool ControlWantsArrows(HWND hwnd) {
    const Control* c = ControlOf(hwnd);
    return c && c->WantsArrows();
}

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        return CreateControl(hwnd, *reinterpret_cast<const CreateStruct*>(lParam));
    if (message == WM_DESTROY) {
        DestroyControl(hwnd);
        return 0;
    }
    Control* c = ControlOf(hwnd);
    if (!c)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case kTakeFocusMessage:
            if (IsWindowEnabled(hwnd) && c->kind() != ControlKind::Static &&
                c->kind() != ControlKind::Frame && c->kind() != ControlKind::Icon) {
                SetFocus(hwnd);
            }
            return 0;
        case WM_SETFOCUS:
            RememberDialogFocus(hwnd);
            c->FocusGained();
            return 0;
        case WM_KILLFOCUS:
            c->FocusLost();
            return 0;
        case WM_SETTEXT:
            c->SetText(TextParam(lParam));
            return 1;
        case WM_KEYDOWN:
            c->KeyDown(wParam, lParam);
            return 0;
        case WM_KEYUP:
            c->KeyUp(wParam);
            return 0;
        case WM_CHAR:
            c->Char(static_cast<LPARAM>(wParam));
            return 0;
        case WM_PAINT:
            c->Paint();
            return 0;
        default:
            if (message >= BM_SETCHECK && message < 0x0900)
                return c->Handle(message, wParam, lParam);
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

std::unique_ptr<WindowHost> CreateControlHost(HWND control) {
    return std::make_unique<ControlHost>(control);
}

// The widgets behind the controls, for the test side.
QWidget* ControlWidget(HWND hwnd) {
    Control* c = ControlOf(hwnd);
    return c ? c->widget() : nullptr;
}

QListWidget* ControlList(HWND hwnd) {
    Control* c = ControlOf(hwnd);
    if (!c)
        return nullptr;
    if (c->kind() == ControlKind::ListBox)
        return static_cast<ListBoxControl*>(c)->list();
    if (c->kind() == ControlKind::ComboBox)
        return static_cast<ComboBoxControl*>(c)->list();
    return nullptr;
}

QScrollBar* ControlScrollBar(HWND hwnd) {
    Control* c = ControlOf(hwnd);
    return c && c->kind() == ControlKind::HScrollBar ? static_cast<ScrollBarControl*>(c)->bar()
                                                     : nullptr;
}

}  // namespace detail

bool SetScrollControlRange(HWND control, int min, int max) {
    return SendMessage(control, SBM_SETRANGE, static_cast<WPARAM>(min), max) != 0;
}

int SetScrollControlPos(HWND control, int pos) {
    return static_cast<int>(SendMessage(control, SBM_SETPOS, static_cast<WPARAM>(pos)));
}

int GetScrollControlPos(HWND control) {
    return static_cast<int>(SendMessage(control, SBM_GETPOS));
}

}  // namespace platform

#pragma once
// Inside the layer only: the entries of a list, shared by the list box and the combo box.
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/qtcontrol.h"

namespace platform::detail {

class EntryList {
public:
    EntryList(QListWidget* list, bool sorted) : list_(list), sorted_(sorted) {
        list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        list_->setUniformItemSizes(true);
        // An entry is shown whole: one wider than the list gets a horizontal scroll bar.
        list_->setTextElideMode(Qt::ElideNone);
        list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    // One sort and one insertion for the whole batch: adding entry by entry to a sorted list
    // reads every row back for each entry, which costs the square of the count.
    LRESULT AddMany(LPARAM lParam) {
        if (!lParam)
            return LB_ERR;
        const auto& entries = *reinterpret_cast<const std::span<const ListEntry>*>(lParam);
        std::vector<Row> rows;
        rows.reserve(entries.size());
        for (const ListEntry& entry : entries)
            rows.push_back({ToQString(entry.text), entry.data});
        int first = list_->count();
        if (sorted_) {
            const auto less = [](const Row& a, const Row& b) { return LessNoCase(a.text, b.text); };
            // An entry goes after the entries equal to it, the older ones first.
            rows = SortedRows(entries, std::move(rows));
            std::vector<Row> old;
            old.reserve(std::size_t(list_->count()));
            for (int row = 0; row < list_->count(); ++row) {
                old.push_back({list_->item(row)->text(), data_[std::size_t(row)]});
            }
            std::vector<Row> merged;
            merged.reserve(old.size() + rows.size());
            std::merge(old.begin(), old.end(), rows.begin(), rows.end(), std::back_inserter(merged),
                       less);
            rows = std::move(merged);
            Reset();
            first = 0;
        }
        const QSignalBlocker blocker(list_);
        QStringList texts;
        texts.reserve(qsizetype(rows.size()));
        for (const Row& row : rows)
            texts.push_back(row.text);
        list_->addItems(texts);
        data_.resize(std::size_t(first));
        for (const Row& row : rows)
            data_.push_back(row.data);
        WidenMany(rows);
        SizeFirstEntry();
        return list_->count();
    }
    LRESULT Insert(int row, const QString& text) {
        const QSignalBlocker blocker(list_);
        list_->insertItem(row, new QListWidgetItem(text));
        data_.insert(data_.begin() + row, 0);
        Widen(text);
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
        if (index < data_.size())
            data_.erase(data_.begin() + static_cast<std::ptrdiff_t>(index));
        SizeFirstEntry();
        return list_->count();
    }
    void Reset() {
        const QSignalBlocker blocker(list_);
        list_->clear();
        data_.clear();
        widest_ = 0;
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
        if (index >= data_.size())
            return LB_ERR;
        data_[index] = static_cast<quint32>(value);
        return 1;
    }
    LRESULT Data(WPARAM index) const {
        return index < data_.size() ? static_cast<LRESULT>(data_[index]) : LB_ERR;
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
    struct Row {
        QString text;
        quint32 data = 0;
    };

    // `rows` (made from `entries`, one for one) in the list's order, equal ones as they came.
    // Two names of plain ASCII compare as their lower-case bytes, which is what the
    // case-blind comparison of their texts gives, at a fraction of its cost.
    static std::vector<Row> SortedRows(std::span<const ListEntry> entries, std::vector<Row> rows) {
        std::vector<std::string> keys(entries.size());
        std::vector<char> ascii(entries.size(), 1);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::string& key = keys[i];
            key.reserve(entries[i].text.size());
            for (const char c : entries[i].text) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte >= 0x80) {
                    ascii[i] = 0;
                    break;
                }
                key.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte));
            }
        }
        std::vector<std::uint32_t> order(rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::uint32_t>(i);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (ascii[a] && ascii[b])
                return keys[a] < keys[b];
            return LessNoCase(rows[a].text, rows[b].text);
        });
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        for (const std::uint32_t i : order)
            sorted.push_back(std::move(rows[i]));
        return sorted;
    }

    // Entries all have the size of the first one (which keeps long lists fast); the first is
    // made as wide as the widest entry, so that the list scrolls across to show any whole.
    void Widen(const QString& text) {
        widest_ = std::max(widest_, list_->fontMetrics().horizontalAdvance(text) + kEntryPadding);
        SizeFirstEntry();
    }
    void SizeFirstEntry() {
        QListWidgetItem* first = list_->item(0);
        if (!first)
            return;
        if (row_height_ == 0) {
            first->setData(Qt::SizeHintRole, QVariant());
            row_height_ = std::max(1, list_->sizeHintForRow(0));
        }
        const QSize size(widest_, row_height_);
        if (first->sizeHint() != size)
            first->setSizeHint(size);
    }

    // The widest of many entries, from the advances of their characters (kerning aside, which
    // the padding covers): measuring each whole text costs more than filling the list.
    void WidenMany(const std::vector<Row>& rows) {
        const QFontMetrics metrics = list_->fontMetrics();
        std::array<int, 256> latin{};
        latin.fill(-1);
        for (const Row& row : rows) {
            int width = 0;
            for (const QChar c : row.text) {
                const char16_t code = c.unicode();
                if (code >= latin.size()) {
                    width += metrics.horizontalAdvance(c);
                    continue;
                }
                if (latin[code] < 0)
                    latin[code] = metrics.horizontalAdvance(c);
                width += latin[code];
            }
            widest_ = std::max(widest_, width + kEntryPadding);
        }
    }

    // The item's margins beside its text.
    static constexpr int kEntryPadding = 8;

    QListWidget* list_;
    // Each entry's item data, row by row beside the list's items: kept here, filling a long
    // list costs no item data of Qt's (an allocation and a change notice an entry).
    std::vector<quint32> data_;
    bool sorted_;
    int widest_ = 0;
    int row_height_ = 0;
};

}  // namespace platform::detail

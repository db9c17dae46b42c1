#include "databases/addressindex.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "mapdata/memory.h"
#include "mapdata/record.h"
#include "platform/base/file.h"
#include "platform/base/plantedfault.h"

namespace databases::address {

namespace {

using Bytes = std::span<const std::byte>;

std::int16_t NumberAt(const std::byte* at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(
        std::to_integer<std::uint16_t>(at[0]) | (std::to_integer<std::uint16_t>(at[1]) << 8)));
}

// Item `index` of a range list that holds a whole number of items.
RangeItem ItemAt(Bytes list, std::size_t index) {
    const std::byte* p = list.data() + index * kRangeItemBytes;
    return {NumberAt(p), NumberAt(p + 2), NumberAt(p + 4), NumberAt(p + 6)};
}

// The position of the first "||" in `bytes`, if any.
std::optional<std::size_t> FirstSeparator(Bytes bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == mapdata::kSeparatorByte && bytes[i + 1] == mapdata::kSeparatorByte)
            return i;
    }
    return std::nullopt;
}

// The part of the index that one window shows.
class IndexWindow {
public:
    IndexWindow(platform::File& file, std::uint64_t length) : file_(file), length_(length) {}

    bool Allocate(std::size_t bytes) {
        const std::uint64_t wanted = std::min<std::uint64_t>(std::max<std::size_t>(bytes, 1),
                                                             std::max<std::uint64_t>(length_, 1));
        return mapdata::TryResize(bytes_, static_cast<std::size_t>(wanted));
    }
    // Reads the window from file position `from`; false when the read falls short.
    bool Fill(std::uint64_t from) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(bytes_.size(), length_ - from));
        filled_ = 0;
        if (!file_.Seek(static_cast<std::int64_t>(from)) ||
            mapdata::ReadBlock(file_, std::span(bytes_).first(count)) != count)
            return false;
        base_ = from;
        filled_ = count;
        return true;
    }
    std::uint64_t base() const { return base_; }
    std::uint64_t end() const { return base_ + filled_; }
    bool AtFileEnd() const { return end() >= length_; }
    bool Shows(std::uint64_t from) const { return from >= base_ && from <= end(); }
    Bytes From(std::uint64_t from) const {
        return std::span(bytes_).first(filled_).subspan(static_cast<std::size_t>(from - base_));
    }

private:
    platform::File& file_;
    std::uint64_t length_;
    std::vector<std::byte> bytes_;
    std::uint64_t base_ = 0;
    std::size_t filled_ = 0;
};

// The field that starts at file position `from`, up to its separator. The window moves to the
// field's start when the field runs past the window's end; a field that does not fit the
// whole window, or that the file's end cuts off, breaks the format.
std::optional<Bytes> NextField(IndexWindow& window, std::uint64_t from) {
    for (;;) {
        if (window.Shows(from)) {
            const Bytes bytes = window.From(from);
            if (const auto separator = FirstSeparator(bytes))
                return bytes.first(*separator);
            if (window.AtFileEnd() || from == window.base())
                return std::nullopt;
        }
        if (!window.Fill(from))
            return std::nullopt;
    }
}

std::string_view AsText(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Match Result(Lookup lookup) {
    return Match{lookup, 0, {}};
}

}  // namespace

bool HoldsNumber(const RangeItem& item, int number) {
    if (number % 2 == 0)
        return item.even_low <= number && number <= item.even_high;
    return item.odd_low <= number && number <= item.odd_high;
}

Match LookUpAddress(std::string_view path, std::string_view street, int number,
                    std::size_t window_bytes) {
    auto file = platform::File::Open(path, platform::FileMode::Read);
    const std::int64_t length = file ? file->Length() : -1;
    if (length < 0)
        return Result(Lookup::Missing);
    const auto file_end = static_cast<std::uint64_t>(length);
    IndexWindow window(*file, file_end);
    if (!window.Allocate(window_bytes))
        return Result(Lookup::NoMemory);
    if (file_end == 0)
        return Result(Lookup::NotFound);
    if (!window.Fill(0))
        return Result(Lookup::Damaged);
    std::uint64_t at = 0;
    while (at < file_end) {
        const std::optional<Bytes> name = NextField(window, at);
        if (!name || name->empty())
            return Result(Lookup::Damaged);
        // Taken before the next field can move the window away from the name.
        const bool wanted = AsText(*name) == street;
        at += name->size() + 2;
        const std::optional<Bytes> ranges = NextField(window, at);
        if (!ranges || ranges->size() % kRangeItemBytes != 0)
            return Result(Lookup::Damaged);
        at += ranges->size() + 2;
        // Planted: a street named with 20 bytes of exactly 3 range items, the second with its
        // even ends swapped.
        TERRAVEX_PLANTED_OVERREAD(
            "address",
            name->size() == 20 && ranges->size() == 3 * kRangeItemBytes &&
                ItemAt(*ranges, 1).even_low > ItemAt(*ranges, 1).even_high,
            window.From(window.base()).data() + window.From(window.base()).size());
        if (!wanted)
            continue;
        const std::size_t count = ranges->size() / kRangeItemBytes;
        for (std::size_t i = 0; i < count; ++i) {
            const RangeItem item = ItemAt(*ranges, i);
            if (HoldsNumber(item, number))
                return Match{Lookup::Found, i + 1, item};
        }
        return Result(Lookup::NotFound);
    }
    return Result(Lookup::NotFound);
}

}  // namespace databases::address

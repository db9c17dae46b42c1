/*
 * Splits an input into records, fields and fixed-size items, changes some of them at random and
 * joins the result into the caller's buffer. Mutate runs Parse once, then one to three steps on
 * whole records, a text field or the item list, then Join and Store. MutateMapParts cuts a map
 * into its parts, hands one of them to Mutate, to another mutator or to libFuzzer, and puts the
 * parts together again, while CrossFields splices records of two inputs. One Random built from the
 * seed serves a whole call, so adding or reordering draws changes what a given seed produces.
 */
#include "tests/fuzz/fieldmutator.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/fuzz/bitmapmutator.h"
#include "tests/fuzz/inimutator.h"
#include "tests/fuzz/overlaymutator.h"

// libFuzzer's own mutation of a run of bytes, with its dictionary.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace fuzz {
namespace {

constexpr std::string_view kSeparator = "||";
// Must stay equal to the cut in WriteMap (fuzz_map.h), or the parts changed here would not be the
// files written there.
constexpr std::string_view kMapCut = "\n=====\n";

using Field = std::string;  // the bytes of one field, without its separator
using Record = std::vector<Field>;

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    std::size_t Below(std::size_t n) {
        // Zero choices give 0 instead of letting n - 1 wrap round; a caller that uses the result
        // as an index must still check for an empty container.
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
    }
    bool OneIn(std::size_t n) { return Below(n) == 0; }
    template <typename T, std::size_t N>
    T Pick(const std::array<T, N>& choices) {
        return choices[Below(N)];
    }

private:
    std::minstd_rand engine_;
};

// A file as its whole records; what follows the last one (the fields of a record the end cut
// off, and the bytes after the last separator) is kept as it lies.
struct Parsed {
    std::vector<Record> records;
    std::string rest;
};

// Loses no byte: joining an unchanged result gives the input back. With two fields, "a||b||c||d"
// becomes the record {a, b} and the rest "c||d".
Parsed Parse(std::string_view bytes, const FieldFormat& format) {
    Parsed parsed;
    Record fields;
    std::size_t start = 0;
    std::size_t record_start = 0;
    // The readers take the first "||" after a field's start as its end; so does this.
    for (std::size_t separator = bytes.find(kSeparator); separator != std::string_view::npos;
         separator = bytes.find(kSeparator, start)) {
        // In "a|||b" the separator is found at 1, so the field is "a" and the next one starts with
        // the third "|".
        fields.emplace_back(bytes.substr(start, separator - start));
        start = separator + kSeparator.size();
        if (fields.size() == std::size_t(format.fields)) {
            parsed.records.push_back(std::move(fields));
            // A moved-from vector has no specified content, so it is emptied before the next
            // record is gathered.
            fields.clear();
            record_start = start;
        }
    }
    // Starts at the last record's end and not at the last separator, so the finished fields of an
    // incomplete record stay in the rest.
    parsed.rest = std::string(bytes.substr(record_start));
    return parsed;
}

std::string Join(const Parsed& parsed) {
    std::string out;
    for (const Record& record : parsed.records) {
        for (const Field& field : record) {
            out += field;
            out += kSeparator;
        }
    }
    return out + parsed.rest;
}

// Cuts off what does not fit, which may leave the last record incomplete; the size returned is
// never above max_size.
std::size_t Store(std::string_view bytes, std::uint8_t* data, std::size_t max_size) {
    const std::size_t size = std::min(bytes.size(), max_size);
    std::copy_n(bytes.data(), size, reinterpret_cast<char*>(data));
    return size;
}

// libFuzzer's mutation on a piece of the input, which may grow by up to `room` bytes.
std::string MutateBytes(std::string bytes, std::size_t room) {
    // Gives libFuzzer at least one byte to work on, so an empty field can become a filled one.
    if (bytes.empty())
        bytes.push_back('a');
    const std::size_t size = bytes.size();
    // The string is first stretched to the full capacity, because the mutation writes in place,
    // and is then cut to the size that came back. A room of 0 still allows one byte of growth.
    bytes.resize(size + std::max<std::size_t>(room, 1));
    bytes.resize(
        LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(bytes.data()), size, bytes.size()));
    return bytes;
}

// ---- texts ----

constexpr std::array<std::size_t, 12> kTextLengths = {0, 1, 2, 3, 6, 7, 8, 19, 20, 21, 39, 40};
constexpr std::array<std::string_view, 10> kTexts = {
    "Main St", "Goss Street", "oak", "usc", "usp", " ", "!", "a|b", "\xc3\xa9t\xc3\xa9", "fz"};

char TextByte(Random& random) {
    static constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789";
    // The length is given because the second byte is zero: built from the literal alone, the view
    // would end after "|".
    static constexpr std::string_view kOdd = std::string_view("|\0!\xc3\xa9\xff\n:,", 9);
    return random.OneIn(8) ? kOdd[random.Below(kOdd.size())] : kPlain[random.Below(kPlain.size())];
}

void MutateText(Field& text, Random& random) {
    switch (random.Below(5)) {
        // Three times in four the length comes from kTextLengths, otherwise it is 0 to 47. A
        // longer text is cut and a shorter one is filled with random bytes.
        case 0: {  // a length that the readers or the conditions count
            const std::size_t length =
                random.OneIn(4) ? random.Below(48) : random.Pick(kTextLengths);
            if (length < text.size())
                text.resize(length);
            while (text.size() < length)
                text.push_back(TextByte(random));
            break;
        }
        case 1:
            text = std::string(random.Pick(kTexts));
            break;
        case 2:
            // The + 1 lets the byte go after the last one, and makes an empty text valid here.
            text.insert(random.Below(text.size() + 1), 1, TextByte(random));
            break;
        // Takes out one to three bytes; erase stops at the end of the text by itself.
        case 3:
            if (!text.empty())
                text.erase(random.Below(text.size()), 1 + random.Below(3));
            break;
        default:
            text = MutateBytes(text, 8);
            break;
    }
}

// ---- items: points (a tag, two 16-bit numbers) and range items (four 16-bit numbers) ----

struct ItemShape {
    std::size_t bytes;
    std::size_t tag_bytes;  // 1: a tag byte before the numbers
    // A 5-byte point gives (5 - 1) / 2 = 2 numbers, an 8-byte range item (8 - 0) / 2 = 4.
    std::size_t numbers() const { return (bytes - tag_bytes) / 2; }
};

ItemShape ShapeOf(const FieldFormat& format) {
    // An odd size means a tag byte, since the numbers take two bytes each: 5 % 2 = 1 for points, 8
    // % 2 = 0 for range items.
    return {format.item_bytes, format.item_bytes % 2};
}

// 0x7C is the byte "|", so 0x7C7C puts a whole separator inside an item, and 0x7C00 ends in a "|"
// that can pair with a "|" tag after it. 0x7FFF and 0x8000 lie on either side of the sign change
// of a 16-bit number.
constexpr std::array<std::uint16_t, 14> kNumbers = {
    0, 1, 2, 7, 100, 1000, 0x7BFF, 0x7C00, 0x7C7C, 0x7FFF, 0x8000, 0xFFFF, 0x0101, 0x2020};

// The low byte comes first: 0x10 0x27 reads as 0x2710, 10000. The casts to uint8_t keep bytes
// above 0x7F from being sign-extended into the other half.
std::uint16_t NumberAt(std::string_view item, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(item[at]) |
                                      (static_cast<std::uint8_t>(item[at + 1]) << 8));
}

void SetNumber(std::string& item, std::size_t at, std::uint16_t value) {
    item[at] = static_cast<char>(value & 0xFF);
    item[at + 1] = static_cast<char>(value >> 8);
}

// A new item: 'L' or 'M' and small numbers, or a copy of one of `items`.
std::string NewItem(const std::vector<std::string>& items, const ItemShape& shape, bool first,
                    Random& random) {
    // With nothing in `items` a fresh item is always built, which is how NewRecord avoids copies.
    if (!items.empty() && random.OneIn(2))
        return items[random.Below(items.size())];
    std::string item(shape.bytes, '\0');
    if (shape.tag_bytes == 1)
        item[0] = first ? 'M' : 'L';
    for (std::size_t k = 0; k < shape.numbers(); ++k) {
        SetNumber(item, shape.tag_bytes + 2 * k, static_cast<std::uint16_t>(random.Below(3000)));
    }
    return item;
}

// `items` must not be empty, and `item` must be shape.bytes long. MutateItems passes an element of
// `items` itself, so `other` may be the same item, and copying from it then changes nothing.
void MutateItem(std::string& item, const std::vector<std::string>& items, const ItemShape& shape,
                Random& random) {
    const std::size_t k = random.Below(shape.numbers());
    const std::size_t at = shape.tag_bytes + 2 * k;
    const std::string& other = items[random.Below(items.size())];
    // A point is its tag and two numbers: the tag changes as often as each number does.
    const bool tag = shape.tag_bytes == 1 && random.OneIn(3);
    // Below(5) gives 0 to 4, so the default case is reached only through `tag`; an item without a
    // tag never has its first number overwritten as one.
    switch (tag ? 5 : random.Below(5)) {
        case 0:
            SetNumber(item, at, random.Pick(kNumbers));
            break;
        case 1:  // the same number as another item's (a point at another's place)
            SetNumber(item, at, NumberAt(other, at));
            break;
        case 2:
            // Moves the number by -3 to +3 and wraps at 16 bits: 1 with a draw of 0 becomes
            // 0xFFFE.
            SetNumber(item, at,
                      static_cast<std::uint16_t>(NumberAt(item, at) + random.Below(7) - 3));
            break;
        case 3:  // two numbers swapped (the ends of a range)
            if (shape.numbers() > 1) {
                const std::size_t j = shape.tag_bytes + 2 * random.Below(shape.numbers());
                const std::uint16_t a = NumberAt(item, at);
                SetNumber(item, at, NumberAt(item, j));
                SetNumber(item, j, a);
            }
            break;
        case 4:
            item = other;
            break;
        default: {
            constexpr std::array<char, 5> kTags = {'M', 'L', 'M', 'L', '|'};
            // One time in six any byte at all; otherwise "M" and "L" come up twice as often as
            // "|".
            item[0] = random.OneIn(6) ? static_cast<char>(random.Below(256)) : random.Pick(kTags);
            break;
        }
    }
}

// 2 and 3 stand twice in the table and so are picked twice as often as the other counts.
constexpr std::array<std::size_t, 12> kItemCounts = {0, 1, 2, 3, 4, 5, 8, 199, 200, 201, 2, 3};

// Takes the list apart into whole items and a stray tail, changes one thing and writes both back
// in that order. With 5-byte items, a list of 12 bytes gives two items and 2 stray bytes. The item
// size must not be 0, or the splitting loop would not advance.
void MutateItems(Field& list, const FieldFormat& format, Random& random) {
    const ItemShape shape = ShapeOf(format);
    std::vector<std::string> items;
    std::size_t at = 0;
    for (; at + shape.bytes <= list.size(); at += shape.bytes)
        items.push_back(list.substr(at, shape.bytes));
    std::string stray = list.substr(at);  // a cut-off item at the end
    switch (random.Below(8)) {
        case 0: {  // a count of items that the readers or the conditions count
            const std::size_t count = random.Pick(kItemCounts);
            if (count < items.size())
                items.resize(count);
            // New items may be copies of those already there, so a list raised to 200 holds many
            // duplicates; an item made for an empty list gets the "M" tag if it has one.
            while (items.size() < count)
                items.push_back(NewItem(items, shape, items.empty(), random));
            break;
        }
        case 1:
            items.insert(items.begin() + std::ptrdiff_t(random.Below(items.size() + 1)),
                         NewItem(items, shape, items.empty(), random));
            break;
        case 2:
            if (!items.empty())
                items.erase(items.begin() + std::ptrdiff_t(random.Below(items.size())));
            break;
        case 3:
            if (!items.empty()) {
                const std::size_t i = random.Below(items.size());
                // The copy goes right beside its original, so the list then holds two equal
                // neighbours.
                items.insert(items.begin() + std::ptrdiff_t(i), items[i]);
            }
            break;
        case 4:
            if (items.size() > 1)
                std::swap(items[random.Below(items.size())], items[random.Below(items.size())]);
            break;
        // The tail grows by a byte or is dropped. Four stray bytes that gain a fifth are a whole
        // point the next time the list is split.
        case 5:  // bytes that are no whole item
            if (stray.empty() || random.OneIn(2))
                stray.push_back(static_cast<char>(random.Below(256)));
            else
                stray.clear();
            break;
        // Draws 6 and 7 both land here, so changing an item is twice as likely as each other case.
        // An empty list first gets an item, because MutateItem needs one.
        default:
            if (items.empty())
                items.push_back(NewItem(items, shape, true, random));
            MutateItem(items[random.Below(items.size())], items, shape, random);
            break;
    }
    list.clear();
    for (const std::string& item : items)
        list += item;
    list += stray;
}

// ---- records ----

Record NewRecord(const FieldFormat& format, Random& random) {
    Record record(std::size_t(format.fields));
    for (int k = 0; k < format.fields; ++k) {
        if (k == format.items_field) {
            const std::size_t count = 1 + random.Below(3);
            const ItemShape shape = ShapeOf(format);
            // Stays empty so that each item is built fresh; only the first gets the "M" tag, the
            // others "L".
            std::vector<std::string> none;
            for (std::size_t i = 0; i < count; ++i)
                record[std::size_t(k)] += NewItem(none, shape, i == 0, random);
        } else {
            record[std::size_t(k)] = std::string(random.Pick(kTexts));
        }
    }
    return record;
}

void MutateRecords(Parsed& parsed, const FieldFormat& format, Random& random) {
    auto& records = parsed.records;
    const auto at = [&](std::size_t i) { return records.begin() + std::ptrdiff_t(i); };
    // The seventh choice, the deletion mark, is drawn only for formats that have one.
    switch (random.Below(format.deletion_mark ? 7 : 6)) {
        case 0:
            if (!records.empty())
                records.erase(at(random.Below(records.size())));
            break;
        case 1:
            if (!records.empty()) {
                const std::size_t i = random.Below(records.size());
                records.insert(at(i), records[i]);
            }
            break;
        case 2:
            if (!records.empty()) {
                // Unlike the case before, the copy may land anywhere, the end included.
                const Record copy = records[random.Below(records.size())];
                records.insert(at(random.Below(records.size() + 1)), copy);
            }
            break;
        case 3:
            if (records.size() > 1)
                std::swap(records[random.Below(records.size())],
                          records[random.Below(records.size())]);
            break;
        case 4:
            records.insert(at(random.Below(records.size() + 1)), NewRecord(format, random));
            break;
        case 5:  // the end of the file cuts a record off, or the cut-off part goes
            // A cut-off part already there is removed, so there is at most one. Otherwise the last
            // record becomes that part.
            if (!parsed.rest.empty() || records.empty()) {
                parsed.rest.clear();
            } else {
                std::string whole;
                for (const Field& field : records.back())
                    whole += field + std::string(kSeparator);
                records.pop_back();
                // Below gives at most whole.size() - 1, so at least the last "|" is missing and
                // the record cannot be whole. A length of 0 deletes it outright.
                parsed.rest = whole.substr(0, random.Below(whole.size()));
            }
            break;
        default:
            if (!records.empty()) {
                // The first field's first byte carries the mark. Setting it makes the name one
                // byte longer, while clearing it overwrites the "!" and keeps the length.
                Field& name = records[random.Below(records.size())].front();
                if (!name.empty() && name.front() == '!')
                    name.front() = 'a';
                else
                    name.insert(0, 1, '!');
            }
            break;
    }
}

// The steps work on the parsed form, so a "||" written into a field by one step does not split it
// for the next; it counts as a separator only when the joined bytes are read again. The format
// needs at least one text field besides the item list.
std::size_t Mutate(std::string bytes, std::uint8_t* data, std::size_t max_size, Random& random,
                   const FieldFormat& format) {
    Parsed parsed = Parse(bytes, format);
    const std::size_t steps = 1 + random.Below(3);
    for (std::size_t step = 0; step < steps; ++step) {
        // Half the time an input without a whole record gets one here; otherwise the step falls to
        // MutateRecords, which may add one itself.
        if (parsed.records.empty() && random.OneIn(2))
            parsed.records.push_back(NewRecord(format, random));
        // Of ten draws, two go to whole records, two to a text field and six to the item list.
        const std::size_t what = random.Below(10);
        if (parsed.records.empty() || what < 2) {
            MutateRecords(parsed, format, random);
        } else if (what < 4) {
            Record& record = parsed.records[random.Below(parsed.records.size())];
            // Draws among the text fields only: one fewer than all, then moved up by one from the
            // item list onwards. With 6 fields and the list at 5, k is 0 to 4 and no move is
            // needed.
            std::size_t k = random.Below(std::size_t(format.fields) - 1);
            if (k >= std::size_t(format.items_field))
                ++k;
            MutateText(record[k], random);
        } else {
            Record& record = parsed.records[random.Below(parsed.records.size())];
            MutateItems(record[std::size_t(format.items_field)], format, random);
        }
    }
    return Store(Join(parsed), data, max_size);
}

}  // namespace

std::size_t MutateFields(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed,
                         const FieldFormat& format) {
    Random random(seed);
    // Now and then the bytes as bytes: inputs outside the structure matter too.
    if (random.OneIn(5))
        return LLVMFuzzerMutate(data, size, max_size);
    // The input is copied into a string first, because the result is written over the same buffer.
    return Mutate(std::string(reinterpret_cast<const char*>(data), size), data, max_size, random,
                  format);
}

std::size_t CrossFields(const std::uint8_t* data1, std::size_t size1, const std::uint8_t* data2,
                        std::size_t size2, std::uint8_t* out, std::size_t max_out_size,
                        unsigned seed, const FieldFormat& format) {
    Random random(seed);
    Parsed first = Parse({reinterpret_cast<const char*>(data1), size1}, format);
    const Parsed second = Parse({reinterpret_cast<const char*>(data2), size2}, format);
    // The + 1 allows a place after the last record, and also makes this work when there are no
    // records.
    const std::size_t split = random.Below(first.records.size() + 1);
    const std::size_t from = random.Below(second.records.size() + 1);
    // Gives a range from `from` up to the end of the second input: with 4 records and from = 1,
    // `to` is 1 to 4. The range may be empty, and the first input then comes out unchanged apart
    // from the size limit.
    const std::size_t to = from + random.Below(second.records.size() - from + 1);
    first.records.insert(first.records.begin() + std::ptrdiff_t(split),
                         second.records.begin() + std::ptrdiff_t(from),
                         second.records.begin() + std::ptrdiff_t(to));
    // The first input's rest stays at the end; the second's is dropped, since it would run into
    // the record after it.
    return Store(Join(first), out, max_out_size);
}

std::size_t MutateMapParts(std::uint8_t* data, std::size_t size, std::size_t max_size,
                           unsigned seed) {
    Random random(seed);
    if (random.OneIn(6))
        return LLVMFuzzerMutate(data, size, max_size);
    // The parts: setup file, road file, two record files, overlay, picture (fuzz_map.h).
    std::vector<std::string> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (;;) {
        // The last part has no cut after it: substr then takes all that is left and the loop ends.
        // Empty input still gives one empty part, so parts[0] exists below.
        const std::size_t cut = rest.find(kMapCut);
        parts.emplace_back(rest.substr(0, cut));
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + kMapCut.size());
    }
    // A new empty part lets a short map gain its next file, which later mutations can fill.
    if (parts.size() < 6 && random.OneIn(8))
        parts.emplace_back();
    // The record files most of the time: they hold the most structure.
    const std::size_t records = std::min<std::size_t>(parts.size(), 4);
    // Seven times in ten one of the record parts that exist: with 3 parts, 1 + Below(2) gives 1 or
    // 2. Otherwise any part, those included.
    const std::size_t part = records > 1 && random.Below(10) < 7 ? 1 + random.Below(records - 1)
                                                                 : random.Below(parts.size());
    if (part >= 1 && part <= 3 && random.Below(5) != 0) {
        // A database is single-point unless the setup file's [dbtype] says otherwise.
        FieldFormat format = kMultiPointRecords;
        if (part > 1) {
            // Part 2 is looked up as "type1=" and part 3 as "type2=". The first match anywhere in
            // the setup text counts, whatever its section, and any byte but "0" after it means
            // multi-point.
            const std::string key = "type" + std::to_string(part - 1) + "=";
            const std::size_t at = parts[0].find(key);
            const bool multi = at != std::string::npos && at + key.size() < parts[0].size() &&
                               parts[0][at + key.size()] != '0';
            // One time in five the type is turned round, so a file is also mutated with the layout
            // its setup does not name.
            format = multi != random.OneIn(5) ? kMultiPointRecords : kSinglePointRecords;
        }
        std::string& bytes = parts[part];
        std::vector<std::uint8_t> buffer(bytes.begin(), bytes.end());
        // Lets the part grow by at most 256 bytes; Mutate cuts what goes beyond.
        buffer.resize(bytes.size() + 256);
        buffer.resize(Mutate(bytes, buffer.data(), buffer.size(), random, format));
        bytes.assign(buffer.begin(), buffer.end());
    } else if (part == 0 && random.Below(4) != 0) {
        parts[0] = MutateIniText(parts[0], 128, static_cast<unsigned>(random.Below(1u << 31)));
    } else if ((part == 4 || part == 5) && random.Below(4) != 0) {
        std::string& bytes = parts[part];
        const std::size_t old_size = bytes.size();
        const auto mutate = part == 4 ? MutateOverlay : MutateBitmap;
        // Makes room before the call, since the mutators write in place up to the size they are
        // given; the second resize cuts the part to what they return.
        bytes.resize(old_size + 64);
        bytes.resize(mutate(reinterpret_cast<std::uint8_t*>(bytes.data()), old_size, bytes.size(),
                            static_cast<unsigned>(random.Below(1u << 31))));
    } else {
        // Also takes the draws that skipped the structured branches above, and any part after the
        // sixth.
        parts[part] = MutateBytes(parts[part], 64);
    }
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The cut goes between parts only, so unchanged parts join to the same bytes. If the whole
        // is too long, Store takes the loss from the last parts.
        if (i > 0)
            joined += kMapCut;
        joined += parts[i];
    }
    return Store(joined, data, max_size);
}

}  // namespace fuzz

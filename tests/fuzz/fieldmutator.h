#pragma once
// Mutations that keep the structure of the files made of fields ended by "||" (record files
// and the address index): the input is parsed into records, their fields and the items of the
// item list (points, range items), and one of them is changed: a field's bytes or length, an
// item's tag or numbers, items or whole records inserted, deleted or duplicated, a deletion
// mark set or cleared, the file cut off. Now and then libFuzzer's own mutation runs instead,
// so that inputs outside the structure are still made. A map made of parts (fuzz_map.h) has
// its record files mutated as records, its setup file as lines, its overlay as entries and its
// picture as a bitmap.

#include <cstddef>
#include <cstdint>

namespace fuzz {

struct FieldFormat {
    int fields = 2;              // fields of a record, the item list included
    int items_field = 1;         // the field that holds the items
    std::size_t item_bytes = 5;  // bytes of one item
    bool deletion_mark = false;  // a record's first byte may be the deletion mark "!"
};

// Name, texts 1 to 3, linked map code, points (5 bytes: tag, x, y).
inline constexpr FieldFormat kSinglePointRecords{6, 5, 5, true};
// Name, points.
inline constexpr FieldFormat kMultiPointRecords{2, 1, 5, true};
// Street name, range items (8 bytes: four 16-bit numbers).
inline constexpr FieldFormat kAddressIndex{2, 1, 8, false};

// Mutates data[0, size) in place into at most max_size bytes; returns the new size.
std::size_t MutateFields(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed,
                         const FieldFormat& format);

// Puts records of both inputs together into out (at most max_out_size bytes): some records
// of the first, then some of the second, then the rest of the first. Returns the size.
std::size_t CrossFields(const std::uint8_t* data1, std::size_t size1, const std::uint8_t* data2,
                        std::size_t size2, std::uint8_t* out, std::size_t max_out_size,
                        unsigned seed, const FieldFormat& format);

// A map made of parts (fuzz_map.h): mutates one of its record files as records (the road file
// multi-point, the databases either way), its setup file as lines, its overlay as entries, its
// picture as a bitmap, another part byte by byte, or the whole.
std::size_t MutateMapParts(std::uint8_t* data, std::size_t size, std::size_t max_size,
                           unsigned seed);

}  // namespace fuzz

#pragma once
// Mutations that keep the entries of overlay files: the input is parsed into its 11-byte
// entries (x, y, record offset, database, tag) and the bytes after the last whole one, and
// entries are inserted, deleted, duplicated or swapped, or one field of one is set (a tag, a
// database at or past its bounds, a record offset, a point copied from another entry). Now and
// then libFuzzer's own mutation runs instead.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Mutates data[0, size) in place into at most max_size bytes; returns the new size.
std::size_t MutateOverlay(std::uint8_t* data, std::size_t size, std::size_t max_size,
                          unsigned seed);

}  // namespace fuzz

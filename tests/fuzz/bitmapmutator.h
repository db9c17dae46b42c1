#pragma once
// Mutations that keep the layout of bitmap files: the headers are found (the 14-byte file
// header when the file starts with "BM", then the 40- or 12-byte information header) and one
// field is set to a value the reader weighs (a side at its bound, a negative height, a depth,
// a coding, a colour count, a pixel offset at or near the colour table's end), the file header
// is added or taken away, the colour table or the pixels grow or shrink, or run-length codes
// are written into the pixels. Now and then libFuzzer's own mutation runs instead.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Mutates data[0, size) in place into at most max_size bytes; returns the new size.
std::size_t MutateBitmap(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed);

}  // namespace fuzz

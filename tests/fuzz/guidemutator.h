#pragma once
// Mutations that keep the entries of the catalogue guide.ini: the text is parsed into its
// entries (split at ","), each a name and the rest from its first ":", and entries are
// inserted, deleted, duplicated or swapped, a name is given a length the reader counts, a code
// is taken away, emptied, replaced or given a second ":", or blanks and line breaks are put
// around an entry. Now and then libFuzzer's own mutation runs instead.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Mutates data[0, size) in place into at most max_size bytes; returns the new size.
std::size_t MutateGuide(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed);

}  // namespace fuzz

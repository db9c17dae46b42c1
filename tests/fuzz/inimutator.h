#pragma once
// Mutations that keep the line structure of settings files: the input is parsed into lines
// and one is changed: a section header or a "key=value" line the program reads inserted, a
// line deleted, duplicated or moved, a value replaced (empty, quoted, a number at a bound), a
// key's case or blanks changed, a line end changed. Now and then libFuzzer's own mutation runs
// instead, so that lines outside the structure are still made.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Mutates data[0, size) in place into at most max_size bytes; returns the new size.
std::size_t MutateIniLines(std::uint8_t* data, std::size_t size, std::size_t max_size,
                           unsigned seed);

// The same on a settings file held as text, which may grow by up to `room` bytes.
std::string MutateIniText(const std::string& text, std::size_t room, unsigned seed);

}  // namespace fuzz

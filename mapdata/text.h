#pragma once
// Text in the map files is UTF-8 held in fixed capacities; these helpers cut it to a capacity
// without splitting a character.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace mapdata {

// The longest prefix of `text` of at most `bytes` bytes that ends on a character boundary.
// Bytes that do not form UTF-8 (text from older tools, read as Latin-1) count one by one.
std::string_view CutUtf8(std::string_view text, std::size_t bytes);

// A field of a file as text: up to its first zero byte, cut to `capacity` bytes.
std::string FieldText(std::span<const std::byte> field, std::size_t capacity);

}  // namespace mapdata

#include "mapdata/text.h"

namespace mapdata {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence a lead byte announces, or 0 for a byte that leads none.
std::size_t SequenceLength(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF)
        return 2;
    if (c >= 0xE0 && c <= 0xEF)
        return 3;
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    return 0;
}

}  // namespace

std::string_view CutUtf8(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    // Only a cut inside a well-formed sequence moves back to the sequence's lead byte.
    for (std::size_t back = 1; back <= 3 && back <= bytes; ++back) {
        const std::size_t lead = bytes - back;
        const auto c = static_cast<unsigned char>(text[lead]);
        if (IsContinuation(c))
            continue;
        const std::size_t length = SequenceLength(c);
        if (length <= back || lead + length > text.size())
            break;
        for (std::size_t i = lead + 1; i < lead + length; ++i) {
            if (!IsContinuation(static_cast<unsigned char>(text[i])))
                return text.substr(0, bytes);
        }
        return text.substr(0, lead);
    }
    return text.substr(0, bytes);
}

std::string FieldText(std::span<const std::byte> field, std::size_t capacity) {
    std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
    text = text.substr(0, text.find('\0'));
    return std::string(CutUtf8(text, capacity));
}

}  // namespace mapdata

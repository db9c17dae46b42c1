#include "notes/keys.h"

#include <algorithm>

namespace insnotes {

namespace {

constexpr unsigned char kEscape = 0x1B;

// ESC [ parameters intermediates final: the form of the cursor and function keys.
std::size_t ControlSequenceLength(std::span<const unsigned char> bytes) {
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        const unsigned char byte = bytes[i];
        if (byte >= 0x40 && byte <= 0x7E) {
            return i + 1;
        }
        if (byte < 0x20 || byte > 0x3F) {
            // Not part of a sequence: the sequence ends before it.
            return i;
        }
    }
    return 0;
}

std::size_t Utf8Length(std::span<const unsigned char> bytes) {
    const unsigned char lead = bytes[0];
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) {
            return 0;
        }
        if ((bytes[i] & 0xC0) != 0x80) {
            // A broken character: its lead byte stands alone.
            return 1;
        }
    }
    return length;
}

std::size_t EscapeLength(std::span<const unsigned char> bytes) {
    if (bytes.size() < 2) {
        return 0;
    }
    const unsigned char second = bytes[1];
    if (second == '[') {
        return ControlSequenceLength(bytes);
    }
    if (second == 'O') {
        // ESC O and one letter: the keypad and F1-F4 on many terminals.
        return bytes.size() < 3 ? 0 : 3;
    }
    if (second == kEscape || second < 0x20) {
        return 1;
    }
    if (second >= 0x80) {
        const std::size_t character = Utf8Length(bytes.subspan(1));
        return character == 0 ? 0 : 1 + character;
    }
    // ESC and a character: a key pressed with Alt.
    return 2;
}

}  // namespace

std::size_t KeyLength(std::span<const unsigned char> bytes) {
    if (bytes.empty()) {
        return 0;
    }
    if (bytes[0] == kEscape) {
        return EscapeLength(bytes);
    }
    if (bytes[0] >= 0x80) {
        return Utf8Length(bytes);
    }
    return 1;
}

void KeyQueue::Append(std::span<const unsigned char> bytes) {
    const std::size_t room = kCapacity - std::min(kCapacity, bytes_.size());
    const std::size_t taken = std::min(room, bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
}

bool KeyQueue::TakeKey(bool inputPaused) {
    if (bytes_.empty()) {
        return false;
    }
    std::size_t length = bytesAreKeys_ ? 1 : KeyLength(bytes_);
    if (length == 0) {
        if (!inputPaused) {
            return false;
        }
        length = bytes_.size();
    }
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}

}  // namespace insnotes

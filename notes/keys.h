#pragma once
// Splits the bytes read from the keyboard into key presses. A terminal sends some keys as
// several bytes (the arrows and function keys as escape sequences, letters beyond ASCII as
// UTF-8); each of those is one key. Input that is not a terminal counts every byte as a key.

#include <cstddef>
#include <span>
#include <vector>

namespace insnotes {

// The length of the key at the start of the bytes, or 0 when they end inside a key that more
// bytes may complete (an escape sequence or a UTF-8 character cut short). 0 for no bytes.
std::size_t KeyLength(std::span<const unsigned char> bytes);

class KeyQueue {
public:
    explicit KeyQueue(bool bytesAreKeys) : bytesAreKeys_(bytesAreKeys) {}

    // Adds bytes just read; the queue holds at most a bounded number, dropping the newest beyond.
    void Append(std::span<const unsigned char> bytes);
    // Removes the first whole key; false when none is whole yet. With `inputPaused` (nothing more
    // arrived for a while, or the input ended) a key cut short counts as a key as it stands.
    bool TakeKey(bool inputPaused);
    bool Empty() const { return bytes_.empty(); }

    static constexpr std::size_t kCapacity = 4096;

private:
    bool bytesAreKeys_;
    std::vector<unsigned char> bytes_;
};

}  // namespace insnotes

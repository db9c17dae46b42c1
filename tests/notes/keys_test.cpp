/*
 * Checks how raw input bytes are divided into key presses. KeyLength measures the key at the front
 * of a byte run, and KeyQueue collects bytes as they arrive and takes keys off the front. The
 * queue works in one of two ways, chosen when it is built: as a terminal's input, where several
 * bytes may form one key, or as other input, where each byte counts.
 */
#include "notes/keys.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace insnotes {
namespace {

std::vector<unsigned char> Bytes(std::string_view text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A length of 0 says that no key can be measured yet, either because there are no bytes or because
// more may follow. Bytes after the first key must not change its length.
TEST(KeysTest, MeasuresTheFirstKey) {
    struct Case {
        std::string_view bytes;
        std::size_t length;
        const char* what;
    };
    // A broken sequence gives up its good part and leaves the offending byte for the next key:
    // escape, bracket and 0x80 measure 2, and 0xC3 before an x measures 1, so the x is still a key
    // of its own.
    const Case cases[] = {
        {"", 0, "nothing"},
        {" ", 1, "space"},
        {"\n", 1, "enter"},
        {"\r", 1, "enter in raw mode"},
        {"qx", 1, "a letter before another"},
        {"\x03", 1, "a control key"},
        {"\x1b[A", 3, "cursor up"},
        {"\x1b[Ax", 3, "cursor up, then a letter"},
        {"\x1b[15~", 5, "F5"},
        {"\x1b[1;5C", 6, "control and cursor right"},
        {"\x1bOP", 3, "F1"},
        {"\x1bx", 2, "alt and x"},
        {"\x1b\x1b", 1, "escape before escape"},
        {"\x1b\r", 1, "escape before enter"},
        {"\x1b", 0, "escape that may start a sequence"},
        {"\x1b[", 0, "a sequence cut short"},
        {"\x1b[1;", 0, "a sequence cut in its parameters"},
        {"\x1bO", 0, "a keypad key cut short"},
        {"\x1b[\x80", 2, "a sequence broken by a stray byte"},
        {"\xc3\xa9", 2, "e acute in UTF-8"},
        {"\xe2\x82\xac!", 3, "the euro sign"},
        {"\xf0\x9f\x97\xba", 4, "a four-byte character"},
        {"\xc3", 0, "a character cut short"},
        {"\xc3x", 1, "a broken character"},
        {"\xff", 1, "a byte that starts nothing"},
        {"\x1b\xc3\xa9", 3, "alt and e acute"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyLength(Bytes(c.bytes)), c.length) << c.what;
    }
}

// Stops at the first refusal, which means an empty queue or an unfinished key; callers that need
// to know which also check Empty().
int CountKeys(KeyQueue& queue, bool inputPaused) {
    int keys = 0;
    while (queue.TakeKey(inputPaused)) {
        ++keys;
    }
    return keys;
}

// Seven bytes make four keys: cursor up (3), space (1), e acute (2) and q (1).
TEST(KeysTest, ATerminalsMultiByteKeysCountOnce) {
    KeyQueue queue(/*bytesAreKeys=*/false);
    queue.Append(Bytes("\x1b[A \xc3\xa9q"));
    EXPECT_EQ(CountKeys(queue, false), 4);
    EXPECT_TRUE(queue.Empty());
}

// An unfinished key is settled in two ways: the missing bytes arrive, or a pause in the input
// shows that none are coming. A pause alone makes no key, as the last check on the empty queue
// shows.
TEST(KeysTest, AKeyCutShortWaitsForTheRestThenCountsAsItStands) {
    KeyQueue queue(/*bytesAreKeys=*/false);
    queue.Append(Bytes("\x1b["));
    EXPECT_FALSE(queue.TakeKey(/*inputPaused=*/false));
    queue.Append(Bytes("B"));
    EXPECT_TRUE(queue.TakeKey(false));
    EXPECT_TRUE(queue.Empty());

    queue.Append(Bytes("\x1b"));
    EXPECT_FALSE(queue.TakeKey(false));
    EXPECT_TRUE(queue.TakeKey(/*inputPaused=*/true));
    EXPECT_TRUE(queue.Empty());
    EXPECT_FALSE(queue.TakeKey(true));
}

TEST(KeysTest, InputThatIsNoTerminalCountsEveryByte) {
    KeyQueue queue(/*bytesAreKeys=*/true);
    queue.Append(Bytes("\x1b[A\xc3\xa9"));
    EXPECT_EQ(CountKeys(queue, false), 5);
}

// Ten blocks offer 10000 bytes; what exceeds the capacity is dropped rather than stored.
TEST(KeysTest, HoldsABoundedNumberOfBytes) {
    KeyQueue queue(/*bytesAreKeys=*/true);
    const std::vector<unsigned char> block(1000, 'k');
    for (int i = 0; i < 10; ++i) {
        queue.Append(block);
    }
    EXPECT_EQ(CountKeys(queue, false), static_cast<int>(KeyQueue::kCapacity));
}

}  // namespace
}  // namespace insnotes

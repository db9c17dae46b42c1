#pragma once
// Compaction of a record file: the records not marked deleted are kept, in their order and
// byte for byte, and everything else goes. The new file is written beside the old one and
// renamed over it, so a crash or a full disk leaves the old file or the new one, never a mix.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "mapdata/record.h"

namespace mapdata {

enum class RestructureOutcome {
    Done,
    NoFile,      // the file does not exist or cannot be opened: nothing to do
    NoMemory,    // no memory for the whole file: left as it was
    ShortRead,   // the file could not be read whole: left as it was
    NoCreate,    // the new file could not be made: left as it was (see `error`, `link`)
    NotWritten,  // a write or the final rename failed: left as it was
    Locked,      // another program kept the file's lock too long: left as it was
    Changed,     // the file is not the one the caller expected: left as it was
};

struct RestructureResult {
    RestructureOutcome outcome = RestructureOutcome::Done;
    std::int64_t length = -1;  // the old file's length, once known
    int error = 0;             // NoCreate: why the new file could not be made, as an errno
    bool link = false;         // NoCreate: the file is a link that leads out of its folder
};

// Rewrites the record file at `path` without its deleted records and without bytes after its
// last complete record, holding the file's lock (record.h) from its reading to the rename of
// the new file over it. With `expected`, a file whose identity differs (another program
// changed it since the caller knew it) is left as it is.
RestructureResult RestructureFile(std::string_view path, RecordType type,
                                  const platform::FileIdentity* expected = nullptr);

// Moves the surviving records of `bytes` to its front, each as its text part, its whole points
// and the final separator; the number of bytes kept.
std::size_t CompactRecords(std::span<std::byte> bytes, RecordType type);

}  // namespace mapdata

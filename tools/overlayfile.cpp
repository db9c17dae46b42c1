/*
 * Loads a saved selection into memory, all entries or none. ReadOverlayFile settles the file's
 * length first, so the buffer it allocates is never larger than a full selection, then reads the
 * bytes in one go and decodes them entry by entry with Get16 and Get32. Whatever is refused sets
 * error and returns nothing, even when earlier entries were good.
 */
#include "tools/overlayfile.h"

#include <cstdint>

#include "mapdata/record.h"

namespace tvx {
namespace {

// Low byte first, whatever the machine's own byte order: 0x34 0x12 gives 0x1234.
std::uint16_t Get16(const std::byte* p) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      (std::to_integer<unsigned>(p[1]) << 8));
}

std::uint32_t Get32(const std::byte* p) {
    return std::uint32_t{Get16(p)} | (std::uint32_t{Get16(p + 2)} << 16);
}

}  // namespace

std::optional<std::vector<SelectionEntry>> ReadOverlayFile(std::string_view path,
                                                           std::string& error) {
    const std::string name(path);
    constexpr std::int64_t kLargest = std::int64_t{kMaxSelectionEntries} * kOverlayEntryBytes;
    std::optional<platform::File> file = platform::File::Open(path, platform::FileMode::Read);
    if (!file) {
        error = "cannot open " + name;
        return std::nullopt;
    }
    const std::int64_t length = file->Length();
    if (length < 0) {
        error = "cannot read " + name;
        return std::nullopt;
    }
    // An empty file passes this check as zero entries; 25 bytes leave a remainder of 3 and are
    // refused.
    if (length % std::int64_t{kOverlayEntryBytes} != 0) {
        error = name + " is " + std::to_string(length) + " bytes long, not a whole number of " +
                std::to_string(kOverlayEntryBytes) + "-byte entries";
        return std::nullopt;
    }
    if (length > kLargest) {
        error = name + " holds " + std::to_string(length / std::int64_t{kOverlayEntryBytes}) +
                " entries; a selection holds at most " + std::to_string(kMaxSelectionEntries);
        return std::nullopt;
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(length));
    if (ReadBlock(*file, bytes) != bytes.size()) {
        error = "cannot read " + name;
        return std::nullopt;
    }
    std::vector<SelectionEntry> entries;
    entries.reserve(bytes.size() / kOverlayEntryBytes);
    // The length is a multiple of 11 here, so p[10] of the last entry is still inside the buffer.
    for (std::size_t at = 0; at < bytes.size(); at += kOverlayEntryBytes) {
        const std::byte* p = bytes.data() + at;
        SelectionEntry e;
        e.point = {static_cast<std::int16_t>(Get16(p)), static_cast<std::int16_t>(Get16(p + 2))};
        e.record = Get32(p + 4);
        e.database = static_cast<std::int16_t>(Get16(p + 8));
        e.tag = static_cast<char>(p[10]);
        // The field was made signed, so 0xFFFF arrives as -1 and needs the lower bound.
        if (e.database < 0 || e.database >= kDatabaseCount) {
            error = name + ": entry " + std::to_string(at / kOverlayEntryBytes + 1) +
                    " names database " + std::to_string(e.database) + " (0 to 25)";
            return std::nullopt;
        }
        entries.push_back(e);
    }
    return entries;
}

}  // namespace tvx

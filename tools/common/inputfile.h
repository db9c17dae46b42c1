#pragma once
// Opening the program's own files for tvx to read, whatever the folder holds: a named pipe or a
// device is never waited on (the file is opened without blocking and must be a regular file),
// and a file longer than a record file can be is refused before anything is read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/types.h"

namespace tvx {

// The longest a record file can be: every point of the map-point table in its own record of
// the largest size (a longer one is refused by the program's loader before it is read).
inline constexpr std::uint64_t kMaxRecordFileBytes =
    std::uint64_t{mapdata::kMaxMapPoints} * std::uint64_t{mapdata::kMaxRecordBytes};

// A regular file open for reading; closed when destroyed.
class InputFile {
public:
    // Opens `path`; empty with `error` set ("cannot open PATH: No such file or directory",
    // "cannot open PATH: not a regular file") when it cannot be opened or is no regular file.
    static std::optional<InputFile> Open(std::string_view path, std::string& error);

    InputFile(InputFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    std::uint64_t size() const { return size_; }
    // Reads up to out.size() bytes; the count read (0 at the end), or -1 on a read error.
    std::int64_t Read(std::span<std::byte> out);

private:
    InputFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// What is at `path`: nothing, a regular file, or something else (a pipe, a folder, a device).
enum class PathKind { Missing, Regular, Other };
PathKind KindOf(std::string_view path);

// The whole of a record file, at most kMaxRecordFileBytes; empty with `error` set otherwise.
std::optional<std::vector<std::byte>> ReadRecordFileBytes(std::string_view path,
                                                          std::string& error);

// The message for a file longer than a record file can be.
std::string TooLongForARecordFile(std::uint64_t size);

}  // namespace tvx

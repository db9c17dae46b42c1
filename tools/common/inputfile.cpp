/*
 * Opens regular files for reading and holds the descriptor in an object that closes it.
 * ReadRecordFileBytes builds on this: it refuses a file by the size taken at opening, then reads
 * up to that size. KindOf looks at the path alone, so Open checks the kind again on what it has
 * opened.
 */
#include "tools/common/inputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tvx {

std::optional<InputFile> InputFile::Open(std::string_view path, std::string& error) {
    const std::string name(path);
    // O_NONBLOCK: opening a named pipe without a writer would otherwise wait for ever.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    // Asking the descriptor, not the path, judges the very file that will be read, even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "cannot open " + name + ": not a regular file";
        return std::nullopt;
    }
    // A regular file reads the same with or without the flag; clear it all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return InputFile(fd, static_cast<std::uint64_t>(st.st_size));
}

InputFile::~InputFile() {
    // A moved-from object holds -1, so the descriptor is closed once.
    if (fd_ >= 0)
        ::close(fd_);
}

std::int64_t InputFile::Read(std::span<std::byte> out) {
    while (true) {
        const ssize_t n = ::read(fd_, out.data(), out.size());
        // A read broken off by a signal is tried again; after any other error errno is still set
        // for the caller's message.
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

PathKind KindOf(std::string_view path) {
    struct stat st {};
    // Follows links, and takes any failure of stat as Missing.
    if (::stat(std::string(path).c_str(), &st) != 0)
        return PathKind::Missing;
    return S_ISREG(st.st_mode) ? PathKind::Regular : PathKind::Other;
}

std::string TooLongForARecordFile(std::uint64_t size) {
    return std::to_string(size) + " bytes, longer than a record file can be (at most " +
           std::to_string(kMaxRecordFileBytes) + ")";
}

std::optional<std::vector<std::byte>> ReadRecordFileBytes(std::string_view path,
                                                          std::string& error) {
    auto file = InputFile::Open(path, error);
    if (!file)
        return std::nullopt;
    if (file->size() > kMaxRecordFileBytes) {
        error = std::string(path) + ": " + TooLongForARecordFile(file->size());
        return std::nullopt;
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(file->size()));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::int64_t n = file->Read(std::span(bytes).subspan(got));
        if (n < 0) {
            error = "cannot read " + std::string(path) + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0)
            break;  // the file became shorter while it was read
        got += static_cast<std::size_t>(n);
    }
    // Drops the zero bytes that were never filled when the file turned out shorter.
    bytes.resize(got);
    return bytes;
}

}  // namespace tvx

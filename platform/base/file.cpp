#include "platform/base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

std::int64_t g_write_budget = -1;

std::string Terminated(std::string_view path) {
    return std::string(path);
}

int FlagsFor(FileMode mode) {
    switch (mode) {
        case FileMode::Read:
            return O_RDONLY;
        case FileMode::Write:
            return O_WRONLY;
        case FileMode::ReadWrite:
            return O_RDWR;
    }
    return O_RDONLY;
}

// The file a rewrite of `target` replaces: through a symbolic link, the file it names, so that
// the link stays (a settings file kept elsewhere and linked into place).
std::string ReplacedFile(std::string_view target) {
    std::string path(target);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    return path;
}

}  // namespace

File::~File() {
    Close();
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

std::optional<File> File::Open(std::string_view path, FileMode mode) {
    const int fd = ::open(Terminated(path).c_str(), FlagsFor(mode) | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return File(fd);
}

std::optional<File> File::Create(std::string_view path) {
    const int fd = ::open(Terminated(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::nullopt;
    return File(fd);
}

std::optional<File> File::OpenOrCreate(std::string_view path, FileMode mode) {
    if (auto f = Open(path, mode))
        return f;
    if (FileExists(path))
        return std::nullopt;
    const int fd = ::open(Terminated(path).c_str(), FlagsFor(mode) | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::nullopt;
    return File(fd);
}

std::int64_t File::Read(std::span<std::byte> out) {
    if (fd_ < 0)
        return -1;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd_, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? static_cast<std::int64_t>(done) : -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t File::Write(std::span<const std::byte> bytes) {
    if (fd_ < 0)
        return -1;
    std::size_t wanted = bytes.size();
    if (g_write_budget >= 0) {
        if (static_cast<std::int64_t>(wanted) > g_write_budget) {
            wanted = static_cast<std::size_t>(g_write_budget);
        }
        g_write_budget -= static_cast<std::int64_t>(wanted);
    }
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::write(fd_, bytes.data() + done, wanted - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? static_cast<std::int64_t>(done) : -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t File::Write(std::string_view text) {
    return Write(std::as_bytes(std::span(text.data(), text.size())));
}

bool File::Seek(std::int64_t position) {
    return fd_ >= 0 && position >= 0 && ::lseek(fd_, position, SEEK_SET) == position;
}

std::int64_t File::SeekEnd() {
    return fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_END);
}

std::int64_t File::Position() const {
    return fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
}

std::int64_t File::Length() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return st.st_size;
}

bool File::Truncate(std::int64_t length) {
    return fd_ >= 0 && ::ftruncate(fd_, length) == 0;
}

bool File::Sync() {
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

void File::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool FileExists(std::string_view path) {
    struct stat st {};
    return ::stat(Terminated(path).c_str(), &st) == 0;
}

bool DeleteFile(std::string_view path) {
    return ::unlink(Terminated(path).c_str()) == 0;
}

ReplacementFile::ReplacementFile(std::string_view target) : target_(ReplacedFile(target)) {
    temp_ = target_ + ".new~";
    auto f = File::Create(temp_);
    if (!f)
        return;
    // The new file keeps the old one's permissions (a private settings file stays private).
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0)
        ::chmod(temp_.c_str(), st.st_mode & 07777);
    file_ = std::move(*f);
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) {
        file_.Close();
        ::unlink(temp_.c_str());
    }
}

bool ReplacementFile::Commit() {
    if (!file_.IsOpen() || committed_)
        return false;
    if (!file_.Sync())
        return false;
    file_.Close();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        ::unlink(temp_.c_str());
        committed_ = true;  // nothing left to remove
        return false;
    }
    committed_ = true;
    return true;
}

bool ReplaceFileContents(std::string_view path, std::span<const std::byte> bytes) {
    ReplacementFile out(path);
    if (!out.IsOpen())
        return false;
    if (out.file().Write(bytes) != static_cast<std::int64_t>(bytes.size()))
        return false;
    return out.Commit();
}

bool ReplaceFileContents(std::string_view path, std::string_view text) {
    return ReplaceFileContents(path, std::as_bytes(std::span(text.data(), text.size())));
}

namespace testing {
void SetWriteBudget(std::int64_t bytes) {
    g_write_budget = bytes;
}
}  // namespace testing

}  // namespace platform

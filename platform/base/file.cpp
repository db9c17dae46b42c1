#include "platform/base/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/testhooks.h"

namespace platform {

namespace {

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

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return std::nullopt;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// Where the chain of links at `path` ends, as an absolute path, also when its last link names
// nothing (a file written there would be made where it points); nothing when it cannot be
// resolved (a loop, a folder that cannot be read).
std::optional<std::string> LinkEnd(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (auto real = RealPath(path))
                return real;
            const std::size_t slash = path.rfind('/');
            auto folder = RealPath(FolderOf(path));
            if (!folder)
                return std::nullopt;
            return *folder + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
        }
        std::vector<char> target(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || std::size_t(n) >= target.size())
            return std::nullopt;
        std::string next(target.data(), std::size_t(n));
        path = next.starts_with('/') ? next : FolderOf(path) + "/" + next;
    }
    return std::nullopt;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The file a rewrite of `target` replaces: through a symbolic link, the file it names, so that
// the link stays. Nothing when the rule refuses the link.
std::optional<std::string> ReplacedFile(std::string_view target, LinkRule links) {
    std::string path(target);
    if (!IsLink(path))
        return path;
    if (links == LinkRule::WithinFolder && LinkLeadsOutOfFolder(path))
        return std::nullopt;
    if (auto real = RealPath(path))
        return real;
    return path;  // a link to nowhere, which Examine refuses
}

// Whether the user may write the file at `path` that `st` describes: it has a write bit and
// the system grants the access. The bits are looked at on their own because the superuser is
// granted every access, and a file its owner made read-only must stay as it is for everyone.
bool MayWrite(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Opens `path` without waiting: a named pipe or a device would block a plain open until a
// writer came. Anything that is not a regular file is refused; the descriptor then blocks as
// usual.
int OpenRegular(const std::string& path, int flags, bool for_writing) {
    if (for_writing && LinkLeadsOutOfFolder(path)) {
        errno = ELOOP;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (for_writing && !MayWrite(path, st))) {
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What a rewrite finds in the target's place.
struct OldFile {
    bool exists = false;
    bool may_rewrite = false;  // missing, or a regular file the user may write
    struct stat st {};
};

OldFile Examine(const std::string& path) {
    OldFile old;
    if (::stat(path.c_str(), &old.st) != 0) {
        // Nothing there, not even a link to nowhere (a rename would put the file in its place,
        // but what the link names would never be written).
        struct stat link {};
        old.may_rewrite = errno == ENOENT && ::lstat(path.c_str(), &link) != 0;
        return old;
    }
    old.exists = true;
    old.may_rewrite = S_ISREG(old.st.st_mode) && MayWrite(path, old.st);
    return old;
}

// The new file of a rewrite is "<name>.XXXXXX.new~", six letters or digits made fresh.
constexpr std::string_view kTempPattern = ".XXXXXX.new~";
constexpr std::size_t kTempSuffix = 5;  // ".new~"

// True when `entry` is the name of a rewrite's new file: "<base>.XXXXXX.new~" with a base of
// at least one character (of `base` itself when it is given).
bool IsTempName(std::string_view entry, std::optional<std::string_view> base) {
    if (entry.size() <= kTempPattern.size() ||
        (base &&
         (entry.size() != base->size() + kTempPattern.size() || !entry.starts_with(*base))) ||
        !entry.ends_with(kTempPattern.substr(kTempPattern.size() - kTempSuffix)) ||
        entry[entry.size() - kTempPattern.size()] != '.')
        return false;
    const std::string_view letters = entry.substr(entry.size() - kTempPattern.size() + 1, 6);
    return std::all_of(letters.begin(), letters.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Removes from `folder` the new files of earlier rewrites (of `base` alone, when given) that
// were killed before they could remove their own. A rewrite holds a lock on its new file until
// it is renamed, so a file whose lock can be had has no writer any more.
void RemoveLeftoversIn(const std::string& folder, std::optional<std::string_view> base) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempName(entry->d_name, base))
            continue;
        const int fd =
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void RemoveLeftovers(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    RemoveLeftoversIn(folder, base);
}

FileIdentity IdentityFrom(const struct stat& st) {
    FileIdentity id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified_ns = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
    return id;
}

mode_t CreationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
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
    const int fd = OpenRegular(Terminated(path), FlagsFor(mode), mode != FileMode::Read);
    if (fd < 0)
        return std::nullopt;
    return File(fd);
}

std::optional<File> File::Create(std::string_view path) {
    // A link in the file's place is refused rather than followed: a truncating create through
    // a planted link would empty whatever file it names.
    const int fd = OpenRegular(Terminated(path), O_RDWR | O_CREAT | O_NOFOLLOW, true);
    if (fd < 0)
        return std::nullopt;
    File file(fd);
    if (!file.Truncate(0))
        return std::nullopt;
    return file;
}

std::optional<File> File::OpenOrCreate(std::string_view path, FileMode mode) {
    if (auto f = Open(path, mode))
        return f;
    struct stat st {};
    if (::lstat(Terminated(path).c_str(), &st) == 0)
        return std::nullopt;
    // O_EXCL: a file (or a link) that appeared meanwhile is not taken over.
    const int fd =
        OpenRegular(Terminated(path), FlagsFor(mode) | O_CREAT | O_EXCL, mode != FileMode::Read);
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
    if (detail::TestHooks* hooks = detail::Hooks())
        wanted = hooks->WriteAllowance(wanted);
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

namespace {

struct flock ByteRange(short type, std::int64_t offset) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = offset;
    range.l_len = 1;
    range.l_pid = 0;  // open file description locks ask for 0
    return range;
}

}  // namespace

bool File::LockByte(std::int64_t offset) {
    struct flock range = ByteRange(F_WRLCK, offset);
    return fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &range) == 0;
}

bool File::ByteLockedElsewhere(std::int64_t offset) const {
    struct flock range = ByteRange(F_WRLCK, offset);
    return fd_ >= 0 && ::fcntl(fd_, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

std::vector<int> File::LockHolders() const {
    std::vector<int> holders;
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return holders;
    // Lines as "1: FLOCK  ADVISORY  READ 4242 fe:00:10953001 0 EOF"; a waiter's has "->".
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr)
        return holders;
    char line[256];
    // Appended piece by piece: GCC 12 misreads a literal added to a temporary string.
    std::string inode = ":";
    inode += std::to_string(st.st_ino);
    while (std::fgets(line, sizeof line, locks) != nullptr) {
        char kind[16] = {}, advisory[16] = {}, access[16] = {}, where[64] = {};
        int pid = 0;
        if (std::sscanf(line, "%*d: %15s %15s %15s %d %63s", kind, advisory, access, &pid, where) !=
                5 ||
            std::string_view(kind) != "FLOCK" || pid <= 0)
            continue;
        if (std::string_view(where).ends_with(inode) &&
            std::find(holders.begin(), holders.end(), pid) == holders.end())
            holders.push_back(pid);
    }
    std::fclose(locks);
    return holders;
}

FileIdentity File::Identity() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return {};
    return IdentityFrom(st);
}

bool File::Lock(LockKind kind, std::chrono::milliseconds wait) {
    if (fd_ < 0)
        return false;
    const int operation = (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        if (::flock(fd_, operation) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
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

FileIdentity IdentityOf(std::string_view path) {
    struct stat st {};
    if (::stat(Terminated(path).c_str(), &st) != 0)
        return {};
    return IdentityFrom(st);
}

bool LinkLeadsOutOfFolder(std::string_view path) {
    const std::string entry(path);
    if (!IsLink(entry))
        return false;
    const auto folder = RealPath(FolderOf(entry));
    const auto end = LinkEnd(entry);
    if (!folder || !end)
        return true;
    const std::string inside = *folder == "/" ? *folder : *folder + "/";
    return !end->starts_with(inside);
}

bool MayRewrite(std::string_view path, LinkRule links) {
    const auto replaced = ReplacedFile(path, links);
    return replaced && Examine(*replaced).may_rewrite;
}

void RemoveRewriteLeftovers(std::string_view dir) {
    RemoveLeftoversIn(dir.empty() ? std::string(".") : std::string(dir), std::nullopt);
}

ReplacementFile::ReplacementFile(std::string_view target, LinkRule links) {
    const auto replaced = ReplacedFile(target, links);
    if (!replaced) {
        refused_link_ = true;
        return;
    }
    target_ = *replaced;
    const OldFile old = Examine(target_);
    if (!old.may_rewrite) {
        error_ = !old.exists                ? ENOENT
                 : S_ISDIR(old.st.st_mode)  ? EISDIR
                 : !S_ISREG(old.st.st_mode) ? EINVAL
                                            : EACCES;
        return;
    }
    // The new file gets a name of its own that nobody can have planted: mkostemps creates it
    // with O_CREAT | O_EXCL, which refuses an existing file and never follows a link. It lies
    // in the target's folder, so the rename stays within one file system.
    std::vector<char> name(target_.begin(), target_.end());
    name.insert(name.end(), kTempPattern.begin(), kTempPattern.end());
    name.push_back('\0');
    const int fd = ::mkostemps(name.data(), int{kTempSuffix}, O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    temp_ = name.data();
    file_ = File(fd);
    // Held until the rename: it tells a later rewrite that this file still has its writer.
    ::flock(fd, LOCK_EX);
    // The new file keeps the old one's permissions and owner (a private settings file stays
    // private); a file made new gets the usual ones.
    if (!old.exists) {
        ::fchmod(fd, 0644 & ~CreationMask());
        return;
    }
    ::fchmod(fd, old.st.st_mode & 07777);
    if (old.st.st_uid != ::geteuid() || old.st.st_gid != ::getegid()) {
        // Only the superuser can give the file back to its owner; others keep the mode alone.
        const int given = ::fchown(fd, old.st.st_uid, old.st.st_gid);
        static_cast<void>(given);
    }
}

ReplacementFile::~ReplacementFile() {
    if (!committed_ && !temp_.empty()) {
        file_.Close();
        ::unlink(temp_.c_str());
    }
}

bool ReplacementFile::Commit() {
    if (!file_.IsOpen() || committed_)
        return false;
    if (!file_.Sync())
        return false;
    committed_ = true;  // from here on nothing is left to remove
    // Renamed while still open, so that the lock holds until the file is in its place.
    const bool renamed = ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!renamed)
        ::unlink(temp_.c_str());
    file_.Close();
    if (renamed)
        RemoveLeftovers(target_);
    return renamed;
}

bool ReplaceFileContents(std::string_view path, std::span<const std::byte> bytes, LinkRule links) {
    ReplacementFile out(path, links);
    if (!out.IsOpen())
        return false;
    if (out.file().Write(bytes) != static_cast<std::int64_t>(bytes.size()))
        return false;
    return out.Commit();
}

bool ReplaceFileContents(std::string_view path, std::string_view text, LinkRule links) {
    return ReplaceFileContents(path, std::as_bytes(std::span(text.data(), text.size())), links);
}

}  // namespace platform

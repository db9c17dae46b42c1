/*
 * Thin wrappers over the POSIX folder calls, nearly all stateless: paths are copied into strings
 * first, because a string_view need not end in a zero. Checks on an entry use lstat, so a link is
 * judged as itself and not as what it names. An empty folder name stands for the current folder
 * where a folder is opened or joined to a name. Only FolderLock keeps something between calls, a
 * descriptor whose lifetime is that of its lock.
 */
#include "platform/base/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// Joins with exactly one added slash at most: "maps" and "a" give "maps/a", "/" and "a" give "/a",
// and an empty folder gives "./a".
std::string Path(std::string_view dir, std::string_view name) {
    std::string p(dir.empty() ? "." : dir);
    if (p.back() != '/')
        p += '/';
    return p.append(name);
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::vector<std::string> ListFolder(std::string_view dir) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> d(::opendir(std::string(dir.empty() ? "." : dir).c_str()));
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d.get())) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

std::optional<std::string> MakePrivateFolder(std::string_view dir, std::string_view prefix) {
    std::string templ = Path(dir, prefix) + "XXXXXX";
    // mkdtemp writes the chosen characters over the six X's in place, so `templ` then holds the
    // real name.
    if (::mkdtemp(templ.data()) == nullptr)
        return std::nullopt;
    return templ;
}

bool RemoveFolderTree(std::string_view path) {
    const std::string folder(path);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return false;
    bool whole = true;
    for (const std::string& name : ListFolder(folder))
        whole = ::unlink(Path(folder, name).c_str()) == 0 && whole;
    return ::rmdir(folder.c_str()) == 0 && whole;
}

bool RenameEntry(std::string_view from, std::string_view to) {
    return ::rename(std::string(from).c_str(), std::string(to).c_str()) == 0;
}

bool RemoveEntry(std::string_view path) {
    return ::unlink(std::string(path).c_str()) == 0 || errno == ENOENT;
}

bool IsRealFolder(std::string_view path) {
    struct stat st {};
    return ::lstat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EntryExists(std::string_view path) {
    struct stat st {};
    return ::lstat(std::string(path).c_str(), &st) == 0;
}

void CopyPermissions(std::string_view from, std::string_view to) {
    struct stat st {};
    // The mask drops the file type bits and keeps set-id and sticky bits with the permissions.
    if (::lstat(std::string(from).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(std::string(to).c_str(), st.st_mode & 07777);
}

bool SyncFolder(std::string_view dir) {
    const int fd =
        ::open(std::string(dir.empty() ? "." : dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

FolderLock::FolderLock(std::string_view dir) {
    fd_ = ::open(std::string(dir.empty() ? "." : dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A descriptor without the lock is closed at once, so `fd_ >= 0` means that the lock is held.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) {
    // Otherwise the moved-from object's destructor would close the descriptor and drop the lock.
    other.fd_ = -1;
}

}  // namespace platform

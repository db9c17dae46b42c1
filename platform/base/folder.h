#pragma once
// Folders: listing, a private folder of new files beside the files they replace, renames and
// removals that follow no link, flushing a folder's entries to the disk, and a lock that keeps
// two writers of one folder apart. No exceptions: every failure is a return value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names of the entries of a folder ("." and ".." left out); empty when it cannot be read.
std::vector<std::string> ListFolder(std::string_view dir);

// Creates a new folder in `dir` named `prefix` and six random characters, readable only by its
// owner, that cannot have existed before; its path, or nothing on failure.
std::optional<std::string> MakePrivateFolder(std::string_view dir, std::string_view prefix);

// Removes a folder made by MakePrivateFolder with the plain files in it; links in it are
// removed, never followed. False when anything is left.
bool RemoveFolderTree(std::string_view path);

// Renames `from` over `to` in one step (a link at `to` is replaced, not followed).
bool RenameEntry(std::string_view from, std::string_view to);

// Removes the entry `path` (a link is removed, not followed); true also when there is none.
bool RemoveEntry(std::string_view path);

// True when `path` is a folder itself, not a link to one.
bool IsRealFolder(std::string_view path);

// True when `path` names an entry of any kind, a dangling link included.
bool EntryExists(std::string_view path);

// Gives `to` the permission bits of the regular file `from`; nothing when `from` is none.
void CopyPermissions(std::string_view from, std::string_view to);

// Forces the folder's entries (names made, renamed or removed) to the disk.
bool SyncFolder(std::string_view dir);

// Holds an exclusive lock on a folder while it lives; the system drops it when the process
// ends, however it ends.
class FolderLock {
public:
    // Tries to take the lock without waiting; check `held()`.
    explicit FolderLock(std::string_view dir);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform

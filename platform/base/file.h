#pragma once
// Files by handle: the open, create, read, write, seek and delete services the program is built
// on, with the short-read and failure results it checks. No exceptions: every failure is a
// return value. A File closes itself when it goes out of scope.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileMode { Read, Write, ReadWrite };

// What names a file on the disk and how it was last changed: the same identity means the same
// file with the same contents, as far as another program that changed it leaves a trace.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // the time of the last change to its contents
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (through a link, the file it names); `exists` false when
// there is none.
FileIdentity IdentityOf(std::string_view path);

enum class LockKind { Shared, Exclusive };

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing regular file without waiting on a named pipe or a device; empty when it
    // does not exist, is no regular file or cannot be opened. A file without write
    // permission bits is not opened for writing, not even by the superuser, and neither is a
    // link that leads out of its folder (LinkLeadsOutOfFolder).
    static std::optional<File> Open(std::string_view path, FileMode mode);
    // Creates the file empty (truncating an existing one) for reading and writing; a link in
    // its place is refused.
    static std::optional<File> Create(std::string_view path);
    // Opens the file, creating it empty when it does not exist.
    static std::optional<File> OpenOrCreate(std::string_view path, FileMode mode);

    bool IsOpen() const { return fd_ >= 0; }
    // Reads up to out.size() bytes at the current position; the count read, or -1 on failure.
    std::int64_t Read(std::span<std::byte> out);
    // Writes the bytes at the current position; the count written (short on a full disk), or -1.
    std::int64_t Write(std::span<const std::byte> bytes);
    std::int64_t Write(std::string_view text);
    // Moves to an absolute position; false on failure.
    bool Seek(std::int64_t position);
    // Moves to the end; the new position, or -1.
    std::int64_t SeekEnd();
    std::int64_t Position() const;
    // The file's length in bytes, or -1.
    std::int64_t Length() const;
    // Cuts or extends the file to the given length.
    bool Truncate(std::int64_t length);
    // Forces the data to the disk.
    bool Sync();
    // The identity of the open file (FileIdentity); `exists` false when it cannot be had.
    FileIdentity Identity() const;
    // Takes an advisory lock on the file (flock: it keeps out whoever takes a conflicting lock
    // on another opening of the file, in this process or another), waiting at most `wait`;
    // false when it could not be had by then. Closing the file drops it.
    bool Lock(LockKind kind, std::chrono::milliseconds wait);
    // Takes an exclusive lock on the byte at `offset` without waiting: a lock of this opening of
    // the file (independent of Lock) that any other opening conflicts with, in this process or
    // another. The file must be open for writing. False when another holds it.
    bool LockByte(std::int64_t offset);
    // True when another opening of the file holds a lock on the byte at `offset` (LockByte).
    bool ByteLockedElsewhere(std::int64_t offset) const;
    // The processes that hold a lock of Lock on the file, as the system lists them; empty when
    // it does not say.
    std::vector<int> LockHolders() const;
    void Close();

private:
    friend class ReplacementFile;
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

bool FileExists(std::string_view path);
bool DeleteFile(std::string_view path);

// True when `path` is a symbolic link (or a chain of them) that names a file outside the
// folder the link lies in and that folder's subfolders. A folder of maps is often made by
// someone else: nothing is written through such a link.
bool LinkLeadsOutOfFolder(std::string_view path);

// How a rewrite treats a link in its target's place.
enum class LinkRule {
    // The file a link names is rewritten only when it lies in the link's folder (or below);
    // a link that leads out of its folder is refused and stays as it is.
    WithinFolder,
    // The file a link names is rewritten wherever it lies: the user's own settings file, which
    // people keep in linked dotfiles.
    Anywhere,
};

// Whether a rewrite of `path` may go ahead: nothing is there yet, or a regular file the user may
// write (a read-only file is refused even to the superuser), reached through no link that the
// rule refuses.
bool MayRewrite(std::string_view path, LinkRule links = LinkRule::WithinFolder);

// Removes from `dir` the new files of rewrites (ReplacementFile) that were killed before they
// could rename or remove them: only those whose writer is gone (their lock can be had).
void RemoveRewriteLeftovers(std::string_view dir);

// Writes a whole file safely: the bytes go to a new file beside the target, which is flushed
// and renamed over the target, so a crash or a full disk leaves the old file or the new one,
// never a torn one. The new file is made under a fresh name that cannot already exist or be a
// link, with the old file's permissions. False (and the target untouched) on any failure, and
// when the target may not be rewritten (MayRewrite).
bool ReplaceFileContents(std::string_view path, std::span<const std::byte> bytes,
                         LinkRule links = LinkRule::WithinFolder);
bool ReplaceFileContents(std::string_view path, std::string_view text,
                         LinkRule links = LinkRule::WithinFolder);

// Builds a file beside `target` and renames it over the target when committed. Used where the
// new contents are written piece by piece. Destroying an uncommitted one removes the new file.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string_view target, LinkRule links = LinkRule::WithinFolder);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    File& file() { return file_; }
    // Why the new file could not be made, as an errno: that of the failure (EACCES in a folder
    // the user may not write, ENOSPC ...) or of what lies in the target's place (EACCES for a
    // read-only file, EISDIR or EINVAL for no regular file, ENOENT for a link to nowhere); 0
    // for a link the rule refuses (refused_link) or a file that could be made.
    int error() const { return error_; }
    // The new file could not be made because the target is a link that leads out of its folder.
    bool refused_link() const { return refused_link_; }
    // Flushes the new file and renames it over the target; false leaves the target untouched.
    bool Commit();

private:
    std::string target_;
    std::string temp_;
    File file_;
    int error_ = 0;
    bool refused_link_ = false;
    bool committed_ = false;
};

}  // namespace platform

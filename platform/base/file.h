#pragma once
// Files by handle: the open, create, read, write, seek and delete services the program is built
// on, with the short-read and failure results it checks. No exceptions: every failure is a
// return value. A File closes itself when it goes out of scope.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class FileMode { Read, Write, ReadWrite };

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
    // permission bits is not opened for writing, not even by the superuser.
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
    void Close();

private:
    friend class ReplacementFile;
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

bool FileExists(std::string_view path);
bool DeleteFile(std::string_view path);

// What tells one version of a file from another: a file replaced, rewritten or touched has
// another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // the last modification, in nanoseconds
    std::int64_t changed_ns = 0;   // the last change of the file or its attributes
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of the file at `path` (followed through links); empty when there is none.
std::optional<FileStamp> StampOf(std::string_view path);

// Whether a rewrite of `path` may go ahead: nothing is there yet, or a regular file the user may
// write (a read-only file is refused even to the superuser).
bool MayRewrite(std::string_view path);

// Writes a whole file safely: the bytes go to a new file beside the target, which is flushed
// and renamed over the target, so a crash or a full disk leaves the old file or the new one,
// never a torn one. The new file is made under a fresh name that cannot already exist or be a
// link, with the old file's permissions. False (and the target untouched) on any failure, and
// when the target may not be rewritten (MayRewrite).
bool ReplaceFileContents(std::string_view path, std::span<const std::byte> bytes);
bool ReplaceFileContents(std::string_view path, std::string_view text);

// Builds a file beside `target` and renames it over the target when committed. Used where the
// new contents are written piece by piece. Destroying an uncommitted one removes the new file.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string_view target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    File& file() { return file_; }
    // Flushes the new file and renames it over the target; false leaves the target untouched.
    bool Commit();

private:
    std::string target_;
    std::string temp_;
    File file_;
    bool committed_ = false;
};

}  // namespace platform

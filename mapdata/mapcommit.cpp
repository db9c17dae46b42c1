#include "mapdata/mapcommit.h"

#include <algorithm>
#include <sstream>
#include <thread>
#include <utility>

#include "mapdata/mapfiles.h"
#include "mapdata/overlayname.h"
#include "platform/base/file.h"

namespace mapdata {

namespace {

// The file `name` in the folder `dir`; the bare name for the working directory ("" or ".").
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".")
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

constexpr std::string_view kJournalHeader = "tvx map commit 1";
// The journal lies beside the map; a reader of the folder sees it only while a commit runs.
std::string JournalName(std::string_view code) {
    return std::string(code) + ".tvx-commit";
}
// The private folders of new files: "." so that listings of map files pass them by.
std::string StagingPrefix(std::string_view code) {
    std::string prefix(".");
    prefix.append(code).append(".tvx-");
    return prefix;
}

struct Journal {
    std::string staging;  // a folder name in the map's folder
    std::vector<std::string> puts;
    std::vector<std::string> removes;
};

std::string JournalText(const Journal& j) {
    std::string text(kJournalHeader);
    text += "\nstaging " + j.staging + "\n";
    for (const auto& f : j.puts)
        text += "put " + f + "\n";
    for (const auto& f : j.removes)
        text += "remove " + f + "\n";
    return text + "end\n";
}

// The journal read back; nothing when it is not one this program wrote for the map (it comes
// from the folder, so every name in it is checked before it is used).
std::optional<Journal> ParseJournal(std::string_view code, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kJournalHeader)
        return std::nullopt;
    Journal j;
    bool ended = false;
    while (std::getline(in, line)) {
        if (ended)
            return std::nullopt;
        const auto space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string name = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "end" && name.empty()) {
            ended = true;
        } else if (word == "staging" && j.staging.empty() &&
                   name.starts_with(StagingPrefix(code)) && name.find('/') == std::string::npos &&
                   name.size() == StagingPrefix(code).size() + 6) {
            j.staging = name;
        } else if ((word == "put" || word == "remove") && IsFileOfMap(code, name)) {
            (word == "put" ? j.puts : j.removes).push_back(name);
        } else {
            return std::nullopt;
        }
    }
    if (!ended || j.staging.empty())
        return std::nullopt;
    return j;
}

// Puts the journal's new files in place and removes the old ones; every step may already have
// been done by a run that was killed, so each is skipped where it is.
bool Apply(const std::string& dir, const Journal& j) {
    const std::string staging = JoinPath(dir, j.staging);
    bool done = true;
    for (const auto& f : j.puts) {
        const std::string from = JoinPath(staging, f);
        if (platform::EntryExists(from))
            done = platform::RenameEntry(from, JoinPath(dir, f)) && done;
    }
    for (const auto& f : j.removes)
        done = platform::RemoveEntry(JoinPath(dir, f)) && done;
    return platform::SyncFolder(dir) && done;
}

bool RemoveStaleStaging(const std::string& dir, std::string_view code) {
    bool done = true;
    for (const auto& name : platform::ListFolder(dir)) {
        if (name.starts_with(StagingPrefix(code)))
            done = platform::RemoveFolderTree(JoinPath(dir, name)) && done;
    }
    return done;
}

// Under the folder's lock: follows a journal left behind, then clears private folders.
bool FinishLocked(const std::string& dir, std::string_view code, std::string& error) {
    const std::string journal = JoinPath(dir, JournalName(code));
    if (platform::EntryExists(journal)) {
        std::string text;
        if (auto f = platform::File::Open(journal, platform::FileMode::Read)) {
            const std::int64_t length = f->Length();
            // A journal names at most the map's files: a few kilobytes.
            if (length > 0 && length < 65536) {
                text.resize(static_cast<std::size_t>(length));
                if (f->Read(std::as_writable_bytes(std::span(text))) != length)
                    text.clear();
            }
        }
        const auto parsed = ParseJournal(code, text);
        // Its new files lie in a folder of this program's, never behind a link.
        if (!parsed || (platform::EntryExists(JoinPath(dir, parsed->staging)) &&
                        !platform::IsRealFolder(JoinPath(dir, parsed->staging)))) {
            error = journal + " is not a journal of tvx: move it away by hand";
            return false;
        }
        if (!Apply(dir, *parsed) || !platform::RemoveEntry(journal) || !platform::SyncFolder(dir)) {
            error = "cannot finish the replacement of map " + std::string(code) + " that " +
                    journal + " describes";
            return false;
        }
    }
    if (!RemoveStaleStaging(dir, code)) {
        error = "cannot remove the unfinished new files of map " + std::string(code) + " in " +
                (dir.empty() ? "." : dir);
        return false;
    }
    return true;
}

std::optional<platform::FolderLock> Lock(const std::string& dir, std::string_view code,
                                         std::string& error) {
    platform::FolderLock lock(dir.empty() ? "." : dir);
    if (!lock.held()) {
        error = "cannot lock " + (dir.empty() ? std::string(".") : dir) +
                ": another tvx is changing a map there, or the folder cannot be opened (map " +
                std::string(code) + ")";
        return std::nullopt;
    }
    return lock;
}

}  // namespace

bool IsFileOfMap(std::string_view code, std::string_view name) {
    if (name == SetupFileName(code) || name == IndexFileName(code) ||
        name == PaintedMapFileName(code)) {
        return true;
    }
    for (int db = 0; db <= 25; ++db) {
        if (name == RecordFileName(code, db))
            return true;
    }
    return overlay::OverlayFileName(name, code, overlay::Extension::WhenMissing) ==
           std::string(name);
}

std::vector<std::string> FilesOfMap(const std::string& dir, std::string_view code) {
    std::vector<std::string> files;
    for (auto& name : platform::ListFolder(dir)) {
        if (IsFileOfMap(code, name))
            files.push_back(std::move(name));
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool FinishPendingCommit(const std::string& dir, std::string_view code, std::string& error) {
    // Nothing to finish: no lock is needed (and a read-only folder stays readable).
    if (!platform::EntryExists(JoinPath(dir, JournalName(code)))) {
        bool staged = false;
        for (const auto& name : platform::ListFolder(dir))
            staged = staged || name.starts_with(StagingPrefix(code));
        if (!staged)
            return true;
    }
    auto lock = Lock(dir, code, error);
    return lock && FinishLocked(dir, code, error);
}

std::optional<std::vector<MapWriteLock>> LockMapsOfFile(const std::string& dir,
                                                        std::string_view name, std::string& error) {
    // A map's files begin with its code, an overlay ends in it.
    std::vector<std::string> codes;
    for (std::size_t length = 2; length <= 3 && length < name.size(); ++length)
        codes.emplace_back(name.substr(0, length));
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        codes.emplace_back(name.substr(dot + 1));
    std::vector<MapWriteLock> locks;
    for (const std::string& code : codes) {
        if (code.size() < 2 || !IsValidMapCode(code, 3) || !IsFileOfMap(code, name))
            continue;
        auto lock = MapWriteLock::Take(dir, code, error);
        if (!lock)
            return std::nullopt;
        locks.push_back(std::move(*lock));
    }
    return locks;
}

bool CommitPending(const std::string& dir, std::string_view code) {
    return platform::EntryExists(JoinPath(dir, JournalName(code)));
}

bool FinishPendingCommitBeforeOpening(const std::string& dir, std::string_view code,
                                      std::chrono::milliseconds wait, std::string& error) {
    if (!CommitPending(dir, code)) {
        bool staged = false;
        for (const auto& name : platform::ListFolder(dir))
            staged = staged || name.starts_with(StagingPrefix(code));
        // A run that holds the folder is writing them now.
        if (staged) {
            if (const platform::FolderLock lock(dir.empty() ? "." : dir); lock.held())
                RemoveStaleStaging(dir, code);
        }
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        platform::FolderLock lock(dir.empty() ? "." : dir);
        if (lock.held())
            return FinishLocked(dir, code, error);
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "the replacement of map " + std::string(code) + " that " +
                    JoinPath(dir, JournalName(code)) +
                    " describes is not finished: another program holds the folder";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::optional<MapCommit> MapCommit::Begin(const std::string& dir, std::string_view code,
                                          std::string& error) {
    auto lock = Lock(dir, code, error);
    if (!lock)
        return std::nullopt;
    auto map_lock = MapWriteLock::Take(dir, code, error);
    if (!map_lock || !FinishLocked(dir, code, error))
        return std::nullopt;
    auto staging = platform::MakePrivateFolder(dir.empty() ? "." : dir, StagingPrefix(code));
    if (!staging) {
        error = "cannot make a folder for the new files in " + (dir.empty() ? "." : dir);
        return std::nullopt;
    }
    return MapCommit(dir, std::string(code), std::move(*lock), std::move(*map_lock),
                     std::move(*staging));
}

MapCommit::MapCommit(std::string dir, std::string code, platform::FolderLock lock,
                     MapWriteLock map_lock, std::string staging)
    : dir_(std::move(dir)),
      code_(std::move(code)),
      lock_(std::move(lock)),
      map_lock_(std::move(map_lock)),
      staging_(std::move(staging)) {}

MapCommit::MapCommit(MapCommit&& other) noexcept
    : dir_(std::move(other.dir_)),
      code_(std::move(other.code_)),
      lock_(std::move(other.lock_)),
      map_lock_(std::move(other.map_lock_)),
      staging_(std::exchange(other.staging_, "")),
      puts_(std::move(other.puts_)),
      removes_(std::move(other.removes_)) {}

MapCommit::~MapCommit() {
    if (!staging_.empty())
        platform::RemoveFolderTree(staging_);
}

std::string MapCommit::NewFile(const std::string& name) {
    if (std::find(puts_.begin(), puts_.end(), name) == puts_.end())
        puts_.push_back(name);
    return JoinPath(staging_, name);
}

void MapCommit::Remove(const std::string& name) {
    if (std::find(removes_.begin(), removes_.end(), name) == removes_.end())
        removes_.push_back(name);
}

bool MapCommit::Commit(std::string& error) {
    Journal j;
    j.staging = staging_.substr(staging_.find_last_of('/') + 1);
    j.puts = puts_;
    for (const auto& f : removes_) {
        if (std::find(puts_.begin(), puts_.end(), f) == puts_.end())
            j.removes.push_back(f);
    }
    // The new files are whole on the disk before the journal says to use them, and each keeps
    // the permissions of the file it replaces.
    bool synced = true;
    for (const auto& f : puts_) {
        const std::string staged = JoinPath(staging_, f);
        platform::CopyPermissions(JoinPath(dir_, f), staged);
        auto file = platform::File::Open(staged, platform::FileMode::Read);
        synced = file && file->Sync() && synced;
    }
    const std::string journal = JoinPath(dir_, JournalName(code_));
    const std::string staged_journal = JoinPath(staging_, JournalName(code_));
    if (!synced || !platform::SyncFolder(staging_) ||
        !platform::ReplaceFileContents(staged_journal, JournalText(j)) ||
        !platform::RenameEntry(staged_journal, journal)) {
        error = "cannot write the new files of map " + code_ + " in " +
                (dir_.empty() ? "." : dir_) + " (the old map is as it was)";
        return false;
    }
    // From here on the new map is the map: what fails now the next run finishes, so the new
    // files stay where the journal says they are.
    const std::string staging = std::exchange(staging_, "");
    if (!platform::SyncFolder(dir_) || !Apply(dir_, j) || !platform::RemoveEntry(journal) ||
        !platform::SyncFolder(dir_)) {
        error = "the new files of map " + code_ +
                " are not all in place yet; the next tvx "
                "run on the folder puts them there";
        return false;
    }
    platform::RemoveFolderTree(staging);
    return true;
}

}  // namespace mapdata

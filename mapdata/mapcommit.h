#pragma once
// Replacing a map's files as one: every new file is written first into a private folder beside
// them, then a small journal names the files to put in place and the old ones to remove, and
// only then are they renamed and removed. A run that fails before the journal leaves the old
// map; once the journal is whole the new map is, and the next tvx run on the folder finishes
// what a killed run began, and so does Terravex before it opens the map. So the folder never
// keeps a mix of an old and a new map. While tvx replaces a map it holds the map's write lock
// (mapdata/maplock.h): a map that a Terravex shows is never replaced.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/maplock.h"
#include "platform/base/folder.h"

namespace mapdata {

// True when `name` is a file of map `code`: its setup file, record files 0 to 25 (25 the
// scratch file), address index, painted picture or an overlay ("<name>.<code>").
bool IsFileOfMap(std::string_view code, std::string_view name);

// The files of map `code` in `dir`, sorted.
std::vector<std::string> FilesOfMap(const std::string& dir, std::string_view code);

// Finishes a replacement of map `code` in `dir` that a killed run left half done, and removes
// the new files of runs that never got as far as their journal. False with `error` set when the
// folder is locked by another run or the journal cannot be followed.
bool FinishPendingCommit(const std::string& dir, std::string_view code, std::string& error);

// True when a journal of a replacement of map `code` lies in `dir`: the replacement began and
// is not finished (a run commits it now, or was killed while it did).
bool CommitPending(const std::string& dir, std::string_view code);

// What Terravex does before it opens map `code` in `dir`: finishes a journal that a killed run
// left, waiting at most `wait` for a run that holds the folder's lock (it commits in moments),
// and removes the new files of killed runs that never got as far as their journal when no run
// holds the folder now (the old map is whole then: what cannot be removed stays, unsaid).
// True when no journal is left; false with `error` set when one is.
bool FinishPendingCommitBeforeOpening(const std::string& dir, std::string_view code,
                                      std::chrono::milliseconds wait, std::string& error);

// The write locks (maplock.h) of every map that the file `name` in `dir` belongs to, for a tvx
// command that writes that one file (shrink, render); nothing, with `error` set, while a
// Terravex shows one of them.
std::optional<std::vector<MapWriteLock>> LockMapsOfFile(const std::string& dir,
                                                        std::string_view name, std::string& error);

class MapCommit {
public:
    // Locks the folder and the map (refused while a Terravex shows it), finishes what a killed
    // run left and makes the private folder.
    static std::optional<MapCommit> Begin(const std::string& dir, std::string_view code,
                                          std::string& error);
    ~MapCommit();
    MapCommit(MapCommit&& other) noexcept;
    MapCommit& operator=(MapCommit&&) = delete;
    MapCommit(const MapCommit&) = delete;
    MapCommit& operator=(const MapCommit&) = delete;

    // Where to write the new file `name` (a file of the map); it replaces the old one on Commit.
    std::string NewFile(const std::string& name);
    // An old file to remove on Commit.
    void Remove(const std::string& name);
    // Puts every new file in place and removes the old ones named; false with `error` set when
    // it failed before its journal was written, the old map untouched.
    bool Commit(std::string& error);

private:
    MapCommit(std::string dir, std::string code, platform::FolderLock lock, MapWriteLock map_lock,
              std::string staging);
    std::string dir_;
    std::string code_;
    platform::FolderLock lock_;
    MapWriteLock map_lock_;
    std::string staging_;  // the private folder's path; empty once committed
    std::vector<std::string> puts_;
    std::vector<std::string> removes_;
};

}  // namespace mapdata

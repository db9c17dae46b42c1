#pragma once
// Who has a map: the lock file ".<code>.lock" beside the map's files keeps two programs from
// writing one map. It holds no data and is never replaced nor removed, so every program that
// opens it locks the same file; its name begins with "." so that listings of the map's files
// ("usc*") pass it by.
//
// Every Terravex that shows a map holds a shared lock on the file (File::Lock) while it shows
// it; the first of them also holds the writer's lock on its first byte (File::LockByte) and
// is the one that may change the map. A Terravex that cannot have the writer's lock shows the
// map read-only. tvx holds the file's exclusive lock while it writes a map, which it cannot
// have while a Terravex shows the map; a Terravex that opens a map tvx is writing at that
// moment waits a little for it and then shows it read-only.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/file.h"

namespace mapdata {

// ".<code>.lock".
std::string LockFileName(std::string_view code);

enum class MapHold {
    Writer,     // this program may change the map
    Reader,     // another program may: the map is shown read-only
    Unguarded,  // the lock file cannot be made or locked (a folder the user may not write)
};

// A Terravex's hold of the map it shows, kept while the map is shown.
class MapLock {
public:
    MapLock() = default;
    // Takes the locks of map `code` in the folder `dir` ("" for the working directory),
    // waiting at most `wait` for a tvx that writes the map.
    static MapLock Take(std::string_view dir, std::string_view code,
                        std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

    MapHold hold() const { return hold_; }
    // For a Reader: the other program's process, when the system names it; 0 otherwise.
    int holder() const { return holder_; }
    // For a Reader: true when tvx is writing the map, false when another Terravex has it.
    bool held_by_tvx() const { return held_by_tvx_; }

private:
    platform::File file_;
    MapHold hold_ = MapHold::Unguarded;
    int holder_ = 0;
    bool held_by_tvx_ = false;
};

// The message for a map that another Terravex has: "Map usc is open in Terravex, process
// 4242", or "... in another Terravex" when the process is not known.
std::string OpenInTerravex(std::string_view code, int process);

// tvx's hold of a map it writes: the exclusive lock on the map's lock file, while it lives.
class MapWriteLock {
public:
    // Takes it without waiting; nothing, with `error` set ("map usc is open in Terravex,
    // process 4242"), while a Terravex shows the map. In a folder where the lock file cannot be
    // made no Terravex can hold it either, and the hold is given without a lock.
    static std::optional<MapWriteLock> Take(std::string_view dir, std::string_view code,
                                            std::string& error);

private:
    MapWriteLock() = default;
    platform::File file_;
};

}  // namespace mapdata

#pragma once
// What the program read of its map's files, so that it finds them replaced or changed under it
// by another program (a re-import, a copy by hand): the identity of each file (device, inode,
// size, time of change) as the map was loaded, taken anew after each of the program's own
// writes. A read or a write of a file whose identity has changed since does not go ahead: its
// record offsets may name other records now. The map is to be reloaded instead, which the
// reporter is told once (Reporter::MapFilesChanged); the shell reloads it as a switch to the
// same map does.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "mapdata/types.h"
#include "platform/base/file.h"

namespace mapdata {

struct MapFileWatch {
    bool active = false;  // the files of map `code` are watched
    std::string code;
    std::array<platform::FileIdentity, mapdata::kDatabaseCount> records{};  // databases 0 to 25
    platform::FileIdentity setup;                                           // <code>.ini
    platform::FileIdentity index;                                           // <code>.idx
    platform::FileIdentity painted;                                         // <code>map.bmp
    // The scratch file of found addresses is the program's own: it was there when the map was
    // opened (left by an earlier run) or the program wrote it; not one another program changed.
    bool scratch_own = true;
    bool changed = false;      // a change was found; the map waits to be reloaded
    std::string changed_file;  // the first file found changed
    std::string refused;       // what was not written for it ("Item Not Stored"), if any
    // The reading pass (record.h) in which each record file was last compared: a drawing
    // compares each file once, not once for each of its records.
    std::array<std::uint64_t, mapdata::kDatabaseCount> compared_in_pass{};
};

// The program's watch over the map it shows.
MapFileWatch& FileWatch();

// Takes the identity of every file of map `code` in the working directory, before the map
// is read, and watches them from now on; a change found before is forgotten.
void WatchMapFiles(std::string_view code);
// Watches nothing (tvx, and the tests that read files without the program).
void StopWatchingMapFiles();

// Takes the identity of record file `db` anew after the program's own write (an append, a
// deletion mark, a compaction, an erase, the scratch file's removal).
void RememberRecordFile(int db);
// The same with the identity the caller took of the open file while it held its lock.
void RememberRecordFile(int db, const platform::FileIdentity& now);
// The same for the setup file, after the program wrote it.
void RememberSetupFile();

// True when record file `db` and the setup file (which gives the record's type) are as they
// were remembered, or nothing is watched. Otherwise the map counts as changed (reported once)
// and the answer is false until it has been reloaded.
bool RecordFileUnchanged(int db);
// True when record file `db` itself is as remembered, whatever other file was found changed
// (a compaction of a file the program knows may go ahead while the map waits to be reloaded);
// a change of it counts as above.
bool RecordFileKnown(int db);
// True when the file `open`, which the caller opened as record file `db` and holds the lock of,
// is the one remembered (the same rules).
bool OpenRecordFileUnchanged(int db, const platform::File& open);
// True when the setup file is as remembered (the same rules).
bool SetupFileUnchanged();
// True when every file of the map is as remembered (the same rules).
bool MapFilesUnchanged();
// True while a change has been found and the map not yet reloaded.
bool MapFilesChanged();

// Whether the program may write into the current map's setup file now: not in a map shown
// read-only, not when the file was changed under the program (the map is then reloaded), and
// not through a link that leads out of its folder (said once). After the writes the caller
// calls RememberSetupFile.
bool MayWriteSetupFile();

// Removes the scratch file of found addresses of the current map when it is the program's own:
// not in a map shown read-only (it is the other Terravex's), and only as the program last
// left it (one that another program replaced or wrote stays, also after a reload).
void RemoveOwnScratchFile();
// True when record file `db` is as remembered, compared without counting a change.
bool RecordFileAsRemembered(int db);

}  // namespace mapdata

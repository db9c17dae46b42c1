/*
 * Tells whether the files of the shown map are still those the program knows. WatchMapFiles
 * records an identity for each file, the Remember functions renew one after the program's own
 * write, and the checks compare it with the file as it is now. The first mismatch sets `changed`,
 * which stays set until WatchMapFiles or StopWatchingMapFiles resets the watch. While nothing is
 * watched, the file checks answer true.
 */
#include "mapdata/mapwatch.h"

#include "mapdata/mapfiles.h"
#include "mapdata/record.h"
#include "mapdata/report.h"
#include "mapdata/session.h"

namespace mapdata {

namespace {

// A file that was missing and is now empty was made by a read, which creates a missing record
// file empty: nothing of it was known, so nothing can be out of date.
bool StillTheSame(platform::FileIdentity& remembered, const platform::FileIdentity& now) {
    if (now == remembered)
        return true;
    if (!remembered.exists && now.exists && now.size == 0) {
        // The empty file becomes the remembered one, so that a later write to it by another
        // program shows as a change. A missing file that turns up with 120 bytes is a change at
        // once.
        remembered = now;
        return true;
    }
    return false;
}

void MarkChanged(const std::string& name) {
    MapFileWatch& watch = FileWatch();
    if (!watch.changed) {
        // Set before the reporter is told, so that a check made from within its handler does not
        // report again.
        watch.changed = true;
        watch.changed_file = name;
        CurrentReporter().MapFilesChanged();
    }
}

bool Compare(platform::FileIdentity& remembered, const std::string& name) {
    if (StillTheSame(remembered, platform::IdentityOf(name)))
        return true;
    MarkChanged(name);
    return false;
}

bool Watching() {
    const MapFileWatch& watch = FileWatch();
    return watch.active && IsValidMapCode(watch.code, mapdata::kMapCodeCapacity);
}

}  // namespace

MapFileWatch& FileWatch() {
    static MapFileWatch watch;
    return watch;
}

void WatchMapFiles(std::string_view code) {
    MapFileWatch& watch = FileWatch();
    // Starts from a fresh watch: besides `changed`, this clears the compared passes, so the first
    // check of a file really compares it.
    watch = MapFileWatch{};
    watch.code = std::string(code);
    watch.active = IsValidMapCode(code, mapdata::kMapCodeCapacity);
    if (!watch.active)
        return;
    for (int db = 0; db < mapdata::kDatabaseCount; ++db)
        watch.records[std::size_t(db)] = platform::IdentityOf(RecordFileName(code, db));
    watch.setup = platform::IdentityOf(SetupFileName(code));
    watch.index = platform::IdentityOf(IndexFileName(code));
    watch.painted = platform::IdentityOf(PaintedMapFileName(code));
}

void StopWatchingMapFiles() {
    FileWatch() = MapFileWatch{};
}

void RememberRecordFile(int db) {
    if (!Watching() || db < 0 || db >= mapdata::kDatabaseCount)
        return;
    MapFileWatch& watch = FileWatch();
    watch.records[std::size_t(db)] = platform::IdentityOf(RecordFileName(watch.code, db));
    // 0 matches no running pass, so the next check compares the file again even within the same
    // pass.
    watch.compared_in_pass[std::size_t(db)] = 0;
}

void RememberRecordFile(int db, const platform::FileIdentity& now) {
    if (!Watching() || db < 0 || db >= mapdata::kDatabaseCount)
        return;
    if (db == mapdata::kScratchDatabase)
        FileWatch().scratch_own = true;
    // The caller's identity is used instead of a new lookup by name, which could take in what
    // another program did after the lock was let go and count it as the program's own.
    FileWatch().records[std::size_t(db)] = now;
    FileWatch().compared_in_pass[std::size_t(db)] = 0;
}

bool OpenRecordFileUnchanged(int db, const platform::File& open) {
    if (!Watching())
        return true;
    MapFileWatch& watch = FileWatch();
    if (watch.changed)
        return false;
    if (db < 0 || db >= mapdata::kDatabaseCount)
        return true;
    // Asks the open file, not its name: the name may lead to another file by now, while the caller
    // will read or write this one.
    if (StillTheSame(watch.records[std::size_t(db)], open.Identity()))
        return true;
    MarkChanged(RecordFileName(watch.code, db));
    return false;
}

void RememberSetupFile() {
    if (Watching())
        FileWatch().setup = platform::IdentityOf(SetupFileName(FileWatch().code));
}

bool RecordFileUnchanged(int db) {
    if (!Watching())
        return true;
    MapFileWatch& watch = FileWatch();
    if (watch.changed)
        return false;
    if (db < 0 || db >= mapdata::kDatabaseCount)
        return true;
    const std::uint64_t pass = CurrentReadingPass();
    auto& compared = watch.compared_in_pass[std::size_t(db)];
    // Stands after the test of `changed`, so a change found in another file stops a running pass
    // too. If a drawing reads 500 records of one database in pass 7, the first compares the files
    // and the other 499 return here.
    if (pass != 0 && compared == pass)
        return true;
    if (!Compare(watch.records[std::size_t(db)], RecordFileName(watch.code, db)) ||
        !Compare(watch.setup, SetupFileName(watch.code)))
        return false;
    // Noted only after both files matched; outside a pass this stores 0, and the next call
    // compares again.
    compared = pass;
    return true;
}

bool RecordFileKnown(int db) {
    if (!Watching() || db < 0 || db >= mapdata::kDatabaseCount)
        return true;
    MapFileWatch& watch = FileWatch();
    return Compare(watch.records[std::size_t(db)], RecordFileName(watch.code, db));
}

bool SetupFileUnchanged() {
    if (!Watching())
        return true;
    MapFileWatch& watch = FileWatch();
    return !watch.changed && Compare(watch.setup, SetupFileName(watch.code));
}

bool MapFilesUnchanged() {
    if (!Watching())
        return true;
    MapFileWatch& watch = FileWatch();
    if (watch.changed)
        return false;
    for (int db = 0; db < mapdata::kDatabaseCount; ++db) {
        if (!Compare(watch.records[std::size_t(db)], RecordFileName(watch.code, db)))
            return false;
    }
    // The files are compared in a fixed order up to the first mismatch, so changed_file names the
    // first in that order, not the one changed earliest.
    return Compare(watch.setup, SetupFileName(watch.code)) &&
           Compare(watch.index, IndexFileName(watch.code)) &&
           Compare(watch.painted, PaintedMapFileName(watch.code));
}

bool MapFilesChanged() {
    return Watching() && FileWatch().changed;
}

bool MayWriteSetupFile() {
    // The order matters: a read-only map is turned down before the link check can give its message
    // or the comparison can mark the map as changed.
    return !Session().read_only && !RefuseLinkOutOfFolder(SetupFilePath()) && SetupFileUnchanged();
}

bool RecordFileAsRemembered(int db) {
    if (!Watching() || db < 0 || db >= mapdata::kDatabaseCount)
        return true;
    MapFileWatch& watch = FileWatch();
    // Does not set `changed` or tell the reporter, but a missing file that has turned up empty is
    // still taken over as the remembered one.
    return StillTheSame(watch.records[std::size_t(db)],
                        platform::IdentityOf(RecordFileName(watch.code, db)));
}

void RemoveOwnScratchFile() {
    const MapSession& session = Session();
    if (session.read_only || !IsValidMapCode(session.code, mapdata::kMapCodeCapacity))
        return;
    const std::string name = RecordFileName(session.code, mapdata::kScratchDatabase);
    MapFileWatch& watch = FileWatch();
    if (Watching() && watch.code == session.code) {
        platform::FileIdentity& remembered = watch.records[std::size_t(mapdata::kScratchDatabase)];
        // Both must hold: the file counts as the program's own, and nobody has touched it since it
        // was last remembered.
        if (!watch.scratch_own || !StillTheSame(remembered, platform::IdentityOf(name)))
            return;
        platform::DeleteFile(name);
        // Remembers the file as it is after the removal; otherwise the next check would take the
        // program's own deletion for a change.
        RememberRecordFile(mapdata::kScratchDatabase);
        return;
    }
    // With no watch on this map there is no identity to compare, so the file is removed by its
    // name alone.
    platform::DeleteFile(name);
}

}  // namespace mapdata

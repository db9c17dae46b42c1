#include "mapdata/maplock.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace mapdata {

namespace {

std::string LockPath(std::string_view dir, std::string_view code) {
    std::string path(dir);
    if (!path.empty() && path != "." && !path.ends_with('/'))
        path += '/';
    if (path == ".")
        path.clear();
    return path + LockFileName(code);
}

// A process of the program holding the file's lock other than this one; 0 when none is named.
int OtherHolder(const platform::File& file) {
    const std::vector<int> holders = file.LockHolders();
    const auto other = std::find_if(holders.begin(), holders.end(),
                                    [](int pid) { return pid != static_cast<int>(::getpid()); });
    return other == holders.end() ? 0 : *other;
}

}  // namespace

std::string LockFileName(std::string_view code) {
    // Appended piece by piece: GCC 12 misreads a literal added to a temporary string.
    std::string name = ".";
    name += code;
    name += ".lock";
    return name;
}

MapLock MapLock::Take(std::string_view dir, std::string_view code, std::chrono::milliseconds wait) {
    MapLock lock;
    auto file = platform::File::OpenOrCreate(LockPath(dir, code), platform::FileMode::ReadWrite);
    if (!file)
        return lock;
    lock.file_ = std::move(*file);
    // tvx keeps the exclusive lock while it writes the map, which a commit does in moments.
    if (!lock.file_.Lock(platform::LockKind::Shared, wait)) {
        lock.hold_ = MapHold::Reader;
        lock.held_by_tvx_ = true;
        lock.holder_ = OtherHolder(lock.file_);
        lock.file_.Close();
        return lock;
    }
    if (lock.file_.LockByte(0)) {
        lock.hold_ = MapHold::Writer;
        return lock;
    }
    lock.hold_ = MapHold::Reader;
    lock.holder_ = OtherHolder(lock.file_);
    return lock;
}

std::string OpenInTerravex(std::string_view code, int process) {
    std::string text = "map " + std::string(code) + " is open in ";
    if (process > 0)
        return text + "Terravex, process " + std::to_string(process);
    return text + "another Terravex";
}

std::optional<MapWriteLock> MapWriteLock::Take(std::string_view dir, std::string_view code,
                                               std::string& error) {
    MapWriteLock hold;
    auto file = platform::File::OpenOrCreate(LockPath(dir, code), platform::FileMode::ReadWrite);
    if (!file)
        return hold;
    if (!file->Lock(platform::LockKind::Exclusive, std::chrono::milliseconds(0))) {
        error = OpenInTerravex(code, OtherHolder(*file));
        return std::nullopt;
    }
    hold.file_ = std::move(*file);
    return hold;
}

}  // namespace mapdata

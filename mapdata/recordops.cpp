#include "mapdata/recordops.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "mapdata/mapfiles.h"
#include "mapdata/mapwatch.h"
#include "mapdata/report.h"
#include "mapdata/restructure.h"
#include "mapdata/session.h"
#include "mapdata/types.h"

namespace mapdata {

namespace {

// A map code that could lead out of the working directory names no file at all.
bool MapCodeUsable(const MapSession& session) {
    return IsValidMapCode(session.code, mapdata::kMapCodeCapacity);
}

void Fatal(std::string_view text) {
    FatalError(text);
}

}  // namespace

RecordType DatabaseRecordType(int db) {
    return DatabaseRecordType(Session(), db);
}

RecordType DatabaseRecordType(const MapSession& session, int db) {
    const auto& databases = session.databases;
    const std::int16_t type =
        db >= 0 && db < mapdata::kDatabaseCount ? databases[static_cast<std::size_t>(db)].type : 1;
    return TypeOfDatabase(db, type);
}

int ReadRecord(int db, std::uint32_t offset, mapdata::RecordBuffer& out) {
    return ReadRecord(Session(), db, offset, out);
}

int ReadRecord(const MapSession& session, int db, std::uint32_t offset,
               mapdata::RecordBuffer& out) {
    const std::string name = RecordFileName(session.code, db);
    // A file changed under the program is not read at an offset it knew: its records may lie
    // elsewhere now. The map is reloaded instead; until then the record reads as empty.
    if (&session == &Session() && !RecordFileUnchanged(db)) {
        out = mapdata::RecordBuffer{};
        return 0;
    }
    const ReadResult read =
        !MapCodeUsable(session)
            ? ReadResult{RecordError::Open, 0}
            : ReadRecordFile(name, offset, DatabaseRecordType(session, db), out);
    switch (read.error) {
        case RecordError::None:
            return read.points;
        case RecordError::Open:
            Fatal(name);
            return 0;
        default:
            Fatal("ReadRecord " + name);
            return 0;
    }
}

namespace {

// Why an item could not be stored (or deleted), on the status lines: the program goes on.
void NotStored(int mode, std::string_view why) {
    SetStatusLines(mode == kDeleteRecord ? "Item Not Deleted" : "Item Not Stored",
                   std::string(" -") + std::string(why));
}

// The same for a file changed under the program; the reload that follows says it again.
void NotStoredInChangedFile(int mode, const std::string& name) {
    NotStored(mode, name + " Changed");
    FileWatch().refused = mode == kDeleteRecord ? "Item Not Deleted" : "Item Not Stored";
}

// Opens record file `db` of the current map for a write that the caller's record offsets are
// meant for: refused in a map shown read-only, for a file changed under the program (the map
// is then reloaded), a link out of the folder and a file another program keeps locked, each
// said once. Nothing when refused.
std::optional<platform::File> OpenForWrite(int db, int mode, const std::string& name) {
    if (Session().read_only) {
        NotStored(mode, "Map is Read-Only");
        return std::nullopt;
    }
    if (RefuseLinkOutOfFolder(name))
        return std::nullopt;
    if (!RecordFileUnchanged(db)) {
        NotStoredInChangedFile(mode, name);
        return std::nullopt;
    }
    WritableRecordFile opened = OpenRecordFileForWriting(name);
    switch (opened.error) {
        case RecordError::None:
            break;
        case RecordError::Link:
            RefuseLinkOutOfFolder(name);
            return std::nullopt;
        case RecordError::Locked:
            Notice(name + " is locked by another program: the item is not " +
                   (mode == kDeleteRecord ? "deleted." : "stored."));
            return std::nullopt;
        default:
            Fatal("Cant Open File");
            return std::nullopt;
    }
    // Another program may have compacted or replaced the file while its lock was awaited.
    if (!OpenRecordFileUnchanged(db, *opened.file)) {
        NotStoredInChangedFile(mode, name);
        return std::nullopt;
    }
    return std::move(opened.file);
}

}  // namespace

std::uint32_t WriteRecord(int db, std::uint32_t offset, int mode, int count,
                          const mapdata::RecordBuffer& record) {
    const std::string name = RecordFileName(Session().code, db);
    if (!MapCodeUsable(Session())) {
        Fatal("Cant Open File");
        return kNoOffset;
    }
    auto file = OpenForWrite(db, mode, name);
    if (!file)
        return kNoOffset;
    // The file is kept as the program's own once it wrote it, whatever the outcome.
    struct Remember {
        int db;
        platform::File& file;
        ~Remember() { RememberRecordFile(db, file.Identity()); }
    } remember{db, *file};
    RecordWriter writer(*file, DatabaseRecordType(db));
    if (mode == kDeleteRecord) {
        if (writer.MarkDeleted(offset) != RecordError::None)
            Fatal("Cant Write File");
        return kNoOffset;
    }
    // A changed record is appended before the old one is marked, so that a full disk never
    // loses both; the offset is checked first, while it cannot yet name the new record.
    if (mode == kReplaceRecord && std::int64_t{offset} >= file->Length()) {
        Fatal("Cant Write File");
        return kNoOffset;
    }
    const auto points =
        std::span(record.points)
            .first(static_cast<std::size_t>(std::clamp(count, 0, mapdata::kMaxRecordPoints)));
    const WriteResult appended = writer.Append(record, points);
    if (appended.error != RecordError::None) {
        Fatal("Cant Write File");
        return kNoOffset;
    }
    if (mode == kReplaceRecord && writer.MarkDeleted(offset) != RecordError::None) {
        Fatal("Cant Write File");
        return kNoOffset;
    }
    return appended.offset;
}

namespace {

// Why a compaction could not happen, as the status lines say it.
std::string NotCompactedReason(const RestructureResult& result) {
    switch (result.outcome) {
        case RestructureOutcome::NoMemory:
            return "Not Enough Memory";
        case RestructureOutcome::Locked:
            return "Locked by Another Program";
        case RestructureOutcome::Changed:
            return "Changed by Another Program";
        case RestructureOutcome::NoCreate:
            if (result.link)
                return "Link Leads Out of Folder";
            return result.error != 0 ? std::strerror(result.error) : "Cannot Be Written";
        default:
            return "Cannot Be Written";
    }
}

}  // namespace

void Restructure(int db) {
    const std::string name = RecordFileName(Session().code, db);
    // Nothing of a map shown read-only was written, so nothing is to be compacted.
    if (!MapCodeUsable(Session()) || Session().read_only)
        return;
    WaitCursor wait;
    SetStatusLines("Restructuring Data", " -Please Wait");
    const bool known = RecordFileKnown(db);
    const MapFileWatch& watch = FileWatch();
    const platform::FileIdentity* expected = watch.active && db >= 0 && db < mapdata::kDatabaseCount
                                                 ? &watch.records[std::size_t(db)]
                                                 : nullptr;
    const RestructureResult result = known ? RestructureFile(name, DatabaseRecordType(db), expected)
                                           : RestructureResult{RestructureOutcome::Changed};
    switch (result.outcome) {
        case RestructureOutcome::Done:
            RememberRecordFile(db);
            SetStatusLines("Restructure Done", " -Continue");
            return;
        case RestructureOutcome::NoFile:
            // No file holds no deleted record.
            SetStatusLines("Restructure Done", " -Continue");
            return;
        case RestructureOutcome::ShortRead:
            Fatal("Cannot Read " + std::to_string(result.length) + " bytes");
            return;
        case RestructureOutcome::NotWritten:
            Fatal("Cannot Finish Cleaning");
            return;
        case RestructureOutcome::NoMemory:
        case RestructureOutcome::NoCreate:
        case RestructureOutcome::Locked:
        case RestructureOutcome::Changed:
            // The deleted records stay in the file until a later compaction.
            SetStatusLines(name + " Not Compacted", " -" + NotCompactedReason(result));
            return;
    }
}

}  // namespace mapdata

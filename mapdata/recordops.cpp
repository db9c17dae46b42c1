#include "mapdata/recordops.h"

#include <algorithm>
#include <span>
#include <string>

#include "mapdata/mapfiles.h"
#include "mapdata/report.h"
#include "mapdata/restructure.h"
#include "mapdata/session.h"
#include "mapdata/types.h"

namespace mapdata {

namespace {

// A map code that could lead out of the working directory names no file at all.
bool MapCodeUsable(const MapSession& session) {
    return IsValidMapCode(session.code, kMapCodeCapacity);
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
        db >= 0 && db < kDatabaseCount ? databases[static_cast<std::size_t>(db)].type : 1;
    return TypeOfDatabase(db, type);
}

int ReadRecord(int db, std::uint32_t offset, RecordBuffer& out) {
    return ReadRecord(Session(), db, offset, out);
}

int ReadRecord(const MapSession& session, int db, std::uint32_t offset, RecordBuffer& out) {
    const std::string name = RecordFileName(session.code, db);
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

std::uint32_t WriteRecord(int db, std::uint32_t offset, int mode, int count,
                          const RecordBuffer& record) {
    const std::string name = RecordFileName(Session().code, db);
    auto file = MapCodeUsable(Session()) ? OpenRecordFileForWriting(name) : std::nullopt;
    if (!file) {
        Fatal("Cant Open File");
        return kNoOffset;
    }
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
            .first(static_cast<std::size_t>(std::clamp(count, 0, kMaxRecordPoints)));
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

void Restructure(int db) {
    WaitCursor wait;
    SetStatusLines("Restructuring Data", " -Please Wait");
    const std::string name = RecordFileName(Session().code, db);
    if (!MapCodeUsable(Session()))
        return;
    const RestructureResult result = RestructureFile(name, DatabaseRecordType(db));
    switch (result.outcome) {
        case RestructureOutcome::Done:
            SetStatusLines("Restructure Done", " -Continue");
            return;
        case RestructureOutcome::ShortRead:
            Fatal("Cannot Read " + std::to_string(result.length) + " bytes");
            return;
        case RestructureOutcome::NotWritten:
            Fatal("Cannot Finish Cleaning");
            return;
        case RestructureOutcome::NoFile:
        case RestructureOutcome::NoMemory:
        case RestructureOutcome::NoCreate:
            return;
    }
}

}  // namespace mapdata

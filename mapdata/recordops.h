#pragma once
// The record operations of the program: on database `db` (0 to 25) of the current map (the
// map session's code and database table), into and from the caller's own record buffer, with
// failures reported as fatal errors and progress on the status lines. Each opens its file,
// does its work and closes it again.

#include <cstdint>

#include "mapdata/record.h"
#include "mapdata/session.h"
#include "mapdata/types.h"

namespace mapdata {

// The record type of database `db` of the current map.
RecordType DatabaseRecordType(int db);
// The same for the map of `session`.
RecordType DatabaseRecordType(const MapSession& session, int db);

// Reads the record at `offset` into `out`; the number of points placed there (at most 199), 0
// after a fatal error.
int ReadRecord(int db, std::uint32_t offset, mapdata::RecordBuffer& out);
// The same on the map of `session`.
int ReadRecord(const MapSession& session, int db, std::uint32_t offset, mapdata::RecordBuffer& out);

enum WriteMode {
    kAppendRecord = 0,   // append `record` as a new record
    kReplaceRecord = 1,  // append it and mark the record at the offset deleted
    kDeleteRecord = 2,   // only mark the record at the offset deleted
};

// Writes `record` with its first `count` points (0 to 200) as `mode` says; the new record's
// offset, or kNoOffset for mode 2 and after a fatal error.
std::uint32_t WriteRecord(int db, std::uint32_t offset, int mode, int count,
                          const mapdata::RecordBuffer& record);

// Compacts the file of database `db`, dropping its deleted records.
void Restructure(int db);

}  // namespace mapdata

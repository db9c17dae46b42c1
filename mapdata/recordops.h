#pragma once
// The record operations of the program: on database `db` (0 to 25) of the current map, through
// the shared record buffer, with failures reported as fatal errors and progress on the status
// lines. Each opens its file, does its work and closes it again.

#include <cstdint>

#include "mapdata/record.h"

namespace mapdata {

// The record type of database `db` of the current map.
RecordType DatabaseRecordType(int db);

// Reads the record at `offset` into the record buffer; the number of points placed there (at
// most 199), 0 after a fatal error.
int ReadRecord(int db, std::uint32_t offset);

enum WriteMode {
    kAppendRecord = 0,   // append the record buffer as a new record
    kReplaceRecord = 1,  // append it and mark the record at the offset deleted
    kDeleteRecord = 2,   // only mark the record at the offset deleted
};

// Writes the record buffer with its first `count` points (0 to 200) as `mode` says; the new
// record's offset, or kNoOffset for mode 2 and after a fatal error.
std::uint32_t WriteRecord(int db, std::uint32_t offset, int mode, int count);

// Compacts the file of database `db`, dropping its deleted records.
void Restructure(int db);

}  // namespace mapdata

// The program calls these by their plain names, like FatalError and SetStatusLines.
using mapdata::ReadRecord;
using mapdata::Restructure;
using mapdata::WriteRecord;

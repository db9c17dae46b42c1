// tvx check CODE: every record file of a map in the working directory against the format rules.
#include <ostream>
#include <string>

#include "mapdata/mapfiles.h"
#include "tools/commands.h"
#include "tools/mapcommit.h"
#include "tools/mapsetup.h"
#include "tools/recordcheck.h"

namespace {

// Called only after an error is known, so None never reaches it; each error other than Memory gets
// the general wording.
const char* ReadFailure(mapdata::RecordError error) {
    return error == mapdata::RecordError::Memory ? "too large to read" : "cannot be read";
}

}  // namespace

// Returns 0 when no problem was found, 1 for problems or a commit that could not be finished, and
// 2 for wrong usage, a bad code or no files. Findings go to out, failures of the command itself to
// err.
int RunCheck(Args args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: tvx check CODE\n";
        return 2;
    }
    const std::string_view code = args[0];
    if (!mapdata::IsValidMapCode(code, kMapCodeCapacity)) {
        err << "tvx check: '" << code << "' is no map code\n";
        return 2;
    }
    // A replacement of the map's files that a killed tvx left half done is finished first.
    if (std::string error; !tvx::FinishPendingCommit(".", code, error)) {
        err << "tvx check: " << error << '\n';
        return 1;
    }
    // Read after the pending commit is finished, so that the types come from the same state of the
    // map as the record files.
    const auto types = ReadDatabaseTypes(mapdata::SetupFileName(code));
    int files = 0;
    std::size_t problems = 0;
    for (int db = 0; db < kDatabaseCount; ++db) {
        const std::string name = mapdata::RecordFileName(code, db);
        if (!platform::FileExists(name))
            continue;
        // Counted before reading, so an unreadable file is one file with one problem: two files,
        // one of them unreadable and the other correct, give "2 files, 1 problem" and the result
        // 1.
        ++files;
        const mapdata::FileBytes file = mapdata::ReadWholeFile(name);
        if (file.error != mapdata::RecordError::None) {
            out << name << ": " << ReadFailure(file.error) << '\n';
            ++problems;
            continue;
        }
        auto found = CheckRecordBytes(file.bytes, types[static_cast<std::size_t>(db)]);
        // Only database 0 gets the road check. It opens the file again by name, and its findings
        // join the list so that they are printed and counted alike.
        if (db == 0) {
            for (FormatProblem& p : CheckRoadPoints(name))
                found.push_back(std::move(p));
        }
        for (const FormatProblem& p : found) {
            out << name << ": offset " << p.offset << ": " << p.text << '\n';
        }
        problems += found.size();
    }
    // Finding nothing to check is an error, so a wrong directory cannot pass as a map with 0
    // problems.
    if (files == 0) {
        err << "tvx check: no record files of map '" << code << "' here\n";
        return 2;
    }
    out << code << ": " << files << (files == 1 ? " file, " : " files, ") << problems
        << (problems == 1 ? " problem\n" : " problems\n");
    return problems == 0 ? 0 : 1;
}

// tvx check CODE: every record file of a map against the format rules, each read in pieces.
#include <ostream>
#include <string>

#include "mapdata/mapfiles.h"
#include "tools/check/recordcheck.h"
#include "tools/commands.h"
#include "tools/common/inputfile.h"
#include "tools/common/mapcommit.h"
#include "tools/common/mapdir.h"
#include "tools/common/mapsetup.h"

namespace tvx {

namespace {

const char* const kCheckHelp =
    R"(usage: tvx check CODE [--dir DIR]

Checks every record file of the map CODE (the road file CODE0.fil and the
databases CODE1.fil to CODE24.fil, each of the type its map setup file CODE.ini
gives) against the format rules: records of at most 2000 bytes and 200 points,
no "|" or zero byte in a name or text, no empty name, whole points with 'M'
first and 'L' or 'M' (a piece of its own) after, coordinates from 0 to 31743, no
bytes after the last record, and at most 18299 points in the road file; when the
map has an address index CODE.idx, every road name held by more than one record
(the index finds numbers on the first record of a name only). One line per problem with the file
and the offset; a file longer than a record file can be, or one that is not a
regular file (a pipe, a folder), is reported without being read.

Options:
  --dir DIR   where the map's files are (default: the working directory)

Exit status: 0 when there is no problem, 1 when there is any, 2 on a usage error.
)";

struct CheckArgs {
    std::string code;
    // With "." JoinPath returns bare file names, so problem lines carry no folder unless --dir is
    // given.
    std::string dir = ".";
};

// Reads the arguments in any order. A repeated --dir replaces the earlier folder, while a second
// code is refused as unexpected.
bool ParseCheckArgs(Args args, CheckArgs& parsed, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // A --dir in last place has no value to take, so it falls through to the next branch and
        // is reported as unexpected.
        if (a == "--dir" && i + 1 < args.size()) {
            // The step past the value keeps it from being judged as an argument itself, so "--dir
            // -old" names the folder "-old".
            parsed.dir = std::string(args[++i]);
        } else if (a.starts_with("-") || !parsed.code.empty()) {
            error = "unexpected " + std::string(a);
            return false;
        } else {
            parsed.code = std::string(a);
        }
    }
    if (parsed.code.empty()) {
        error = "give CODE";
        return false;
    }
    // The code becomes part of each file name built later, so it is checked before RunCheck makes
    // a path from it.
    if (!mapdata::IsValidMapCode(parsed.code, mapdata::kMapCodeCapacity)) {
        error = "'" + parsed.code + "' is no map code";
        return false;
    }
    return true;
}

// The problems of one record file; a file that cannot be read is one problem.
std::size_t CheckFile(const std::string& path, mapdata::RecordType type, bool roads,
                      const std::string& index_file, std::ostream& out) {
    std::string error;
    auto file = InputFile::Open(path, error);
    if (!file) {
        // Open's messages end in ": " and the reason. Cutting after the last ": " keeps the path
        // from being printed twice: "cannot open A.fil: not a regular file" becomes "not a regular
        // file". A new message from Open has to keep that form.
        out << path << ": cannot be read (" << error.substr(error.rfind(": ") + 2) << ")\n";
        return 1;
    }
    if (file->size() > kMaxRecordFileBytes) {
        out << path << ": " << TooLongForARecordFile(file->size()) << '\n';
        return 1;
    }
    std::string read_error;
    auto found = check::CheckRecordStream(*file, type, read_error);
    if (!read_error.empty()) {
        out << path << ": " << read_error << '\n';
        return found.size() + 1;
    }
    // The road checks go back to the path instead of the stream, which has been read to its end by
    // now. Their problems are added after the stream's, so the printed offsets can start again
    // from lower values.
    if (roads) {
        for (check::FormatProblem& p : check::CheckRoadPoints(path))
            found.push_back(std::move(p));
        if (!index_file.empty()) {
            if (const auto bytes = ReadRecordFileBytes(path, error)) {
                for (check::FormatProblem& p : check::CheckRoadNamesOnce(*bytes, index_file))
                    found.push_back(std::move(p));
            }
        }
    }
    for (const check::FormatProblem& p : found)
        out << path << ": offset " << p.offset << ": " << p.text << '\n';
    return found.size();
}

}  // namespace

// Problems in the map's files and the closing count go to `out`; a usage error, a failed commit
// and a map without files go to `err`. The setup file is looked at before the record files because
// each of them is split by the type it gives.
int RunCheck(Args args, std::ostream& out, std::ostream& err) {
    // Help comes before parsing, so it is printed with status 0 even beside arguments that would
    // be refused.
    if (AsksForHelp(args)) {
        out << kCheckHelp;
        return 0;
    }
    CheckArgs parsed;
    std::string error;
    if (!ParseCheckArgs(args, parsed, error)) {
        err << "tvx check: " << error << " (see tvx check --help)\n";
        return 2;
    }
    const std::string& code = parsed.code;
    // A replacement of the map's files that a killed tvx left half done is finished first.
    if (!FinishPendingCommit(parsed.dir, code, error)) {
        err << "tvx check: " << error << '\n';
        return 1;
    }
    std::size_t problems = 0;
    // A setup file that is no regular file is not read (a pipe would never answer): the types
    // are then those of a map without one.
    const std::string setup = JoinPath(parsed.dir, mapdata::SetupFileName(code));
    const PathKind setup_kind = KindOf(setup);
    if (setup_kind == PathKind::Other) {
        out << setup << ": cannot be read (not a regular file)\n";
        // This counts like a problem in a record file, so the status is 1 even when the record
        // files have none.
        ++problems;
    }
    const auto types = ReadDatabaseTypes(setup_kind == PathKind::Regular ? setup : std::string());
    int files = 0;
    // With an address index, a road name held by several records is a problem.
    const std::string index_file = mapdata::IndexFileName(code);
    // Whatever lies at the index path counts as an index. It is not opened here; only its name is
    // passed on for the messages.
    const bool indexed = KindOf(JoinPath(parsed.dir, index_file)) != PathKind::Missing;
    for (int db = 0; db < mapdata::kDatabaseCount; ++db) {
        const std::string name = JoinPath(parsed.dir, mapdata::RecordFileName(code, db));
        // An absent database is passed over without a problem. A pipe or folder of that name is
        // not Missing, so it is counted as a file and CheckFile reports it.
        if (KindOf(name) == PathKind::Missing)
            continue;
        ++files;
        problems += CheckFile(name, types[static_cast<std::size_t>(db)], db == 0,
                              indexed ? index_file : std::string(), out);
    }
    // Finding no file at all is a failure, so a mistyped code or folder does not end with status
    // 0.
    if (files == 0) {
        err << "tvx check: no record files of map '" << code << "' "
            << (parsed.dir == "." ? std::string("here") : "in " + parsed.dir) << '\n';
        return 1;
    }
    out << code << ": " << files << (files == 1 ? " file, " : " files, ") << problems
        << (problems == 1 ? " problem\n" : " problems\n");
    return problems == 0 ? 0 : 1;
}

}  // namespace tvx

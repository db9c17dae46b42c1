// tvx shrink: copies a record file with every coordinate divided by a zoom factor, for a painted
// map made with tvx render from a vector map at that zoom factor.
#include <charconv>
#include <filesystem>
#include <ostream>
#include <string>

#include "mapdata/mapcommit.h"
#include "mapdata/record.h"
#include "tools/commands.h"
#include "tools/common/mapdir.h"
#include "tools/common/recordin.h"
#include "tools/common/recordout.h"

namespace tvx {

namespace {

const char* const kShrinkHelp =
    R"(usage: tvx shrink FILE OUT --by N [--single|--multi] [--dir DIR]

Copies the record file FILE (multi-point unless --single) to OUT with every
coordinate divided by N (1 to 5), truncating toward zero as the map drawing
does: the records then lie where a picture drawn by tvx render --zoom N shows
them. Names, texts and linked map codes stay; deleted records are left out.
With --dir DIR, FILE and OUT are in the folder DIR.
)";

}  // namespace

// Returns 0 on success or help, 2 for a wrong command line and 1 when locking, reading or writing
// fails. The arguments are checked completely before any file is touched.
int RunShrink(Args args, std::ostream& out, std::ostream& err) {
    if (AsksForHelp(args)) {
        out << kShrinkHelp;
        return 0;
    }
    std::string in, target;
    std::string dir = ".";
    // Zero stands for "no --by given"; the parser accepts only 1 to 5, so the check after the loop
    // can tell the two apart.
    int by = 0;
    mapdata::RecordType type = mapdata::RecordType::MultiPoint;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--single" || a == "--multi") {
            // The last of several --single and --multi wins.
            type = a == "--single" ? mapdata::RecordType::SinglePoint
                                   : mapdata::RecordType::MultiPoint;
        } else if (a == "--dir" && i + 1 < args.size()) {
            // Only stored here and joined to the names after the loop, so --dir may also follow
            // FILE and OUT.
            dir = std::string(args[++i]);
        } else if (a == "--by" && i + 1 < args.size()) {
            const std::string_view v = args[++i];
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), by);
            // The end check refuses trailing characters: "2x" parses as 2 but stops before the x.
            if (ec != std::errc() || end != v.data() + v.size() || by < 1 || by > 5) {
                err << "tvx shrink: --by takes 1 to 5: " << v << '\n';
                return 2;
            }
        } else if (in.empty() && !a.empty() && !a.starts_with("-")) {
            in = std::string(a);
        } else if (target.empty() && !a.empty() && !a.starts_with("-")) {
            target = std::string(a);
        } else {
            // Also reached by a third file name, an unknown option, and --dir or --by as the last
            // argument, with no value after it.
            err << "tvx shrink: unexpected " << a << " (see tvx shrink --help)\n";
            return 2;
        }
    }
    if (in.empty() || target.empty() || by == 0) {
        err << "tvx shrink: give FILE, OUT and --by N (see tvx shrink --help)\n";
        return 2;
    }
    // OUT may be a file of a map that a Terravex shows: it is not replaced under it.
    std::string error;
    const std::filesystem::path out_path = JoinPath(dir, target);
    // Taken before the input is read and kept in a local until the function returns, so the locks
    // span both the reading and the writing.
    const auto map_locks = mapdata::LockMapsOfFile(out_path.parent_path().string(),
                                                   out_path.filename().string(), error);
    if (!map_locks) {
        err << "tvx shrink: " << error << '\n';
        return 1;
    }
    in = JoinPath(dir, in);
    // The path for the locks was joined from the bare name above; joining target any earlier would
    // put dir in front twice.
    target = JoinPath(dir, target);
    auto records = ReadRecordFileWhole(in, type, error);
    if (!records) {
        err << "tvx shrink: " << error << '\n';
        return 1;
    }
    for (OutRecord& r : *records) {
        // Integer division drops the fraction toward zero: with by 2, 7 becomes 3 and -7 becomes
        // -3. As by is at least 1, the quotient always fits 16 bits again.
        for (mapdata::WorldPoint& p : r.points)
            p = {static_cast<std::int16_t>(p.x / by), static_cast<std::int16_t>(p.y / by)};
    }
    // All records are in memory by now, so the output does not depend on reading the input any
    // further.
    if (!WriteRecordFile(target, type, *records, error)) {
        err << "tvx shrink: " << error << '\n';
        return 1;
    }
    out << target << ": " << records->size() << " records of " << in << " divided by " << by
        << '\n';
    return 0;
}

}  // namespace tvx

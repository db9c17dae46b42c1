// tvx render: draws a map of the working directory into a PNG or BMP picture with the
// program's own drawing, without a display.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "mapdata/bmpwrite.h"
#include "mapdata/mapfiles.h"
#include "mapdata/overlayfile.h"
#include "platform/textengine.h"
#include "tools/commands.h"
#include "tools/common/inputfile.h"
#include "tools/common/mapcommit.h"
#include "tools/common/mapdir.h"
#include "tools/common/reporter.h"
#include "tools/render/pngwrite.h"
#include "tools/render/rendermap.h"

namespace tvx::render {
namespace {

// The ranges given here, zoom 1 to 5 and databases 1 to 24, repeat the checks in ParseRenderArgs
// and ParseDatabases, so they change together.
const char* const kRenderHelp =
    R"(usage: tvx render CODE --out FILE [options]

Draws the whole map CODE as Terravex shows it, with the program's own drawing:
the painted picture or the road network, then every database from 1 to 24 that
has a record file, each as a query choosing all of its records draws it (in its
symbol and colour). A map of databases only is drawn on white. FILE ending in
.png gives a PNG picture, .bmp a 24-bit bitmap file (which can serve as the
painted picture CODEmap.bmp of a map).

A vector map of width W and height H (in CODE.ini) is drawn (W + 10) / N by
(H + 10) / N pixels at zoom N: Terravex shows the map 10 world units wider and
higher than its size, room for the symbols and names of the items at its right
and bottom edges, and tvx render draws what Terravex shows. A painted map is
drawn at the size of its picture divided by N.

Options:
  --out FILE        the picture to write (.png or .bmp)
  --zoom N          the zoom factor, 1 to 5 (default 1): one pixel shows N x N
                    world units
  --db LIST         draw only these databases, comma-separated (1 to 24), or
                    none; a database the map does not have is an error
  --overlay FILE    draw the saved selection in FILE (11-byte entries) instead
                    of the databases
  --names           draw the record names beside the items, as Show All Labels
  --dir DIR         where the map's files are (default: the working directory);
                    the --out and --overlay files are named from where tvx runs
)";

enum class Format { Png, Bmp };

// The command line once parsed. RenderMap gets only request; the other fields steer RunRender,
// which reads the file named by overlay into request.overlay before drawing.
struct RenderArgs {
    RenderRequest request;
    std::filesystem::path out;
    std::filesystem::path overlay;
    std::filesystem::path dir;
    Format format = Format::Png;
    // Tells --db none, which leaves the list empty, from no --db at all, which means 1 to 24.
    bool databases_given = false;
};

// The number has to take up the whole text: "3x", "+3", an empty string and a value too large for
// int all give nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The ending must be given in lower case: only text is folded, and just A to Z, so "MAP.PNG" ends
// with ".png".
bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size())
        return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] - 'A' + 'a') : tail[i];
        if (c != ending[i])
            return false;
    }
    return true;
}

// Cuts one item off the front per turn: "3,12" gives 3, then 12. Empty items fail, so "1,,3" and
// "1,3," are refused. Repeats and order are kept. The list is cleared first, so a second --db
// replaces the first instead of adding to it.
bool ParseDatabases(std::string_view list, std::vector<int>& out, std::string& error) {
    out.clear();
    if (list == "none")
        return true;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const auto db = ParseInt(item);
        if (!db || *db < 1 || *db > 24) {
            error = "--db takes database numbers from 1 to 24, or none: " + std::string(item);
            return false;
        }
        out.push_back(*db);
        if (comma == std::string_view::npos)
            return true;
        list.remove_prefix(comma + 1);
    }
}

// Walks the arguments once, then checks what needs all of them, such as CODE and --out being
// present and --db not being combined with --overlay. When it returns false, parsed may be half
// filled.
bool ParseRenderArgs(Args args, RenderArgs& parsed, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // An option that lacks its value, such as a closing --zoom, matches no branch that needs
        // one and ends up as unexpected. A value is taken as it stands, even one beginning with
        // --.
        const bool has_value = i + 1 < args.size();
        if (a == "--names") {
            parsed.request.names = true;
        } else if (a == "--zoom" && has_value) {
            const auto zoom = ParseInt(args[++i]);
            if (!zoom || *zoom < 1 || *zoom > 5) {
                error = "--zoom takes 1 to 5: " + std::string(args[i]);
                return false;
            }
            parsed.request.zoom = *zoom;
        } else if (a == "--db" && has_value) {
            if (!ParseDatabases(args[++i], parsed.request.databases, error))
                return false;
            parsed.databases_given = true;
            // The default list filled in below does not set this, so a database the user named can
            // be told from one that is merely tried.
            parsed.request.databases_named = true;
        } else if ((a == "--out" || a == "--overlay" || a == "--dir") && has_value) {
            std::filesystem::path& target = a == "--out"       ? parsed.out
                                            : a == "--overlay" ? parsed.overlay
                                                               : parsed.dir;
            // A repeated option overwrites the earlier path.
            target = std::filesystem::path(std::string(args[++i]));
        } else if (a.starts_with("--") || !parsed.request.code.empty()) {
            // A second CODE lands here too.
            error = "unexpected " + std::string(a) + " (see tvx render --help)";
            return false;
        } else {
            parsed.request.code = std::string(a);
        }
    }
    if (parsed.request.code.empty() || parsed.out.empty()) {
        error = "give CODE and --out FILE (see tvx render --help)";
        return false;
    }
    if (!mapdata::IsValidMapCode(parsed.request.code, mapdata::kMapCodeCapacity)) {
        error = "'" + parsed.request.code + "' is no map code";
        return false;
    }
    const std::string out = parsed.out.string();
    if (EndsWithNoCase(out, ".png")) {
        parsed.format = Format::Png;
    } else if (EndsWithNoCase(out, ".bmp")) {
        parsed.format = Format::Bmp;
    } else {
        error = "--out names a .png or .bmp file: " + out;
        return false;
    }
    if (parsed.databases_given && !parsed.overlay.empty()) {
        error = "--db and --overlay exclude each other";
        return false;
    }
    if (!parsed.databases_given) {
        for (int db = 1; db <= 24; ++db)
            parsed.request.databases.push_back(db);
    }
    return true;
}

// The map's files are named without a directory, so the map is read from inside DIR.
class WorkingDirectory {
public:
    // Call it once per object: a second call would save the directory entered by the first as the
    // one to return to. A failure leaves entered_ false, and the destructor then changes nothing.
    bool Enter(const std::filesystem::path& dir, std::error_code& ec) {
        old_ = std::filesystem::current_path(ec);
        if (ec)
            return false;
        std::filesystem::current_path(dir, ec);
        entered_ = !ec;
        return entered_;
    }
    ~WorkingDirectory() {
        // The error_code form keeps a failed return from throwing out of the destructor.
        std::error_code ec;
        if (entered_)
            std::filesystem::current_path(old_, ec);
    }

private:
    std::filesystem::path old_;
    bool entered_ = false;
};

// False also covers a picture that EncodePng gives no bytes for.
bool WritePicture(const platform::Surface& picture, const std::string& path, Format format) {
    return format == Format::Png ? WritePngFile(path, picture)
                                 : mapdata::WriteBitmapFile(path, picture);
}

}  // namespace
}  // namespace tvx::render

namespace tvx {

// Returns 0 for success or help, 1 when the work fails and 2 for a bad command line. The order
// matters: paths are made absolute and the overlay is read, then the directory is entered, an
// interrupted commit finished, the map drawn, and last the output locked and written.
int RunRender(Args args, std::ostream& out, std::ostream& err) {
    if (AsksForHelp(args)) {
        out << render::kRenderHelp;
        return 0;
    }
    render::RenderArgs parsed;
    std::string error;
    if (!render::ParseRenderArgs(args, parsed, error)) {
        err << "tvx render: " << error << '\n';
        return 2;
    }
    std::error_code ec;
    // Made absolute before Enter changes the directory; otherwise --out a.png --dir maps would
    // write maps/a.png.
    const std::filesystem::path target = std::filesystem::absolute(parsed.out, ec);
    if (!parsed.overlay.empty()) {
        const std::filesystem::path overlay = std::filesystem::absolute(parsed.overlay, ec);
        // Named as missing when it is, and never waited on when it is a pipe.
        if (!InputFile::Open(overlay.string(), error)) {
            err << "tvx render: " << error << '\n';
            return 1;
        }
        parsed.request.overlay = mapdata::overlay::ReadOverlayFile(
            overlay.string(), mapdata::overlay::Tail::Refuse, error);
        if (!parsed.request.overlay) {
            err << "tvx render: " << error << '\n';
            return 1;
        }
    }
    // Checked only with --names: a picture without names does not fail here for want of the
    // engine.
    if (parsed.request.names && !platform::EnsureTextEngine()) {
        err << "tvx render: the text engine cannot start\n";
        return 1;
    }
    // Declared ahead of the reporter and the locks, so it is destroyed after them, and every
    // return below goes back to the old directory.
    render::WorkingDirectory here;
    if (!parsed.dir.empty() && !here.Enter(parsed.dir, ec)) {
        err << "tvx render: cannot read the map in " << parsed.dir.string() << ": " << ec.message()
            << '\n';
        return 1;
    }
    // A replacement of the map's files that a killed tvx left half done is finished first.
    if (!FinishPendingCommit(".", parsed.request.code, error)) {
        err << "tvx render: " << error << '\n';
        return 1;
    }
    // Fatal errors of the shared readers while the map is drawn fail the command.
    ToolReporter reporter(err, "tvx render");
    const std::optional<render::RenderResult> result = render::RenderMap(parsed.request, error);
    if (!result) {
        err << "tvx render: " << error << '\n';
        return 1;
    }
    // Warnings are printed before reporter is asked, so they show even when a fatal error fails
    // the command.
    for (const std::string& warning : result->warnings)
        err << "tvx render: " << warning << '\n';
    if (reporter.failed())
        return 1;
    // The picture may be the painted map of a map that a Terravex shows: not replaced under it.
    const auto map_locks =
        mapdata::LockMapsOfFile(target.parent_path().string(), target.filename().string(), error);
    // map_locks lives until the function returns, so the locks span the write below; the drawing
    // above runs without them.
    if (!map_locks) {
        err << "tvx render: " << error << '\n';
        return 1;
    }
    if (!render::WritePicture(result->picture, target.string(), parsed.format)) {
        err << "tvx render: cannot write " << target.string() << '\n';
        return 1;
    }
    // The path is shown as the user gave it, not in its absolute form.
    out << parsed.out.string() << ": " << result->picture.width() << " x "
        << result->picture.height() << " pixels, " << result->items << " items\n";
    return 0;
}

}  // namespace tvx

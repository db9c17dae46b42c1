#pragma once
// The commands of tvx, each in its folder of tools/. Each takes its own arguments (without the
// command word), writes its results to `out` and its problems to `err`, and returns the process
// exit status: 0 on success, 1 on a failure, 2 on a usage error. Each prints its help for
// --help or -h. tvx runs dump, check and shrink itself; render runs in the helper tvx-render
// and import, index and export in tvx-gis (tools/helpers.h).

#include <ostream>
#include <span>
#include <string_view>

namespace tvx {

using Args = std::span<const std::string_view>;

// tvx --help: the commands and what they do (tools/help.cpp).
int RunHelp(Args args, std::ostream& out, std::ostream& err);
// tvx dump FILE: one line per record of a record file (of the type its map setup file gives,
// or --single / --multi): offset, deletion mark, name, texts, linked map code and points
// (tools/dump/dump.cpp).
int RunDump(Args args, std::ostream& out, std::ostream& err);
// tvx check CODE: checks every record file of the map (in --dir or the working directory)
// against the format rules; one line per problem with file and offset, status 1 when there is
// any (tools/check/check.cpp).
int RunCheck(Args args, std::ostream& out, std::ostream& err);
// Makes a map from vector sources (tools/gis/import/import.cpp).
int RunImport(Args args, std::ostream& out, std::ostream& err);
// Builds a map's address index (tools/gis/index/index.cpp).
int RunIndex(Args args, std::ostream& out, std::ostream& err);
// Writes a database or the road network as GeoJSON (tools/gis/export/export.cpp).
int RunExport(Args args, std::ostream& out, std::ostream& err);
// Draws a map into a PNG or BMP picture with the program's own drawing
// (tools/render/render.cpp).
int RunRender(Args args, std::ostream& out, std::ostream& err);
// Copies a record file with its coordinates divided by a zoom factor
// (tools/shrink/shrink.cpp).
int RunShrink(Args args, std::ostream& out, std::ostream& err);

}  // namespace tvx

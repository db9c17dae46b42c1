/*
 * Builds the whole text of a map's setup file in memory, then hands it to the platform layer in
 * one call to replace the file. SetupText gathers sections and key=value lines in the order they
 * are put, and MapSetupText decides that order. Names and the unit pass through Text first, so
 * that a value cannot spill onto a second line.
 */
#include "tools/gis/import/setupwriter.h"

#include "mapdata/text.h"
#include "mapdata/types.h"
#include "platform/base/file.h"

namespace tvx::gis::import {

namespace {

// A name cut to its capacity and to its first line: the settings file ends a value there.
std::string Text(std::string_view value) {
    // The cut to capacity comes first, then the cut at the first line break; with no break,
    // find_first_of gives npos and substr keeps everything.
    value = mapdata::CutUtf8(value, mapdata::kNameCapacity);
    return std::string(value.substr(0, value.find_first_of("\r\n")));
}

class SetupText {
public:
    void Section(std::string_view name) {
        if (!text_.empty())
            text_ += '\n';
        text_.append("[").append(name).append("]\n");
    }
    void Put(std::string_view key, std::string_view value) {
        text_.append(key).append("=").append(value).append("\n");
    }
    void Put(std::string_view key, int value) { Put(key, std::to_string(value)); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace

std::string MapSetupText(const MapSetup& setup) {
    SetupText out;
    out.Section("setup");
    out.Put("name", Text(setup.name));
    out.Put("unit", Text(setup.unit));
    out.Put("scale", setup.scale);
    out.Put("bitmap", 0);
    out.Put("width", setup.width);
    out.Put("height", setup.height);
    out.Put("Zoom", setup.zoom);
    // Without databases the text ends after [setup], with no empty database sections.
    if (setup.databases.empty())
        return out.text();
    // Joins a key's stem and the database's own number, not its place in the list: "red" and 3
    // give "red3".
    const auto key = [](std::string_view name, int db) {
        return std::string(name) + std::to_string(db);
    };
    out.Section("DataBase");
    for (const SetupDatabase& d : setup.databases)
        out.Put(key("db", d.db), Text(d.name));
    out.Section("dbtype");
    for (const SetupDatabase& d : setup.databases)
        out.Put(key("type", d.db), d.type);
    out.Section("dbSymbol");
    for (const SetupDatabase& d : setup.databases)
        out.Put(key("symbol", d.db), d.symbol);
    out.Section("dbColor");
    for (const SetupDatabase& d : setup.databases) {
        out.Put(key("red", d.db), d.red);
        out.Put(key("green", d.db), d.green);
        out.Put(key("blue", d.db), d.blue);
    }
    return out.text();
}

bool WriteMapSetup(std::string_view path, const MapSetup& setup) {
    return platform::ReplaceFileContents(path, std::string_view(MapSetupText(setup)));
}

}  // namespace tvx::gis::import

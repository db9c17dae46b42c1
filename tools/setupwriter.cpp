/*
 * Writes a map setup by emptying the target file and then storing one profile key at a time. The
 * values of one database are spread over several sections and tied together by its number in the
 * key, as in db3, type3 and red3. A single flag carries the first failure through to the result.
 */
#include "tools/setupwriter.h"

#include "mapdata/text.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"

namespace tvx {

bool WriteMapSetup(std::string_view path, const MapSetup& setup) {
    // Emptying first drops keys of an earlier setup, which writing key by key would leave behind.
    if (!platform::ReplaceFileContents(path, std::string_view()))
        return false;
    bool ok = true;
    auto put = [&](std::string_view section, const std::string& key, const std::string& value) {
        // Once a write has failed, && skips the later ones, so a false result can leave a partly
        // filled file.
        ok = ok && platform::WritePrivateProfileString(section, key, value, path);
    };
    auto num = [](int v) { return std::to_string(v); };
    put("setup", "name", std::string(mapdata::CutUtf8(setup.name, 19)));
    put("setup", "unit", std::string(mapdata::CutUtf8(setup.unit, 19)));
    put("setup", "scale", num(setup.scale));
    put("setup", "bitmap", "0");
    put("setup", "width", num(setup.width));
    put("setup", "height", num(setup.height));
    put("setup", "Zoom", num(setup.zoom));
    for (const SetupDatabase& d : setup.databases) {
        put("DataBase", "db" + num(d.db), std::string(mapdata::CutUtf8(d.name, 19)));
    }
    for (const SetupDatabase& d : setup.databases)
        put("dbtype", "type" + num(d.db), num(d.type));
    for (const SetupDatabase& d : setup.databases) {
        put("dbSymbol", "symbol" + num(d.db), num(d.symbol));
    }
    for (const SetupDatabase& d : setup.databases) {
        put("dbColor", "red" + num(d.db), num(d.red));
        put("dbColor", "green" + num(d.db), num(d.green));
        put("dbColor", "blue" + num(d.db), num(d.blue));
    }
    return ok;
}

}  // namespace tvx

/*
 * Finds the start-up map by probing the disk. The configured code and then each catalogue code go
 * through the same test, and the first to pass ends the search.
 */
#include "shell/startingmap.h"

#include "mapdata/catalogue.h"
#include "mapdata/mapfiles.h"
#include "mapdata/text.h"
#include "mapdata/types.h"
#include "platform/base/file.h"

namespace shell {

namespace {

bool MapIsHere(std::string_view code) {
    // Validity comes first, so no file name is built from a code that fails the check.
    return mapdata::IsValidMapCode(code, mapdata::kMapCodeCapacity) &&
           platform::FileExists(mapdata::SetupFileName(code));
}

}  // namespace

std::string StartingMapCode(std::string_view configured) {
    if (MapIsHere(configured))
        return std::string(configured);
    const auto entries = mapdata::catalogue::ReadCatalogue(mapdata::catalogue::kCatalogueFile);
    if (entries) {
        for (const mapdata::catalogue::Entry& entry : *entries) {
            if (!entry.code)
                continue;
            // Cut as Change Map cuts a code.
            const std::string_view code = mapdata::CutUtf8(*entry.code, mapdata::kMapCodeCapacity);
            if (MapIsHere(code))
                return std::string(code);
        }
    }
    // Also reached when the catalogue cannot be read.
    return std::string(configured);
}

}  // namespace shell

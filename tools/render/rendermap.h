#pragma once
// Draws a whole map of the working directory into a picture with the program's own drawing:
// the painted picture or the road network at a zoom factor, then the databases (or an
// overlay) as the query selection draws them.

#include <optional>
#include <string>
#include <vector>

#include "mapdata/types.h"
#include "platform/surface.h"

namespace tvx::render {

struct RenderRequest {
    std::string code;              // the map code, already checked
    int zoom = 1;                  // 1 to 5
    bool names = false;            // the record names beside the items, as Show All Labels
    std::vector<int> databases;    // drawn in this order (1 to 24), unless there is an overlay
    bool databases_named = false;  // named by the user: a database the map lacks is an error
    std::optional<std::vector<mapdata::SelectionEntry>> overlay;  // drawn instead of the databases
};

struct RenderResult {
    platform::Surface picture;
    int items = 0;                      // selection entries drawn
    std::vector<std::string> warnings;  // what was left out, and why
};

// Loads the map session of request.code and draws it. None with `error` set when the map's
// files are missing or unusable; fatal errors of the shared readers also go to the reporter.
std::optional<RenderResult> RenderMap(const RenderRequest& request, std::string& error);

}  // namespace tvx::render

#pragma once
// The first steps of tvx import: reading one layer of a source into drafts of records (names,
// texts, links and geometry), and projecting them.

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "mapdata/types.h"
#include "tools/gis/common/geometry.h"
#include "tools/gis/common/projection.h"
#include "tools/gis/import/importplan.h"

namespace tvx::gis::import {

inline constexpr std::size_t kNameBytes = mapdata::kNameCapacity;      // a record name or text
inline constexpr std::size_t kLinkBytes = mapdata::kLinkCodeCapacity;  // a linked map code

// One record to be, in projected coordinates until it is placed on the map.
struct Draft {
    std::string name;
    std::array<std::string, 3> texts;
    std::string link;
    std::vector<Polyline> lines;
    std::optional<XY> point;
    std::vector<std::size_t> sources;  // the source features it comes from, by their place
};

struct LayerDrafts {
    std::vector<Draft> drafts;
    std::size_t features = 0;
    std::size_t unnamed = 0;
    std::size_t bad_links = 0;
};

// Reads the layer's source: one draft a feature (one a boundary line with --boundaries), with
// the names and texts fitted to their fields. Features without a name (and no --unnamed) and
// linked codes that are no map code are counted, not kept.
std::optional<LayerDrafts> ReadLayer(const LayerPlan& layer, std::ostream& progress,
                                     std::string& error);

// Projects every coordinate of the drafts; points PROJ cannot place are left out.
void ProjectDrafts(std::vector<Draft>& drafts, const Projection& projection);

}  // namespace tvx::gis::import

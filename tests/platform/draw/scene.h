#pragma once
// One picture that uses every part of the drawing library: lines of every pen, figures,
// hatched and solid fills, raster operations, blits and stretches, and texts in each face the
// program names, clipped by rectangles and regions.

#include "platform/surface.h"

namespace drawscene {

// Draws the picture; texts need the text engine (an application of either kind).
platform::Surface DrawScene();

}  // namespace drawscene

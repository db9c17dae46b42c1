// Drawing through tvx render: a map made from the input (see fuzz_map.h) drawn whole, with
// its databases, then with its overlay, with the record names, at a zoom from the input.
#include <cstdint>
#include <string>

#include "mapdata/overlayfile.h"
#include "platform/textengine.h"
#include "tests/fuzz/fieldmutator.h"
#include "tests/fuzz/fuzz_map.h"
#include "tools/render/rendermap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    static fuzz::QuietReporter quiet;
    static const bool text = platform::EnsureTextEngine();
    if (fuzz::WriteMap(data, size) < 2)
        return 0;
    tvx::render::RenderRequest request;
    request.code = "fz";
    request.zoom = 1 + int(size % 5);
    request.names = text && size % 2 == 0;
    request.databases = {1, 2};
    std::string error;
    tvx::render::RenderMap(request, error);
    std::string overlay_error;
    request.overlay =
        mapdata::overlay::ReadOverlayFile("fz.ovl", mapdata::overlay::Tail::Ignore, overlay_error);
    if (request.overlay)
        tvx::render::RenderMap(request, error);
    return 0;
}

// The map's record files are mutated as records, its setup file as lines, its overlay as
// entries, its picture as a bitmap.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned seed) {
    return fuzz::MutateMapParts(data, size, max_size, seed);
}

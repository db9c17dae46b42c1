#pragma once
// Inside the drawing context's own files only (dc*.cpp): the rectangle arithmetic and the
// opaque bit that lines, figures, blocks and text share.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/dc.h"

namespace platform {
namespace detail {

inline constexpr std::uint32_t kOpaque = 0xFF000000u;

inline Rect Intersect(Rect a, Rect b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.IsEmpty())
        return {};
    return r;
}

inline Rect Normalised(Rect r) {
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    return r;
}

}  // namespace detail
}  // namespace platform

#pragma once
// Memory for whole files and tables is asked for, not assumed: a request that cannot be met is
// a result the caller reports ("Memory Abort"), never an exception that ends the program.

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

namespace mapdata {

// Runs `grow`, a request for memory; false when the memory cannot be had.
template <typename Grow>
bool TryToGrow(Grow grow) {
    try {
        grow();
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// Resizes `v` to `count` elements; false (and `v` unchanged) when the memory cannot be had.
template <typename T>
bool TryResize(std::vector<T>& v, std::size_t count) {
    return TryToGrow([&] { v.resize(count); });
}

// Reserves room for `count` elements; false when the memory cannot be had.
template <typename T>
bool TryReserve(std::vector<T>& v, std::size_t count) {
    return TryToGrow([&] { v.reserve(count); });
}

}  // namespace mapdata

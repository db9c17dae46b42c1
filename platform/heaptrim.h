#pragma once
// Inside the layer only: the heap's free pages given back when a window goes.

namespace platform::detail {

// Gives the pages that the C library's heap holds free back to the system (glibc keeps what a
// dialog's list of thousands of entries took, so the resident size stayed where the largest
// dialog had put it); nothing with another C library.
void ReturnFreeHeapPages();

}  // namespace platform::detail

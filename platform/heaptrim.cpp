// A dialog that lists a database of 18300 places takes some 9 MB of small blocks and frees
// them when it closes; glibc keeps them for its next requests, and the blocks that live on
// between them (a window's, a cache's) keep the heap from shrinking at its top. Trimming when a
// window goes gives back every free page, wherever it lies, so the resident size comes back to
// where it was before the dialog opened. It takes one or two milliseconds on that map.
#include "platform/heaptrim.h"

#if __has_include(<malloc.h>)
#include <malloc.h>  // glibc's malloc_trim; defines __GLIBC__ there
#endif

namespace platform::detail {

void ReturnFreeHeapPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform::detail

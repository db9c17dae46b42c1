/*
 * Keeps one shared selection, created without entries on first use.
 */
#include "mapdata/selection.h"

namespace mapdata {

QuerySelection& Selection() {
    static QuerySelection selection;
    return selection;
}

}  // namespace mapdata

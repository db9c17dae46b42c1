#pragma once
// Medians and spreads of repeated figures.

#include <vector>

namespace watch {

struct Summary {
    int count = 0;
    double median = 0;
    double min = 0;
    double max = 0;
    double q1 = 0;  // the quartiles, interpolated between the sorted figures
    double q3 = 0;
};

// The summary of `figures`; count 0 when there are none.
Summary Summarize(std::vector<double> figures);

}  // namespace watch

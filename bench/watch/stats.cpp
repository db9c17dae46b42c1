#include "stats.h"

#include <algorithm>
#include <cmath>

namespace watch {
namespace {

// The value at fraction `p` of the sorted figures, between neighbours where it falls between.
double Quantile(const std::vector<double>& sorted, double p) {
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double part = at - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * part;
}

}  // namespace

Summary Summarize(std::vector<double> figures) {
    Summary s;
    if (figures.empty())
        return s;
    std::sort(figures.begin(), figures.end());
    s.count = static_cast<int>(figures.size());
    s.median = Quantile(figures, 0.5);
    s.min = figures.front();
    s.max = figures.back();
    s.q1 = Quantile(figures, 0.25);
    s.q3 = Quantile(figures, 0.75);
    return s;
}

}  // namespace watch

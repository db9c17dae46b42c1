#include "tools/gis/indexbuild.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>

namespace tvx {

namespace {

// One parity's range on a segment whose end numbers are `at_k` (point k) and `at_before`
// (point k-1), with `top` set on the first segment, which keeps its upper end.
std::pair<std::int16_t, std::int16_t> Range(double at_k, double at_before, bool top, int parity) {
    long lo = std::lround(std::ceil(at_k - 1e-9));
    long hi = top ? std::lround(std::floor(at_before + 1e-9))
                  : std::lround(std::ceil(at_before - 1e-9)) - 1;
    lo = std::max(lo, 0L);
    hi = std::min(hi, long{kMaxHouseNumber});
    if ((lo & 1) != parity)
        ++lo;
    if ((hi & 1) != parity)
        --hi;
    if (lo < hi)
        return {static_cast<std::int16_t>(lo), static_cast<std::int16_t>(hi)};
    // A segment too short for two numbers of the parity (roads have points every few units
    // where tvx import adds them): its range runs from the first whole number on it, so that
    // it claims no number that lies on a later segment (the lookup takes the first item that
    // holds a number, and the items run from the road's first point, the highest numbers,
    // down), to at least one above it.
    lo = std::max(0L, std::lround(std::ceil(at_k - 1e-9)));
    hi = std::max(lo + 1, std::lround(std::ceil(at_before - 1e-9)));
    if (hi > kMaxHouseNumber)
        return {1, 0};
    return {static_cast<std::int16_t>(lo), static_cast<std::int16_t>(hi)};
}

std::vector<RangeItem> ItemsFromValues(std::span<const double> even, std::span<const double> odd) {
    std::vector<RangeItem> items;
    for (std::size_t k = 1; k < even.size(); ++k) {
        RangeItem item;
        std::tie(item.even_low, item.even_high) = Range(even[k], even[k - 1], k == 1, 0);
        std::tie(item.odd_low, item.odd_high) = Range(odd[k], odd[k - 1], k == 1, 1);
        items.push_back(item);
    }
    return items;
}

// A number along the road through known (distance, number) knots, ascending in both.
double Through(const std::vector<std::pair<double, double>>& knots, double d, double slope) {
    if (knots.size() == 1)
        return knots[0].second + (d - knots[0].first) * slope;
    std::size_t i = 1;
    while (i + 1 < knots.size() && knots[i].first < d)
        ++i;
    const auto [d0, n0] = knots[i - 1];
    const auto [d1, n1] = knots[i];
    if (d1 - d0 <= 0)
        return n1;
    return n0 + (d - d0) * (n1 - n0) / (d1 - d0);
}

// The indexes of the longest run of numbers that rise strictly along the road (the numbers are
// in order of distance): the known numbers that agree with each other.
std::vector<std::size_t> LongestRising(const std::vector<KnownNumber>& numbers) {
    std::vector<std::size_t> tails;  // tails[l]: the end of the best rising run of length l + 1
    std::vector<std::size_t> before(numbers.size(), SIZE_MAX);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), numbers[i].number,
                             [&](std::size_t t, int n) { return numbers[t].number < n; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<std::size_t> run;
    for (std::size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = before[i]) {
        run.push_back(i);
    }
    std::reverse(run.begin(), run.end());
    return run;
}

}  // namespace

std::size_t AgreeingNumbers(std::span<const KnownNumber> numbers) {
    std::vector<KnownNumber> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end(), [](const KnownNumber& a, const KnownNumber& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.number < b.number);
    });
    std::size_t agreeing = 0;
    for (int parity = 0; parity < 2; ++parity) {
        std::vector<KnownNumber> own;
        for (const KnownNumber& n : sorted) {
            if (n.number >= 0 && (n.number & 1) == parity)
                own.push_back(n);
        }
        agreeing += LongestRising(own).size();
    }
    return agreeing;
}

std::vector<double> DistancesFromEnd(std::span<const WorldPoint> road) {
    std::vector<double> d(road.size(), 0.0);
    for (std::size_t i = road.size(); i-- > 1;) {
        d[i - 1] = d[i] + std::hypot(static_cast<double>(road[i].x) - road[i - 1].x,
                                     static_cast<double>(road[i].y) - road[i - 1].y);
    }
    return d;
}

std::vector<RangeItem> NumberRoad(std::span<const WorldPoint> road, const NumberingRule& rule) {
    std::vector<double> values;
    for (double d : DistancesFromEnd(road)) {
        values.push_back(rule.first + rule.per_block * d / std::max(rule.block, 1e-9));
    }
    return ItemsFromValues(values, values);
}

std::vector<RangeItem> RangesFromNumbers(std::span<const WorldPoint> road,
                                         std::span<const KnownNumber> numbers,
                                         const NumberingRule& rule, std::size_t& ignored) {
    ignored = 0;
    std::vector<std::pair<double, double>> knots[2];
    std::vector<KnownNumber> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end(), [](const KnownNumber& a, const KnownNumber& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.number < b.number);
    });
    for (int parity = 0; parity < 2; ++parity) {
        std::vector<KnownNumber> own;
        for (const KnownNumber& n : sorted) {
            if (n.number >= 0 && (n.number & 1) == parity)
                own.push_back(n);
        }
        const auto keep = LongestRising(own);
        ignored += own.size() - keep.size();
        for (std::size_t i : keep)
            knots[parity].emplace_back(own[i].distance, own[i].number);
    }
    for (const KnownNumber& n : sorted) {
        if (n.number < 0)
            ++ignored;
    }
    const double slope = rule.per_block / std::max(rule.block, 1e-9);
    const auto distances = DistancesFromEnd(road);
    std::vector<double> values[2];
    for (int parity = 0; parity < 2; ++parity) {
        const auto& own = knots[parity];
        const auto& other = knots[1 - parity];
        for (double d : distances) {
            double v = 0;
            if (!own.empty()) {
                v = Through(own, d, slope);
            } else if (!other.empty()) {
                v = Through(other, d, slope) + (parity == 1 ? 1 : -1);
            } else {
                v = rule.first + slope * d;
            }
            values[parity].push_back(v);
        }
        // Extrapolating below the first knot may not go under zero.
        for (double& v : values[parity])
            v = std::max(v, 0.0);
    }
    return ItemsFromValues(values[0], values[1]);
}

bool PlaceNumber(std::span<const WorldPoint> road, std::span<const RangeItem> items, int number,
                 WorldPoint& out) {
    for (std::size_t k = 1; k <= items.size() && k < road.size(); ++k) {
        const RangeItem& item = items[k - 1];
        const bool holds = (item.even_low <= number && number <= item.even_high) ||
                           (item.odd_low <= number && number <= item.odd_high);
        if (!holds)
            continue;
        const bool even = number % 2 == 0;
        const std::int64_t low = even ? item.even_low : item.odd_low;
        const std::int64_t high = even ? item.even_high : item.odd_high;
        if (high == low)
            return false;
        const int side = even ? 1 : -1;
        const WorldPoint a = road[k - 1];
        const WorldPoint b = road[k];
        std::int64_t x = b.x - (std::int64_t{b.x} - a.x) * (number - low) / (high - low);
        std::int64_t y = b.y - (std::int64_t{b.y} - a.y) * (number - low) / (high - low);
        if (a.y != b.y)
            x += 3 * side;
        if (a.x != b.x)
            y += 3 * side;
        out = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        return true;
    }
    return false;
}

void EncodeStreet(std::string_view name, std::span<const RangeItem> items,
                  std::vector<std::byte>& out) {
    auto put16 = [&](std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        out.push_back(static_cast<std::byte>(u & 0xFF));
        out.push_back(static_cast<std::byte>(u >> 8));
    };
    for (char c : name)
        out.push_back(static_cast<std::byte>(c));
    out.push_back(std::byte{'|'});
    out.push_back(std::byte{'|'});
    for (const RangeItem& item : items) {
        put16(item.even_low);
        put16(item.even_high);
        put16(item.odd_low);
        put16(item.odd_high);
    }
    out.push_back(std::byte{'|'});
    out.push_back(std::byte{'|'});
}

}  // namespace tvx

#pragma once
// What the run times: one series per interaction, with what it times from which input to which
// screen change, its floor and its peer.

#include <string>
#include <vector>

#include "measure.h"

namespace watch {

// Every series of the run, in the order they are printed.
class Table {
public:
    Table();
    Series* Find(const std::string& id);
    std::vector<Series>& series() { return series_; }

private:
    std::vector<Series> series_;
};

}  // namespace watch

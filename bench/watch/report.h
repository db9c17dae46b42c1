#pragma once
// The run's table: per series the median figure with its spread, its floor's median beside
// it and the ratio of the two, then what each series times.

#include <cstdio>
#include <string>

#include "scenes.h"

namespace watch {

struct RunFacts {
    int repetitions = 0;
    int quiet_ms = 0;
    std::string load_start;
    std::string load_end;
    std::string program;
};

void PrintReport(std::FILE* out, Table& table, const RunFacts& facts);
// The same as a Markdown table, for the README: what each row times, the figure, its floor and
// peer with their ratios.
void PrintMarkdown(std::FILE* out, Table& table, const RunFacts& facts);

}  // namespace watch

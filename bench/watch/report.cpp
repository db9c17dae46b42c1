/*
 * Writes the run's series to a stream, either as aligned text or as a Markdown table. Both forms
 * reduce the raw figures, floors and peers of a series to summaries, then let small formatters
 * turn these into cells, where "-" stands for a value that cannot be given. The text form goes
 * through the series twice, first for the numbers and then for what they mean.
 */
#include "report.h"

#include "stats.h"

namespace watch {
namespace {

// Median, range and middle half in one cell: figures 4, 5, 7 and 10 give "6.00 [4.00-10.00, IQR
// 4.75-7.75]".
std::string Figure(const Summary& s) {
    if (s.count == 0)
        return "-";
    char text[96];
    std::snprintf(text, sizeof text, "%.2f [%.2f-%.2f, IQR %.2f-%.2f]", s.median, s.min, s.max,
                  s.q1, s.q3);
    return text;
}

std::string Ratio(const Summary& figure, const Summary& floor) {
    // The last test keeps the division below from a zero floor median.
    if (figure.count == 0 || floor.count == 0 || floor.median <= 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", figure.median / floor.median);
    return text;
}

// "4.64 (4.18-10.64)"
std::string Short(const Summary& s) {
    if (s.count == 0)
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f–%.2f)", s.median, s.min, s.max);
    return text;
}

// Ratio's text with a multiplication sign, so medians of 9 over 4 give "2.25 ×"; a "-" passes
// through bare.
std::string Times(const Summary& figure, const Summary& base) {
    const std::string ratio = Ratio(figure, base);
    return ratio == "-" ? ratio : ratio + " ×";
}

}  // namespace

void PrintMarkdown(std::FILE* out, Table& table, const RunFacts& facts) {
    std::fprintf(out,
                 "Medians of %d repetitions (min–max) in ms; quiet period %d ms; load average "
                 "%s at the start, %s at the end.\n\n",
                 facts.repetitions, facts.quiet_ms, facts.load_start.c_str(),
                 facts.load_end.c_str());
    std::fprintf(out,
                 "| What is timed | Figure | Floor beside it | Figure / floor | Peer beside "
                 "it | Figure / peer |\n|---|---|---|---|---|---|\n");
    for (Series& s : table.series()) {
        // A series that was never tried gets no row, while one with failures alone keeps its row
        // and shows "-" as its figure.
        if (s.figures.empty() && s.failed == 0)
            continue;
        const Summary figure = Summarize(s.figures);
        const Summary floor = Summarize(s.floors);
        const Summary peer = Summarize(s.peers);
        // The strings built in the arguments live until the call ends, so their c_str() pointers
        // stay valid while it prints, the joined peer text included.
        std::fprintf(out, "| `%s`: %s | %s | %s: %s | %s | %s | %s |\n", s.id.c_str(),
                     s.what.c_str(), Short(figure).c_str(), s.floor.c_str(), Short(floor).c_str(),
                     Times(figure, floor).c_str(),
                     s.peer.empty() ? "-" : (s.peer + ": " + Short(peer)).c_str(),
                     Times(figure, peer).c_str());
    }
}

void PrintReport(std::FILE* out, Table& table, const RunFacts& facts) {
    std::fprintf(out,
                 "Terravex seen from the screen (%s): times in ms from the input to the last "
                 "screen change before %d ms without one; medians of %d repetitions "
                 "[min-max, IQR]; each floor timed beside its figure\n",
                 facts.program.c_str(), facts.quiet_ms, facts.repetitions);
    std::fprintf(out, "load average (1, 5, 15 min): %s at the start, %s at the end\n\n",
                 facts.load_start.c_str(), facts.load_end.c_str());
    std::fprintf(out, "%-19s %-40s %-40s %6s  %-40s %6s\n", "what", "figure", "floor", "ratio",
                 "peer", "ratio");
    for (Series& s : table.series()) {
        if (s.figures.empty() && s.failed == 0)
            continue;
        const Summary figure = Summarize(s.figures);
        const Summary floor = Summarize(s.floors);
        const Summary peer = Summarize(s.peers);
        // The row is left open, without a line end, so that a failure count can follow the last
        // column.
        std::fprintf(out, "%-19s %-40s %-40s %6s  %-40s %6s", s.id.c_str(), Figure(figure).c_str(),
                     Figure(floor).c_str(), Ratio(figure, floor).c_str(), Figure(peer).c_str(),
                     Ratio(figure, peer).c_str());
        if (s.failed > 0)
            std::fprintf(out, "  %d failed: %s", s.failed, s.failure.c_str());
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "\n");
    // The same test as in the first pass, so that each row above has its explanation here and no
    // other series appears.
    for (Series& s : table.series()) {
        if (s.figures.empty() && s.failed == 0)
            continue;
        // The empty string padded to 19 columns sets the floor's line under the description.
        std::fprintf(out, "%-19s %s\n%-19s floor: %s", s.id.c_str(), s.what.c_str(), "",
                     s.floor.c_str());
        if (!s.peer.empty())
            std::fprintf(out, "; peer: %s", s.peer.c_str());
        // Pixel counts are summarized apart from the times, and the remark is dropped when none
        // were recorded.
        const Summary pixels = Summarize(s.pixels);
        if (pixels.count > 0)
            std::fprintf(out, "; screen changes cover %.0f px (median)", pixels.median);
        std::fprintf(out, "\n");
    }
}

}  // namespace watch

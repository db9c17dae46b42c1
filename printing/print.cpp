// The print job: the whole vector map on one page, drawn once per band while the Print Map
// dialog shows the progress.
#include "printing/print.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mapdata/draw.h"
#include "mapdata/mappoints.h"
#include "mapdata/report.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/pointer.h"
#include "mapview/view.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "printing/printstate.h"

using namespace platform;

namespace printing {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kScaleBarColor{255, 0, 0};
constexpr int kProgressText = 2;

// The fonts and sizes of one page, taken from the printer at the start of the job.
struct PageMetrics {
    int dpi = 0;   // D: vertical dots per logical inch
    Size page;     // HR x VR in printer pixels
    int side = 0;  // S: the side of the square map area
    Font title;
    Font heading;
    Font entry;
};

PageMetrics MeasurePage(const PrinterJob* job) {
    PageMetrics m;
    if (job) {
        m.dpi = job->DotsPerInchY();
        m.page = job->PageSize();
    }
    m.side = std::min(m.page.width, m.page.height);
    m.title = CreateFont("Helv", m.dpi / 5, 700);
    m.heading = CreateFont("Helv", m.dpi / 7, 700);
    m.entry = CreateFont("Helv", m.dpi / 13, 700);
    return m;
}

bool Shown(HWND hwnd) {
    return hwnd && IsWindow(hwnd) && IsWindowVisible(hwnd);
}

int TextLength(std::string_view text) {
    return static_cast<int>(text.size());
}

void DrawTitle(DrawingContext& dc, const PageMetrics& m) {
    const std::string title = "Terravex -" + mapdata::Session().map_name;
    dc.SelectFont(m.title);
    dc.SetTextColor(kBlack);
    const int x = m.side / 2 - TextLength(title) * dc.GetTextMetrics().ave_char_width / 2;
    dc.TextOut({x, 10}, title);
}

// The legend column's left edge: fifteen heading characters from the page side.
int LegendColumn(DrawingContext& dc, const PageMetrics& m) {
    dc.SelectFont(m.heading);
    return m.side - 15 * dc.GetTextMetrics().ave_char_width;
}

int DrawLegend(DrawingContext& dc, const PageMetrics& m, int x, int y) {
    dc.SelectFont(m.heading);
    const TextMetrics heading = dc.GetTextMetrics();
    dc.SetTextColor(kBlue);
    dc.TextOut({x - 10, y}, "Map Legend");
    y += 2 * (heading.height + heading.external_leading);
    dc.SelectFont(m.entry);
    const TextMetrics entry = dc.GetTextMetrics();
    for (int db = 1; db < mapdata::kScratchDatabase; ++db) {
        const mapdata::DatabaseInfo& info =
            mapdata::Session().databases[static_cast<std::size_t>(db)];
        if (info.name == "<not defined>")
            continue;
        mapdata::DrawSymbol(dc, info.symbol, info.color, x + 30, y);
        dc.SetTextColor(info.color);
        dc.TextOut({x + 40, y - 5}, info.name);
        y += entry.height + entry.external_leading;
    }
    return y;
}

void DrawScale(DrawingContext& dc, const PageMetrics& m, int x, int y) {
    if (y != 40)
        y += 20;
    dc.SelectFont(m.heading);
    const TextMetrics heading = dc.GetTextMetrics();
    dc.SetTextColor(kBlue);
    dc.TextOut({x, y}, "Map Scale");
    y += 2 * (heading.height + heading.external_leading);
    const int length = static_cast<int>(mapdata::Session().scale * JobState().factors.fx);
    const int centre = x + (9 * heading.ave_char_width) / 2;
    const int bar = centre - length / 2;
    dc.SelectPen(SolidPen(kScaleBarColor, 2));
    dc.MoveTo({bar, y + 5});
    dc.LineTo({bar + length, y + 5});
    dc.MoveTo({bar, y});
    dc.LineTo({bar, y + 10});
    dc.MoveTo({bar + length, y});
    dc.LineTo({bar + length, y + 10});
    dc.SelectFont(m.entry);
    const TextMetrics entry = dc.GetTextMetrics();
    y += 2 * (entry.height + entry.external_leading);
    const std::string& unit = mapdata::Session().unit_name;
    dc.TextOut({centre - TextLength(unit) * entry.ave_char_width / 2, y}, unit);
}

// Draws the whole page; the band's context keeps only what falls into the band.
void DrawPage(DrawingContext dc, const PageMetrics& m) {
    // The page shows the whole map from its top-left corner, whatever the window shows.
    const mapdata::DrawingView page = mapdata::DrawingView::Page(JobState().factors);
    const mapdata::MapSession& session = mapdata::Session();
    mapdata::DrawRoads(dc, page, session, mapdata::MapPoints(), {m.side, m.side},
                       mapdata::kRoadsOnScreen);
    mapdata::DrawSelection(dc, page, mapdata::Selection(), session,
                           {mapview::Options().show_names, mapview::RangeCircleShown(), {}});
    DrawTitle(dc, m);
    const bool legend = Shown(mapview::Windows().legend_window);
    const bool scale = Shown(mapview::Windows().scale_window);
    if (!legend && !scale)
        return;
    const int x = LegendColumn(dc, m);
    int y = 40;
    if (legend)
        y = DrawLegend(dc, m, x, y);
    if (scale)
        DrawScale(dc, m, x, y);
}

int AtLeastOne(int divisor) {
    return std::max(1, divisor);
}

void ShowProgress(int pass, Rect band, Size page) {
    int percent = 0;
    if (pass > 1) {
        percent = band.Width() < band.Height() ? band.right / AtLeastOne(page.width / 100)
                                               : band.bottom / AtLeastOne(page.height / 100);
    }
    char text[48];
    std::snprintf(text, sizeof text, "Pass# %d - %d percent", pass, percent);
    if (JobState().dialog)
        SetDlgItemText(JobState().dialog, kProgressText, text);
}

// The job for the default printer, with the kept settings when they are for its device.
std::unique_ptr<PrinterJob> MakePrinterJob() {
    const std::optional<PrinterDescription> printer = DefaultPrinter();
    if (!printer)
        return nullptr;
    std::optional<PrinterSettings>& kept = JobState().kept_settings;
    if (kept && SettingsDeviceName(*kept) != printer->device)
        kept.reset();
    return PrinterJob::Create(*printer, kept ? &*kept : nullptr);
}

void PrintBands(PrinterJob& job, const PageMetrics& m, Rect band) {
    int pass = 1;
    bool going = true;
    while (going && !band.IsEmpty()) {
        ShowProgress(pass, band, m.page);
        DrawPage(job.BandContext(), m);
        going = job.NextBand(band);
        ++pass;
    }
}

// What the user is told when there is no printer to print on: none set up in WIN.INI, or one
// whose driver is not built in or that the printing system no longer knows.
std::string NoPrinterText() {
    const std::optional<PrinterDescription> printer = DefaultPrinter();
    if (!printer)
        return "No printer is set up: WIN.INI section [windows] has no device=device,driver,port";
    return "The printer " + printer->device + " (" + printer->driver + ") is not available";
}

// The job's own account of a failure, or a sentence of ours when it has none.
std::string FailureOf(const PrinterJob& job, std::string_view otherwise) {
    std::string text = job.FailureText();
    return text.empty() ? std::string(otherwise) : text;
}

// Runs the job from the document's start to its end. Returns why the page was not printed;
// empty when it was printed or the user stopped it.
std::string RunJob(PrinterJob& job, const PageMetrics& metrics, HCURSOR previous) {
    job.SetAbortProc(ABORTPROC);
    if (!job.StartDoc("Terravex"))
        return FailureOf(job, "The print job could not be started");
    std::string failure;
    Rect band;
    if (job.NextBand(band)) {
        SetCursor(previous);
        PrintBands(job, metrics, band);
    } else if (!JobState().aborted) {
        failure = FailureOf(job, "The printer took no page");
    }
    if (!job.EndDoc() && failure.empty() && !JobState().aborted)
        failure = FailureOf(job, "The page could not be printed");
    return failure;
}

}  // namespace

mapdata::PrintFactors PrintFactorsFor(int side, Size extent) {
    const auto factor = [side](int length) {
        return static_cast<double>(static_cast<float>(side) /
                                   static_cast<float>(std::max(1, length)));
    };
    return mapdata::PrintFactors{factor(extent.width), factor(extent.height)};
}

void PrintMap(HWND owner) {
    if (mapdata::Session().painted) {
        mapdata::SetStatusLines("Cannot Print Bitmap", "Use Clipboard");
        return;
    }
    mapdata::SetStatusLines("Printing Map", " ");
    const HCURSOR previous = SetCursor(LoadCursor(IDC_WAIT));
    PrintJobState& state = JobState();
    state.aborted = false;
    state.owner = owner;
    state.dialog = CreateDialog("ABORT", owner, PRINTDLGPROC);

    std::unique_ptr<PrinterJob> job = MakePrinterJob();
    const PageMetrics metrics = MeasurePage(job.get());
    state.factors = PrintFactorsFor(metrics.side, mapdata::Session().extent);

    // A job that cannot be started or finished, a printer that is gone or refuses the page,
    // and the user's Abort all end the job alone: the user is told why, and the program goes
    // on.
    const std::string failure = job ? RunJob(*job, metrics, previous) : NoPrinterText();
    SetCursor(previous);
    if (!state.aborted && state.dialog) {
        DestroyWindow(state.dialog);
        state.dialog = 0;
    }
    job.reset();
    state.factors = mapdata::PrintFactors{};
    if (state.aborted || !failure.empty()) {
        // Nothing was printed: the status lines no longer say that the map is.
        mapdata::SetStatusLines(" ", " ");
    }
    if (!failure.empty())
        MessageBox(owner, failure, "Print Map", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace printing

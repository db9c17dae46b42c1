// Printer set-up: the driver's own dialog, and the settings kept from it.
#include "platform/printer.h"
#include "printing/print.h"
#include "printing/printstate.h"

using namespace platform;

namespace printing {

PrintJobState& JobState() {
    // Built on the first call and shared by set-up, the print job, its dialog and ABORTPROC, so
    // the kept settings outlast each job.
    static PrintJobState state;
    return state;
}

int PrinterSetup(HWND owner, bool probe) {
    const std::optional<PrinterDescription> printer = DefaultPrinter();
    if (!printer || !platform::PrinterAvailable(*printer))
        return 0;
    if (probe)
        return 1;
    std::optional<PrinterSettings>& kept = JobState().kept_settings;
    // A separate buffer, sized for this driver; it replaces the kept settings only after an OK
    // answer.
    PrinterSettings record(PrinterSettingsSize(printer->driver), 0);
    const int answer = PrinterSetupDialog(owner, *printer, kept ? &*kept : nullptr, record);
    if (answer != kPrinterSetupOk)
        return 0;
    kept = std::move(record);
    return 1;
}

bool PrinterAvailable() {
    // Owner 0 will do, since a probe returns before the dialog opens.
    return PrinterSetup(0, true) == 1;
}

}  // namespace printing

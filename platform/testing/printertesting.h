#pragma once
// The test side of the printers: answer the set-up dialog without showing it, watch the bands
// and read the last page drawn before it was handed to Qt.

#include <functional>
#include <optional>

#include "platform/printer.h"
#include "platform/surface.h"

namespace platform::testing {

// While set, PrinterSetupDialog calls this instead of showing Qt's dialog: it gets the
// orientation the dialog would start from (true: landscape) and answers kPrinterSetupOk (with
// the orientation chosen) or kPrinterSetupCancel. Empty restores the real dialog.
using PrinterSetupAnswer = std::function<int(bool& landscape)>;
void SetPrinterSetupAnswer(PrinterSetupAnswer answer);
// The same with the whole page: paper, orientation and margins.
using PrinterPageSetupAnswer = std::function<int(PrinterPage& page)>;
void SetPrinterPageSetupAnswer(PrinterPageSetupAnswer answer);

// Called with the band number (1, 2, ...) each time a job asks for a band; empty removes it.
void SetPrinterBandHook(std::function<void(int band)> hook);

// The page surface of the last job as it stood when its document ended; nullopt before any.
const std::optional<Surface>& LastPrinterPage();
void ResetPrinterTesting();

}  // namespace platform::testing

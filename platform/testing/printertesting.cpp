/*
 * Stores the tests' printer answers and band hook in the shared state, where the library hooks
 * find them.
 */
#include "platform/testing/printertesting.h"

#include <utility>

#include "platform/testing/teststate.h"

namespace platform::testing {

void SetPrinterSetupAnswer(PrinterSetupAnswer answer) {
    State().printer_setup_answer = std::move(answer);
}

// When both answers are set, AnswerPrinterSetup asks this one and leaves the other uncalled.
void SetPrinterPageSetupAnswer(PrinterPageSetupAnswer answer) {
    State().printer_page_setup_answer = std::move(answer);
}

void SetPrinterBandHook(std::function<void(int band)> hook) {
    State().printer_band_hook = std::move(hook);
}

// Refers to the shared state itself, so the next ended page or a reset changes it.
const std::optional<Surface>& LastPrinterPage() {
    return State().last_printer_page;
}

void ResetPrinterTesting() {
    TestState& state = State();
    state.printer_setup_answer = nullptr;
    state.printer_page_setup_answer = nullptr;
    state.printer_band_hook = nullptr;
    state.last_printer_page.reset();
}

}  // namespace platform::testing

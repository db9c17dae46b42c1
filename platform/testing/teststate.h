#pragma once
// Inside the test library only: what its hooks note and the answers they give, shared by its
// parts (message boxes, printers, files, drawn texts, modal loops).

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/surface.h"
#include "platform/testing/drawntexts.h"
#include "platform/testing/printertesting.h"
#include "platform/testing/testing.h"

namespace platform::testing {

struct TestState {
    std::deque<int> box_answers;
    std::vector<MessageBoxRecord> boxes_shown;
    bool boxes_stay_up = false;
    int boxes_up = 0;  // boxes serving the queue now, one inside the other
    std::function<bool()> modal_idle;
    PrinterSetupAnswer printer_setup_answer;
    PrinterPageSetupAnswer printer_page_setup_answer;
    std::function<void(int)> printer_band_hook;
    std::optional<Surface> last_printer_page;
    std::int64_t write_budget = -1;
    std::unordered_map<const Surface*, std::vector<DrawnText>> texts;
};

// The state of the installed hooks (installing them first when they are not).
TestState& State();

}  // namespace platform::testing

#pragma once
// Inside the layer only: what the system's printing service answered to the last job handed
// to it. Qt gives a finished page to CUPS without looking at the answer, so a queue that
// refuses jobs, or one removed since the job began, would lose the page without a word.

#include <optional>
#include <string>

namespace platform::detail {

// The reason CUPS gave for refusing the last request made on this thread ("Destination
// "Laser" is not accepting jobs."); nullopt when it took it, or when no CUPS library is
// loaded (nothing was handed to CUPS).
std::optional<std::string> LastPrintRequestRefusal();

}  // namespace platform::detail

/*
 * Installs a reporter that turns callbacks into stored texts and counters, which a test then reads
 * as plain fields.
 */
#include "tests/support/recorder.h"

ReportRecorder::ReportRecorder() {
    mapdata::SetReporter(this);
}

ReportRecorder::~ReportRecorder() {
    // Clears the reporter instead of restoring an earlier one, so two recorders must not overlap.
    mapdata::SetReporter(nullptr);
}

void ReportRecorder::Fatal(platform::HWND, std::string_view text) {
    fatals.emplace_back(text);
}

void ReportRecorder::Notice(platform::HWND, std::string_view text) {
    notices.emplace_back(text);
}

void ReportRecorder::MapFilesChanged() {
    ++map_changes;
}

void ReportRecorder::Status(int line, std::string_view text) {
    status.emplace_back(line, std::string(text));
}

void ReportRecorder::BeginWait() {
    ++waits_begun;
    ++wait_depth;
}

void ReportRecorder::EndWait() {
    --wait_depth;
}

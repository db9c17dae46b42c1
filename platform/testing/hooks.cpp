// The test library's hooks into the layer: what the program would show or do for real is noted
// and answered here instead, from the state the test library's parts set.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/testhooks.h"
#include "platform/msgboxanswers.h"
#include "platform/printer.h"
#include "platform/queue.h"
#include "platform/testing/teststate.h"
#include "platform/uncover.h"
#include "platform/windowtable.h"

namespace platform::testing {
namespace {

class LibraryHooks final : public detail::TestHooks {
public:
    LibraryHooks() { detail::installed_test_hooks = this; }
    // The state goes after the hooks are taken out, so that its surfaces go unnoticed.
    ~LibraryHooks() override {
        if (detail::installed_test_hooks == this)
            detail::installed_test_hooks = nullptr;
    }
    LibraryHooks(const LibraryHooks&) = delete;
    LibraryHooks& operator=(const LibraryHooks&) = delete;

    TestState& state() { return state_; }

    std::size_t WriteAllowance(std::size_t wanted) override {
        std::int64_t& budget = state_.write_budget;
        if (budget < 0)
            return wanted;
        if (static_cast<std::int64_t>(wanted) > budget)
            wanted = static_cast<std::size_t>(budget);
        budget -= static_cast<std::int64_t>(wanted);
        return wanted;
    }

    void TextDrawn(const Surface& surface, std::string_view text, Point at) override {
        state_.texts[&surface].push_back(DrawnText{std::string(text), at});
    }

    void SurfaceCopied(const Surface& from, const Surface& to) override {
        const auto found = state_.texts.find(&from);
        if (found == state_.texts.end()) {
            state_.texts.erase(&to);
            return;
        }
        std::vector<DrawnText> copy = found->second;
        state_.texts[&to] = std::move(copy);
    }

    void SurfaceMoved(const Surface& from, const Surface& to) override {
        auto texts = state_.texts.extract(&from);
        state_.texts.erase(&to);
        if (!texts.empty()) {
            texts.key() = &to;
            state_.texts.insert(std::move(texts));
        }
    }

    void SurfaceGone(const Surface& surface) override { state_.texts.erase(&surface); }

    void SurfaceScrolled(const Surface& surface, int dx, int dy) override {
        const auto found = state_.texts.find(&surface);
        if (found == state_.texts.end())
            return;
        for (DrawnText& text : found->second) {
            text.at.x += dx;
            text.at.y += dy;
        }
    }

    // Answers given beforehand come first; offscreen no user can press a button, so the box
    // takes its default one; elsewhere the real box is shown.
    int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT flags,
                   ShowBox show) override {
        int answer = 0;
        if (!state_.box_answers.empty()) {
            answer = state_.box_answers.front();
            state_.box_answers.pop_front();
        } else if (detail::IsOffscreen()) {
            answer = detail::DefaultAnswer(flags);
        } else {
            answer = show(owner, text, caption, flags);
        }
        state_.boxes_shown.push_back(
            {owner, std::string(caption), std::string(text), flags, answer});
        if (state_.boxes_stay_up && state_.boxes_up < kBoxesUpAtMost)
            StayUp();
        return answer;
    }

    std::optional<bool> IdleInModalLoop() override {
        if (!state_.modal_idle)
            return std::nullopt;
        return state_.modal_idle();
    }

    std::optional<bool> AnswerPrinterSetup(PrinterPage& page) override {
        if (state_.printer_page_setup_answer)
            return state_.printer_page_setup_answer(page) == kPrinterSetupOk;
        if (state_.printer_setup_answer)
            return state_.printer_setup_answer(page.landscape) == kPrinterSetupOk;
        return std::nullopt;
    }

    void PrinterBand(int band) override {
        if (state_.printer_band_hook)
            state_.printer_band_hook(band);
    }

    void PrinterPageEnded(const Surface& page) override { state_.last_printer_page = page; }

private:
    static constexpr int kBoxesUpAtMost = 8;

    // What a box over the program's windows sees before its button is pressed: they repaint
    // what it covers, and its loop serves the queue.
    void StayUp() {
        ++state_.boxes_up;
        InvalidateScreenArea(Rect{-kFarAway, -kFarAway, kFarAway, kFarAway});
        RunModalLoop([] { return false; });
        --state_.boxes_up;
    }
    static constexpr int kFarAway = 1 << 20;

    TestState state_;
};

LibraryHooks& TheHooks() {
    static LibraryHooks hooks;
    return hooks;
}

}  // namespace

void InstallTestHooks() {
    TheHooks();
}

TestState& State() {
    return TheHooks().state();
}

}  // namespace platform::testing

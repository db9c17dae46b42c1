// Message boxes as the tests see them: answered from a list, each one listed.
#include "platform/testing/testing.h"
#include "platform/testing/teststate.h"

namespace platform::testing {

void AnswerMessageBoxes(std::initializer_list<int> answers) {
    State().box_answers.insert(State().box_answers.end(), answers.begin(), answers.end());
}

const std::vector<MessageBoxRecord>& MessageBoxesShown() {
    return State().boxes_shown;
}

void ResetMessageBoxes() {
    State().box_answers.clear();
    State().boxes_shown.clear();
    State().boxes_stay_up = false;
}

void KeepMessageBoxesUp(bool on) {
    State().boxes_stay_up = on;
}

}  // namespace platform::testing

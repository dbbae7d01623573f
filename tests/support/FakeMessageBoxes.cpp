#include "tests/support/FakeMessageBoxes.h"

int FakeMessageBoxes::show(const MessageBoxRequest& request) {
    shown.push_back(request);
    if (answers.empty()) return request.defaultButton;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

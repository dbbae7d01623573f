#pragma once
// Records every message box shown and answers it with queued button indexes (default: the
// box's default button).

#include <deque>
#include <vector>

#include "platform/MessageBoxes.h"
#include "tests/support/QtPrinters.h"

class FakeMessageBoxes : public MessageBoxSeam {
public:
    FakeMessageBoxes() { setMessageBoxSeam(this); }
    ~FakeMessageBoxes() override { setMessageBoxSeam(nullptr); }

    int show(const MessageBoxRequest& request) override;

    std::vector<MessageBoxRequest> shown;
    std::deque<int> answers;
};

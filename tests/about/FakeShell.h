#pragma once
// Records every shell request and answers it with queued results (default: opened).

#include <deque>
#include <vector>

#include "platform/Shell.h"

class FakeShell : public ShellSeam {
public:
    FakeShell() { setShellSeam(this); }
    ~FakeShell() override { setShellSeam(nullptr); }

    std::intptr_t Execute(const ShellRequest& request) override {
        requests.push_back(request);
        if (results.empty()) return kShellOpened;
        const std::intptr_t result = results.front();
        results.pop_front();
        return result;
    }

    std::vector<ShellRequest> requests;
    std::deque<std::intptr_t> results;
};

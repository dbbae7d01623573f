#pragma once
// Answers the open and save dialogs with queued paths (nothing: a cancel) and keeps each
// dialog's settings as it opened.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/FileDialogSeam.h"

class FakeFileDialogs : public FileDialogSeam {
public:
    FakeFileDialogs() { setFileDialogSeam(this); }
    ~FakeFileDialogs() override { setFileDialogSeam(nullptr); }

    std::optional<std::string> show(const FileDialogRequest& request) override {
        shown.push_back(request);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<FileDialogRequest> shown;
    std::deque<std::optional<std::string>> answers;
};

#pragma once
// The shell's "open": hands a link or file to the desktop (xdg-open), behind a seam for tests.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class QWidget;

inline constexpr int SW_SHOWNORMAL = 1;

// Results below 32 are failures.
inline constexpr std::intptr_t kShellOpened = 42;
inline constexpr std::intptr_t kShellFileNotFound = 2;    // the launcher could not be started
inline constexpr std::intptr_t kShellNoAssociation = 31;  // it refused the link, or not "open"

// Opens file with the desktop's handler for it: xdg-open started directly (no shell), the file
// its one argument. Waits a short while: an exit with a failure code by then is a failure, a
// launcher still running is taken as success. Only the verb "open" (or none), without parameters,
// is supported; owner, directory and showCommand do not matter on this platform.
std::intptr_t ShellExecuteA(QWidget* owner, const char* operation, const char* file,
                            const char* parameters, const char* directory, int showCommand);

struct ShellRequest {
    QWidget* owner = nullptr;
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand = 0;
};

class ShellSeam {
public:
    virtual ~ShellSeam() = default;
    virtual std::intptr_t Execute(const ShellRequest& request) = 0;
};

// Installs a seam (tests); nullptr puts the real launcher back.
void setShellSeam(ShellSeam* seam);

// Tests on a busy machine may wait longer for the launcher's answer (or shorter, to see one
// still running); std::nullopt gives the normal wait again.
void setLaunchWaitOverride(std::optional<std::chrono::milliseconds> wait);

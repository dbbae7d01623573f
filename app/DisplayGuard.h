#pragma once
// Holds back what Qt says while it opens the display. Where no display can be opened Qt gives
// up with a fatal message and an abort; the program says so in one plain line instead and ends
// with exit code 1. Once the display is open, what was held back is passed on as usual.

class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The display is open: pass on what was held back and stop holding.
    void opened();

    static constexpr const char* kNoDisplayLine =
        "Pixane: no display could be opened (no X or Wayland display is reachable)";

private:
    bool holding_ = true;
};

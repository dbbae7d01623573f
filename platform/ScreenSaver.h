#pragma once
// Keeps the screen awake while a show runs: a timed show gets no input, so the desktop would
// blank or lock it. The session's screen saver (org.freedesktop.ScreenSaver) and, where it is
// there, the GNOME session's idle (org.gnome.SessionManager) are asked to hold off, and let go
// again afterwards. The calls are sent without waiting for their answers; without a session bus,
// or without either service, nothing happens and nothing is reported.

#include <QDBusConnection>
#include <QObject>
#include <cstddef>
#include <optional>
#include <vector>

class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent = nullptr);
    // Lets go of whatever it holds.
    ~ScreenSaverInhibitor() override;

    // Asks the session to keep the screen awake, or lets it go. Repeating a state does nothing.
    void setInhibited(bool inhibited);
    bool inhibited() const { return wanted_; }

private:
    // What is held at one service (holds_ runs parallel to the table of services).
    struct Hold {
        bool asking = false;  // an Inhibit sent, its answer not yet in
        std::optional<uint> cookie;
    };
    void ask(std::size_t index);
    void answered(std::size_t index, std::optional<uint> cookie);
    void release(std::size_t index);

    QDBusConnection bus_;
    bool wanted_ = false;
    std::vector<Hold> holds_;
};

// The one the projector asks: on the session bus, made at the first call and owned by the Qt
// application.
ScreenSaverInhibitor& screenSaver();
// Tests may put their own in place; nullptr gives the session's again.
void setScreenSaverOverride(ScreenSaverInhibitor* inhibitor);

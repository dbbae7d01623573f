#pragma once
// A private per-user store for one test: XDG_CONFIG_HOME points into a temporary folder for the
// fixture's lifetime.

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/platform/FileFixtures.h"

class StoreFolder {
public:
    StoreFolder() {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous_ = old;
        ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    }
    ~StoreFolder() {
        if (previous_) {
            ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    std::string Config() const { return config_.path(); }
    std::string Folder() const { return config_ / "pixane"; }
    std::string Store() const { return Folder() + "/user.reg"; }

    void WriteStore(const std::string& text) const {
        ::mkdir(Folder().c_str(), 0700);
        WriteFile(Store(), text);
    }
    std::string ReadStore() const { return ReadFile(Store()); }

private:
    TemporaryFolder config_;
    std::optional<std::string> previous_;
};

inline const char* const StoreHeader = "Windows Registry Editor Version 5.00\n\n";
inline const char* const SettingsSection = "[HKEY_CURRENT_USER\\Software\\Pixane\\Settings]\n";

#pragma once
// A private per-user store for one test: XDG_CONFIG_HOME points into a temporary folder for the
// fixture's lifetime.

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/FileFixtures.h"

// Sets (or, with no value, removes) one environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        set(value);
    }
    ~ScopedEnv() { set(previous_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> previous_;
};

class StoreFolder {
public:
    std::string config() const { return config_.path(); }
    std::string folder() const { return config_ / "pixane"; }
    std::string store() const { return folder() + "/user.reg"; }

    void writeStore(const std::string& text) const {
        ::mkdir(folder().c_str(), 0700);
        writeFile(store(), text);
    }
    std::string readStore() const { return readFile(store()); }

private:
    TemporaryFolder config_;
    ScopedEnv env_{"XDG_CONFIG_HOME", config_.path()};
};

inline const char* const kStoreHeader = "Windows Registry Editor Version 5.00\n\n";
inline const char* const kSettingsSection = "[HKEY_CURRENT_USER\\Software\\Pixane\\Settings]\n";

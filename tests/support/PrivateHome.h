#pragma once
// A test program runs in a home of its own: HOME, the XDG folders and TMPDIR point into one
// temporary folder, made before Qt starts and removed with all it holds when the program ends.
// The person's settings, dialog history and temporary folder are never touched.

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tests/support/RemoveTree.h"

class PrivateHome {
public:
    PrivateHome() {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/pixane-tests-XXXXXX";
        if (!::mkdtemp(folder.data())) {
            std::perror(folder.c_str());
            std::exit(2);
        }
        root_ = folder;
        const struct {
            const char* name;
            const char* variable;
        } places[] = {{"home", "HOME"},
                      {"config", "XDG_CONFIG_HOME"},
                      {"data", "XDG_DATA_HOME"},
                      {"cache", "XDG_CACHE_HOME"},
                      {"state", "XDG_STATE_HOME"},
                      {"runtime", "XDG_RUNTIME_DIR"},
                      {"tmp", "TMPDIR"}};
        for (const auto& place : places) {
            const std::string path = root_ + "/" + place.name;
            ::mkdir(path.c_str(), 0700);
            ::setenv(place.variable, path.c_str(), 1);
        }
    }
    ~PrivateHome() { removeTree(root_); }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string root_;
};

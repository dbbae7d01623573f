#pragma once
// Where the third-party sample pictures are; tests that need them skip when they are absent.

#include <gtest/gtest.h>

#include <filesystem>

inline std::filesystem::path corpusDir() { return std::filesystem::path(PIXANE_CORPUS_DIR); }

#define SKIP_WITHOUT_CORPUS()                                                      \
    do {                                                                           \
        if (!std::filesystem::is_directory(corpusDir()))                           \
            GTEST_SKIP() << "sample corpus not found at " << corpusDir().string(); \
    } while (0)

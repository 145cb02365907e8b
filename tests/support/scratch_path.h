#pragma once
// A path for a test's scratch files that no other test program running at the
// same time uses: the test temporary folder, the name and this process's id.
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace velmaroon {

inline std::string scratchPath(const std::string& name) {
    return ::testing::TempDir() + "/" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace velmaroon

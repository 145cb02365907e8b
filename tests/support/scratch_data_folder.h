#pragma once
// A fresh, empty data folder for one test, named after the test and this process
// so that no other test uses it, and small helpers to put bytes into the user's
// files there and read them back. A fixture derives from it, calls
// makeDataFolder in SetUp and dropDataFolder in TearDown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "data/data_folder.h"
#include "support/file_bytes.h"
#include "support/scratch_path.h"

namespace velmaroon {

class ScratchDataFolder {
protected:
    // Makes the folder <prefix><suite>_<test> empty and the program's data folder.
    void makeDataFolder(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = scratchPath(prefix + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        setDataFolder(folder_.string());
    }
    // The program has no data folder again; the folder goes with all it holds.
    void dropDataFolder() {
        setDataFolder("");
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }
    void writeFile(const char* name, const std::string& bytes) const { writeFileBytes(path(name), bytes); }
    std::string readFile(const char* name) const { return fileBytes(path(name)); }
    bool exists(const char* name) const { return std::filesystem::exists(path(name)); }

    std::filesystem::path folder_;
};

}  // namespace velmaroon

#pragma once
// A fresh, empty data folder for each test, and small helpers to put bytes into
// the user's files and read them back.
#include <gtest/gtest.h>
#include "support/scratch_path.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/data_folder.h"

namespace velmaroon {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = scratchPath(std::string("velmaroon_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        setDataFolder(folder_.string());
    }
    void TearDown() override {
        setDataFolder("");
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    void writeFile(const char* name, const std::string& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }

    std::string readFile(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool exists(const char* name) const { return std::filesystem::exists(path(name)); }

    std::filesystem::path folder_;
};

}  // namespace velmaroon

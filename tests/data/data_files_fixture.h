#pragma once
// A fresh, empty data folder for each test, and small helpers to put bytes into
// the user's files and read them back.
#include <gtest/gtest.h>

#include "support/scratch_data_folder.h"

namespace velmaroon {

class DataFolderTest : public ::testing::Test, protected ScratchDataFolder {
protected:
    void SetUp() override { makeDataFolder("velmaroon_"); }
    void TearDown() override { dropDataFolder(); }
};

}  // namespace velmaroon

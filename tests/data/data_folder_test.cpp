/*
 * Checks how the data folder setting turns file names into paths, and that creating the folder
 * also makes its missing parents.
 */
#include "data/data_folder.h"

#include <gtest/gtest.h>
#include "support/scratch_path.h"

#include <filesystem>

namespace velmaroon {
namespace {

TEST(DataFolder, PathsAndCreation) {
    setDataFolder("");
    EXPECT_EQ(dataFilePath(birthFileName), "velto.bse");
    EXPECT_TRUE(createDataFolder());

    const std::filesystem::path folder = std::filesystem::path(scratchPath("velmaroon_df")) / "a" / "b";
    // Removing two levels up takes "a" and "b" away together, so the creation below starts without
    // either of them.
    std::filesystem::remove_all(folder.parent_path().parent_path());
    setDataFolder(folder.string());
    EXPECT_EQ(dataFilePath(placeFileName), (folder / "velto.loc").string());
    EXPECT_TRUE(createDataFolder());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(createDataFolder());  // already there
    setDataFolder("");
    std::filesystem::remove_all(folder.parent_path().parent_path());
}

}  // namespace
}  // namespace velmaroon

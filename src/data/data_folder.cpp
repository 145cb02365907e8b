/*
 * Keeps one folder setting for the whole process and builds file paths from it; while it is empty,
 * paths are bare file names.
 */
#include "data/data_folder.h"

#include <filesystem>
#include <system_error>

namespace velmaroon {

namespace {
std::string& folderSetting() {
    static std::string folder;
    return folder;
}
}  // namespace

void setDataFolder(std::string folder) { folderSetting() = std::move(folder); }

const std::string& dataFolder() { return folderSetting(); }

bool createDataFolder() {
    if (folderSetting().empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(folderSetting(), error);
    // The folder's existence decides, as create_directories also returns false when nothing had to
    // be created.
    return std::filesystem::is_directory(folderSetting(), error);
}

std::string dataFilePath(std::string_view fileName) {
    if (folderSetting().empty()) return std::string(fileName);
    return (std::filesystem::path(folderSetting()) / std::filesystem::path(fileName)).string();
}

}  // namespace velmaroon

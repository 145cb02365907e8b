#pragma once
// The settings file the profile fuzzers write and read: velto.ini in a folder of
// its own under the temporary directory, made on first use and removed with all
// it holds when the fuzzer ends. Example: /tmp/velmaroon-fuzz-settings-a1B2c3/velto.ini.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace velmaroon::fuzz {

// `name` tells the fuzzers' folders apart; the first call's name counts.
inline const std::string& scratchProfilePath(const std::string& name) {
    static std::string folder;
    static const std::string path = [&] {
        folder = (std::filesystem::temp_directory_path() / ("velmaroon-fuzz-" + name + "-XXXXXX")).string();
        if (::mkdtemp(folder.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return folder + "/velto.ini";
    }();
    return path;
}

}  // namespace velmaroon::fuzz

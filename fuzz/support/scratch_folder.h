#pragma once
// A folder of its own under the temporary directory for the files a fuzzer writes
// and reads, made on first use and removed with all it holds when the fuzzer
// ends. Example: scratchFolder("settings") gives /tmp/velmaroon-fuzz-settings-a1B2c3.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace velmaroon::fuzz {

// `name` tells the fuzzers' folders apart; the first call's name counts.
inline const std::string& scratchFolder(const std::string& name) {
    static std::string folder;  // made before the removal is registered, so it outlives it
    static const bool made = [&] {
        folder = (std::filesystem::temp_directory_path() / ("velmaroon-fuzz-" + name + "-XXXXXX")).string();
        if (::mkdtemp(folder.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)made;
    return folder;
}

}  // namespace velmaroon::fuzz

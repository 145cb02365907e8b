#pragma once
// Reading and writing a test's files byte for byte, with no line-break changes.
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace velmaroon {

// The bytes of the file at `path`, empty when there is none.
// Example: a velto.bse of one entry gives "Anna*12,5,1950*870*...*V\n".
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `bytes` as the whole of the file at `path`, creating or replacing it.
inline void writeFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace velmaroon

// The code page conversion of the screen boundary: every code page 437 text
// comes back unchanged from UTF-8, and any byte sequence typed or pasted as
// UTF-8 converts without fault into a text that converts back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (velmaroon::utf8ToCp437(velmaroon::cp437ToUtf8(bytes)) != bytes) std::abort();
    const std::string cp437 = velmaroon::utf8ToCp437(bytes);
    if (cp437.size() > bytes.size()) std::abort();
    if (velmaroon::utf8ToCp437(velmaroon::cp437ToUtf8(cp437)) != cp437) std::abort();
    return 0;
}

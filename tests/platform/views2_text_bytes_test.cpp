// UTF-8 texts from outside turned into the program's code-page-437 bytes.
#include "platform/text_bytes.h"

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

TEST(TextBytes, Cp437FromUtf8) {
    struct Case {
        const char* utf8;
        const char* cp437;
    } cases[] = {
        {"Anna", "Anna"},
        {"Dani\xC3\xABlle", "Dani\x89lle"},        // ë
        {"Fran\xC3\xA7ois", "Fran\x87ois"},        // ç
        {"\xC3\x89tienne", "\x90tienne"},          // É
        {"Stra\xC3\x9F" "e", "Stra\xE1" "e"},      // ß
        {"\xE2\x82\xAC 5", "? 5"},                 // the euro sign is not in the code page
        {"a\xFF" "b", "a?b"},                      // malformed UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace velmaroon

#include "base/codepage.h"

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

TEST(Codepage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = cp437ToUtf8(all);
    EXPECT_EQ(utf8ToCp437(utf8), all);
    for (int b = 0; b < 256; ++b) {
        const char32_t u = unicodeOfCp437(static_cast<unsigned char>(b));
        EXPECT_EQ(cp437OfUnicode(u), b) << b;
        if (b < 128) {
            EXPECT_EQ(u, static_cast<char32_t>(b));
        }
    }
}

TEST(Codepage, KnownCharacters) {
    struct Case {
        unsigned char byte;
        char32_t unicode;
    };
    const Case cases[] = {
        {0x80, U'\u00C7'}, {0x81, U'\u00FC'}, {0x82, U'\u00E9'}, {0x87, U'\u00E7'}, {0x89, U'\u00EB'},
        {0x8B, U'\u00EF'}, {0x94, U'\u00F6'}, {0x9E, U'\u20A7'}, {0xA5, U'\u00D1'}, {0xB0, U'\u2591'},
        {0xC9, U'\u2554'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF8, U'\u00B0'}, {0xFA, U'\u00B7'},
        {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(unicodeOfCp437(k.byte), k.unicode) << int(k.byte);
        EXPECT_EQ(cp437OfUnicode(k.unicode), k.byte) << int(k.byte);
    }
    EXPECT_EQ(cp437ToUtf8("Dani\x89lle"), "Dani\u00EBlle");
    EXPECT_EQ(utf8ToCp437("Cura\u00E7ao"),
              "Cura\x87"
              "ao");
    EXPECT_EQ(utf8ToCp437("'s-Hertogenbosch"), "'s-Hertogenbosch");
    EXPECT_EQ(cp437ToUtf8("52\xF8"
                          "05'"),
              "52\u00B005'");
}

TEST(Codepage, CharactersWithoutAFormBecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* cp437;
    };
    const Case cases[] = {
        {"\u20AC 5", "? 5"},    // euro sign
        {"\u00CBlla", "?lla"},  // E with diaeresis: only the small one exists
        {"Z\u00FCrich", "Z\x81rich"},
        {"\u6771\u4EAC", "??"},  // one '?' per character, not per byte
        {"\U0001F600!", "?!"},
        {"e\u0308", "\x89"},  // letter and combining accent
        {"E\u0308", "E?"},
        {"\u0301a", "?a"},  // an accent with nothing before it
        // Malformed UTF-8.
        {"a\x80"
         "b",
         "a?b"},                       // stray continuation byte
        {"a\xC3", "a?"},               // cut off at the end
        {"\xC3(", "?("},               // cut off by an ASCII character
        {"\xC0\xAF", "??"},            // overlong '/'
        {"\xE0\x80\xAF", "???"},       // overlong, three bytes
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
        {"\xFF\xFE", "??"},
        {"\xE2\x82", "?"},  // a three-byte sequence cut short is one '?'
    };
    for (const Case& k : cases) EXPECT_EQ(utf8ToCp437(k.utf8), k.cp437) << k.utf8;
}

// UTF-8 texts from outside (JSON, the terminal) in the program's code page.
TEST(Codepage, TextsFromOutside) {
    struct Case {
        const char* utf8;
        const char* cp437;
    } cases[] = {
        {"Anna", "Anna"},
        // clang-format off
        {"Dani\xC3\xABlle", "Dani\x89lle"},        // ë
        {"Fran\xC3\xA7ois", "Fran\x87ois"},        // ç
        {"\xC3\x89tienne", "\x90tienne"},          // É
        {"Stra\xC3\x9F" "e", "Stra\xE1" "e"},      // ß
        {"\xE2\x82\xAC 5", "? 5"},                 // the euro sign is not in the code page
        {"a\xFF" "b", "a?b"},                      // malformed UTF-8
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace velmaroon

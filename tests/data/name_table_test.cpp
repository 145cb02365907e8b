#include "data/name_table.h"
#include "data/line_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmaroon {
namespace {

std::shared_ptr<const NameTable> tableOf(const std::string& bytes) {
    auto index = std::make_shared<LineIndex>();
    index->assign(bytes);
    return std::make_shared<const NameTable>(index);
}

std::vector<std::string> namesOf(const NameTable& table) {
    std::vector<std::string> names;
    for (int row = 0; row < table.size(); ++row) names.emplace_back(table.name(row));
    return names;
}

TEST(NameTable, HoldsEachNameALookUpFindsOnceInTheOrderOfAPickList) {
    const auto table = tableOf(
        "zo\x89*1\nEva*2\nanna*3\nAnna*4\n\x90mile*5\nEls*6\ngeen ster\n*7\nEmile*8\nStra\xe1"
        "e*9\nStrasse*10\n");
    // "Anna" is the second line of the name "anna": a look-up never loads it.
    EXPECT_EQ(namesOf(*table), (std::vector<std::string>{"anna", "Els", "Emile", "\x90mile", "Eva", "Strasse",
                                                         "Stra\xe1"
                                                         "e",
                                                         "zo\x89"}));
}

TEST(NameTable, SortsALargeFileAsComparingWholeNamesDoes) {
    // Many names that share their first 8, 16 or more letters, with accents and
    // the letters that sort as two ("\x91" as ae, "\xe1" as ss) about the places
    // where the sort compares eight letters at a time.
    std::string bytes;
    std::vector<std::string> names;
    const char* parts[] = {"Persoon ",
                           "persoon",
                           "Pers\x94on ",
                           "Stra\xe1"
                           "e",
                           "Strasse",
                           "A\x91",
                           "Ae",
                           "ae",
                           "van der ",
                           "Van Der ",
                           "x"};
    unsigned seed = 7;
    for (int n = 0; n < 3000; ++n) {
        std::string name;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245 + 12345;
            name += parts[(seed >> 16) % std::size(parts)];
        }
        name += std::to_string(n % 37);
        bytes += name + "*1\n";
        names.push_back(name);
    }
    // One line for each name as a look-up compares it: A to Z in lower case.
    std::vector<std::string> expected;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        std::string lower = name;
        for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (seen.insert(lower).second) expected.push_back(name);
    }
    std::stable_sort(expected.begin(), expected.end(), comesBeforeInNameList);
    EXPECT_EQ(namesOf(*tableOf(bytes)), expected);
}

TEST(NameTable, AFilterFindsTheNamesThatHoldEveryWordAccentsAndCaseIgnored) {
    const auto table = tableOf(
        "Jan van Dijk*1\nAnna de Vries*2\n\x90mile Jansen*3\nDani\x89lle van 't Hof*4\n"
        "Kees*5\n");
    // The order: Anna de Vries, Dani\x89lle van 't Hof, \x90mile Jansen, Jan van Dijk, Kees.
    struct Case {
        const char* filter;
        std::vector<std::uint32_t> rows;
    } cases[] = {
        {"jan", {2, 3}},       // anywhere in the name
        {"DIJK JAN", {3}},     // every word, in any order
        {"jan dijk", {3}},     // words need not stand together
        {"emile", {2}},        // accents do not count
        {"dani\x89lle", {1}},  // the accented letter typed
        {"vant", {1}},         // blanks and apostrophes do not count
        {"vries anna", {0}},  {"ee", {4}}, {"janx", {}}, {"k s", {4}}, {"h d", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const auto rows = table->rowsMatching(c.filter);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(*rows, c.rows);
    }
    for (const char* everything : {"", "   ", "- '"}) EXPECT_FALSE(table->rowsMatching(everything).has_value());
}

TEST(NameTable, AWordMatchesWithinOneNameAndEachNameOnce) {
    const auto table = tableOf("Ab*1\nAbab*2\nCd*3\n");
    EXPECT_EQ(*table->rowsMatching("bc"), std::vector<std::uint32_t>{});
    EXPECT_EQ(*table->rowsMatching("b"), (std::vector<std::uint32_t>{0, 1}));
    // A name that holds the word twice is one row.
    EXPECT_EQ(*table->rowsMatching("ab"), (std::vector<std::uint32_t>{0, 1}));
}

}  // namespace
}  // namespace velmaroon

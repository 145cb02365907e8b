/*
 * Checks the reading of numbers from text and the writing of numbers as text. readWholeNumber goes
 * straight from a field text to a 16-bit value, while readDecimal gives a normalised Decimal that
 * decimalText and decimalIntegerPart take further. The tests share no state.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include "base/decimal.h"
#include "base/strings.h"

namespace velmaroon {
namespace {

TEST(ReadWholeNumber, FieldTexts) {
    struct Case {
        const char* text;
        int value;
    };
    // The value is limited to 32 bits first and then cut to its low 16, read as signed: 70000 -
    // 65536 = 4464. Leading spaces are skipped but a tab is not, and an exponent with a plus sign
    // is ignored.
    const Case cases[] = {
        // clang-format off
        {"  -12.7", -12},      {"0.05", 0},    {"1e3", 1000},   {"+7", 7},        {"-", 0},
        {"70000", 4464},       {"99999999999", -1},  // 32-bit limit 2147483647, then its low 16 bits
        {"-99999999999", 0},   // -2147483648 has low 16 bits 0
        {"12abc", 12},         {"", 0},        {"abc", 0},      {"007", 7},       {"1.5e1", 15},
        {"25e-1", 2},          {"1e-3", 0},    {"1e", 1},       {"1e+3", 1},      {"3.2.1", 3},
        {"1e999999999", -1},   {"\t5", 0},     {"-32768", -32768}, {"32768", -32768}, {"65535", -1},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(readWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Decimal, NormalisedFieldsAndText) {
    // The digits are kept lowest first without outer zeros, so 12.5 becomes "521" with lDec 1; the
    // x ends the number.
    const Decimal d = readDecimal(" -0012.500x");
    EXPECT_EQ(d.lSign, -1);
    EXPECT_EQ(d.lTotal, 3);
    EXPECT_EQ(d.lDec, 1);
    EXPECT_EQ(d.pDigits, "521");
    EXPECT_GE(d.lAlloc, d.lTotal);

    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"0.05", "0.05"}, {"-0", "0"},      {"-0.000", "0"}, {"1e3", "1000"}, {"12.5e-3", "0.0125"},
        {"120e-1", "12"}, {"0.10e2", "10"}, {"-.5", "-0.5"}, {"", "0"},       {"5.", "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(decimalText(readDecimal(c.text)), String(c.shown)) << c.text;
    // Zero has one form, with a positive sign, so "-0" is shown as "0".
    EXPECT_EQ(readDecimal("-0").lSign, 1);
    EXPECT_EQ(decimalIntegerPart(readDecimal("-12.7")), -12);
    // Beyond the int range the result stops at the nearest limit instead of wrapping.
    EXPECT_EQ(decimalIntegerPart(readDecimal("2147483648")), 2147483647);
    EXPECT_EQ(decimalIntegerPart(readDecimal("-2147483649")), -2147483647 - 1);
}

TEST(NumberText, WholeAndTwoDecimals) {
    EXPECT_EQ(wholeNumberText(-42), String("-42"));
    EXPECT_EQ(wholeNumberText(0), String("0"));
    EXPECT_EQ(wholeNumberText(2147483647L), String("2147483647"));
    EXPECT_EQ(twoDecimalsText(3.14159L), String("3.14"));
    EXPECT_EQ(twoDecimalsText(2.675L), String("2.67"));  // 2.675 is held as 2.67499...
    EXPECT_EQ(twoDecimalsText(-0.5L), String("-0.50"));
    EXPECT_EQ(twoDecimalsText(0.125L), String("0.12"));  // exactly half: to even
    // 1e30 has 31 digits before the point; the point and two decimals make 34.
    EXPECT_EQ(twoDecimalsText(1e30L).length(), 34);
}

}  // namespace
}  // namespace velmaroon

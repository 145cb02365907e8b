/*
 * Pins down the String type: absent is a state apart from empty, order goes by bytes, and cutting
 * out an impossible part gives absent.
 */
#include "base/strings.h"

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

TEST(String, AbsentDiffersFromEmpty) {
    String absent;
    String empty("");
    EXPECT_TRUE(absent.isAbsent());
    EXPECT_FALSE(empty.isAbsent());
    EXPECT_NE(absent, empty);
    EXPECT_EQ(absent, String::absent());
    EXPECT_LT(absent, empty);
    EXPECT_EQ(absent.length(), 0);
    EXPECT_EQ(absent.first(), '\0');
    // Joining gives a present string even when both sides are absent.
    EXPECT_FALSE((absent + absent).isAbsent());
    EXPECT_EQ(String("ab") + absent, String("ab"));
}

TEST(String, ByteWiseOrder) {
    EXPECT_LT(String("Zeist"), String("amsterdam"));
    EXPECT_LT(String("abc"), String("abd"));
    EXPECT_LT(String("ab"), String("abc"));
    // 0x81 counts as 129, above 'z' at 122; as a signed char it would be -127 and sort first.
    EXPECT_LT(String("z"), String("\x81"));  // accented letters after ASCII
}

TEST(String, Parts) {
    const String s("  Den Haag ");
    EXPECT_EQ(s.trimmed(), String("Den Haag"));
    // Only the space at the end goes; the leading tab stays.
    EXPECT_EQ(String("\tx ").trimmed(), String("\tx"));
    EXPECT_EQ(s.trimmed().lower(), String("den haag"));
    EXPECT_EQ(String("\x81z").upper(), String("\x81Z"));
    EXPECT_TRUE(String().lower().isAbsent());
    EXPECT_EQ(String("abc").left(5), String("abc"));
    EXPECT_EQ(String("abc").left(2), String("ab"));
    EXPECT_TRUE(String("abc").left(-1).isAbsent());
    EXPECT_EQ(String("abcdef").mid(2, 3), String("cde"));
    EXPECT_EQ(String("abc").mid(1, 10), String("bc"));
    EXPECT_TRUE(String("abc").mid(4, 1).isAbsent());
    EXPECT_TRUE(String("abc").mid(0, -1).isAbsent());
    // The search from index 2 passes over the match at 1; the result still counts from the start.
    EXPECT_EQ(String("abcabc").find(String("bc"), 2), 4);
    EXPECT_EQ(String("abc").find(String("x")), -1);
    EXPECT_EQ(String("abc").find(String()), -1);
    EXPECT_EQ(String('x'), String("x"));
}

}  // namespace
}  // namespace velmaroon

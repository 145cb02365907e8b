/*
 * Exercises the text forms of dates, clock times, angles and zones in both directions. The readers
 * turn typed text into a Reading that holds either a value or a Dutch reason for refusing it, and
 * the formatters turn stored minutes and dates back into text. Tables of accepted and refused
 * input pin down how ambiguous spellings are resolved, and a final round trip feeds formatted
 * values back into the readers. Times, angles and zone offsets are whole minutes throughout, so
 * the expected numbers can be checked by hand. The fixture supplies the month names that the date
 * functions take as an argument.
 */
#include "text/text_forms.h"
#include "base/strings.h"

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

class TextForms : public ::testing::Test {
protected:
    // A reference to the whole array, so its length of 12 stays part of the type and the functions
    // that need exactly twelve names accept it.
    const String (&monthNames)[12] = dutchMonthNames();
};

TEST_F(TextForms, DatesAreReadAsTheyAreMeantOrNotAtAll) {
    struct Case {
        const char* text;
        int day, month, year;
    };
    // The order is day, month, year unless the year comes first: 1950-05-12 is 12 May. A two-digit
    // year belongs to the 1900s, so 1-1-05 gives 1905 and not 2005. 29 February 1500 exists
    // because dates before 15 October 1582 follow the Julian calendar, where each fourth year is a
    // leap year.
    const Case read[] = {
        {"12 januari 1950", 12, 1, 1950}, {"12 Januari 1950", 12, 1, 1950}, {"12-1-1950", 12, 1, 1950},
        {"12.1.50", 12, 1, 1950},         {"5 mei 1950", 5, 5, 1950},       {"05/05/1950", 5, 5, 1950},
        {"1 oct 1950", 1, 10, 1950},      {"  3 maart 2001 ", 3, 3, 2001},  {"29 feb 1952", 29, 2, 1952},
        {"29 feb 1500", 29, 2, 1500},     {"7 okt 1960", 7, 10, 1960},      {"12 mrt 1950", 12, 3, 1950},
        {"12 maa 1950", 12, 3, 1950},     {"1 sept 1950", 1, 9, 1950},      {"1 sep. 1950", 1, 9, 1950},
        {"1 okt. 1950", 1, 10, 1950},     {"9 dec 2001", 9, 12, 2001},      {"1950-05-12", 12, 5, 1950},
        {"1950/5/2", 2, 5, 1950},         {"1950-mrt-12", 12, 3, 1950},     {"1-1-05", 1, 1, 1905},
        {"15 okt 1582", 15, 10, 1582},
    };
    for (const Case& c : read) {
        const Reading<TypedDate> date = readDate(c.text, monthNames);
        ASSERT_TRUE(date) << c.text << ": " << date.problem.str();
        EXPECT_EQ(*date.value, (TypedDate{c.day, c.month, c.year})) << c.text;
        EXPECT_EQ(date.problem, String("")) << c.text;
    }
    struct Refused {
        const char* text;
        const char* problem;  // how the reason begins
    };
    // A day that does not exist is refused with the length of that month instead of being moved to
    // a nearby date. Day 0 gets the same reason as a day that is too high. Extra numbers are
    // refused too, so a time typed after the date is not silently dropped.
    const Refused refused[] = {
        {"31 juni 1970", "Juni 1970 heeft 30 dagen"},
        {"30-2-2000", "Februari 2000 heeft 29 dagen"},
        {"29 feb 1900", "Februari 1900 heeft 28 dagen"},  // Gregorian: no leap year
        {"31 februari 1951", "Februari 1951 heeft 28 dagen"},
        {"0 jan 1950", "Januari 1950 heeft 31 dagen"},
        {"1 13 1950", "een maand gaat van 1 tot en met 12"},
        {"7 xyz 1960", "\"xyz\" is geen maand"},
        {"ab januari 1950", "\"ab\" is geen dag"},
        {"12 mei", "een datum heeft een dag, een maand en een jaar"},
        {"1950-05", "een datum heeft een dag"},
        {"12 mei 1950 14:30", "het teken \":\" hoort niet in een datum"},
        {"12 mei 1950 14", "een datum heeft een dag"},
        {"", "er staat geen datum"},
        {"123 mei 1950", "een dag heeft hoogstens twee cijfers"},
    };
    for (const Refused& c : refused) {
        const Reading<TypedDate> date = readDate(c.text, monthNames);
        EXPECT_FALSE(date) << c.text;
        // Searching backwards from position 0 can only match at the very start, so the result is 0
        // exactly when the reason begins with the expected text. The rest of the sentence may
        // change without breaking the test.
        EXPECT_EQ(date.problem.str().rfind(c.problem, 0), 0u) << c.text << ": " << date.problem.str();
    }
}

TEST_F(TextForms, ClockTimesAreReadAsTheyAreMeantOrNotAtAll) {
    struct Time {
        const char* text;
        int minutes;
    };
    // Values are minutes after midnight. Three or four digits without a separator end in the
    // minutes: 930 is 9 * 60 + 30 = 570 and 1430 is 870, while 14 alone is an hour, 840. With am
    // and pm the hour 12 counts as 0, so 12:15 am is 15 and 12 pm is 720.
    const Time read[] = {
        {"14:30", 870},   {"2.30 pm", 870}, {"2 30pm", 870}, {"1430", 870},  {"14", 840},
        {"12:15 am", 15}, {"00:15", 15},    {"23:59", 1439}, {"12:00", 720}, {"0:30", 30},
        {"11 PM", 1380},  {" 9.05 ", 545},  {"12 pm", 720},  {"1 pm", 780},  {"930", 570},
        {"14u30", 870},   {"14 uur", 840},  {"14h05", 845},  {"12 am", 0},   {"0000", 0},
    };
    for (const Time& t : read) {
        const Reading<std::int16_t> time = readClockTime(t.text);
        ASSERT_TRUE(time) << t.text << ": " << time.problem.str();
        EXPECT_EQ(*time.value, t.minutes) << t.text;
    }
    struct Refused {
        const char* text;
        const char* problem;
    };
    // A single digit after the separator is refused, since 14:3 could mean 14:03 or 14:30.
    // Midnight is accepted only as 00:00, and with am or pm the hour has to lie in 1 to 12.
    const Refused refused[] = {
        {"2:3O", "\"O\" hoort niet in een tijd"},  // a letter O for a zero
        {"12:75", "de minuten gaan van 00 tot en met 59"},
        {"25:00", "een uur gaat van 0 tot en met 23"},
        {"24:00", "een uur gaat van 0 tot en met 23 (middernacht is 00:00"},
        {"24", "een uur gaat van 0 tot en met 23"},
        {"12 mei 1950", "\"mei\" hoort niet in een tijd"},
        {"14:3", "de minuten hebben twee cijfers"},
        {"9.5", "de minuten hebben twee cijfers"},
        {"14:30:15", "seconden worden niet gelezen"},
        {"13 pm", "met am of pm gaat het uur van 1 tot en met 12"},
        {"pm", "am of pm staat achter de tijd"},
        {"", "er staat geen tijd"},
        {"14-30", "het teken \"-\" hoort niet in een tijd"},
        {"12345", "te veel cijfers"},
    };
    for (const Refused& c : refused) {
        const Reading<std::int16_t> time = readClockTime(c.text);
        EXPECT_FALSE(time) << c.text;
        EXPECT_EQ(time.problem.str().rfind(c.problem, 0), 0u) << c.text << ": " << time.problem.str();
    }
}

TEST_F(TextForms, AnglesAreReadInDegreesAndMinutesOrInDecimalDegrees) {
    struct Angle {
        const char* text;
        int arcMinutes;
        bool decimal;
    };
    // Two digits after a point are minutes, so 52.05 is 52 * 60 + 5 = 3125, but one digit or three
    // and more are decimals of a degree: 4.5 is 270. Up to three bare digits are degrees, and of
    // four or five the last two are minutes: 1234 is 12 * 60 + 34 = 754. Halves round up: 52 22 30
    // becomes 3143, and 0.0084 * 60 = 0.504 becomes 1. The literal with \xF8 is split because the
    // digits 05 would otherwise be taken into the hex escape.
    const Angle read[] = {
        {"52 05", 3125, false},
        {"52'05", 3125, false},
        {"52\xF8"
         "05'",
         3125, false},
        {"5", 300, false},
        {"123", 7380, false},
        {"174'00", 10440, false},
        {"123 45", 7425, false},
        {"17400", 10440, false},
        {"180'00", 10800, false},
        {"095", 5700, false},
        {"1234", 754, false},
        {"52.05", 3125, false},
        {"52 22 30", 3143, false},
        {"52 22 29", 3142, false},
        {"52 05.5", 3126, false},
        // Decimal degrees: one decimal, or three and more.
        {"52.5556", 3153, true},
        {"5,9", 354, true},
        {"52,5", 3150, true},
        {"4.5", 270, true},
        {"4.123456789012", 247, true},
        {"0.0083", 0, true},
        {"0.0084", 1, true},
        {"180.000", 10800, true},
    };
    for (const Angle& a : read) {
        const Reading<TypedAngle> angle = readAngle(a.text);
        ASSERT_TRUE(angle) << a.text << ": " << angle.problem.str();
        EXPECT_EQ(*angle.value, (TypedAngle{a.arcMinutes, a.decimal})) << a.text;
    }
    struct Refused {
        const char* text;
        const char* problem;
    };
    // 52.75 fails on its minutes: two digits after the point are never taken as three quarters of
    // a degree. Sign and compass letters are refused because the direction is entered separately
    // from the angle.
    const Refused refused[] = {
        {"abc", "\"abc\" is geen getal"},
        {"Amsterdam", "\"Amsterdam\" is geen getal"},
        {"52 05 NB", "\"NB\" hoort niet in het veld: de richting kiest u met de knoppen eronder"},
        {"4 54 O", "\"O\" hoort niet in het veld"},
        {"-4 54", "zonder teken"},
        {"52 75", "de minuten gaan van 0 tot en met 59"},
        {"52.75", "de minuten gaan van 0 tot en met 59"},
        {"52 05 75", "de seconden gaan van 0 tot en met 59"},
        {"52,5 30", "decimale graden en ook minuten"},
        {"52 05.5 30", "decimale minuten en ook seconden"},
        {"1 2 3 4", "te veel getallen"},
        {"123456", "te veel cijfers"},
        {"1234.5", "te veel cijfers"},
        {"52 123", "te veel cijfers"},
        {"52;05", "het teken \";\" hoort niet in een hoek"},
        {"", "er staat geen hoek"},
    };
    for (const Refused& c : refused) {
        const Reading<TypedAngle> angle = readAngle(c.text);
        EXPECT_FALSE(angle) << c.text;
        EXPECT_EQ(angle.problem.str().rfind(c.problem, 0), 0u) << c.text << ": " << angle.problem.str();
    }
}

TEST_F(TextForms, ZonesAreReadInTheProgramsSignOrTheInternationalOne) {
    struct Zone {
        const char* text;
        int offset;
        int sign;
    };
    // In the program's sign, offsets east of Greenwich are negative, the reverse of the
    // international notation: -1:00 and UTC+1 both give -60. A fraction is a part of an hour even
    // with two digits, so 5,75 is 345 minutes, whereas digits after a colon or space are minutes.
    // Without a separator the last two of three or four digits are minutes: 530 is 330. After UTC
    // a number without a sign counts as plus.
    const Zone zones[] = {
        // clang-format off
        {"-1:00", -60, -1},  {"-01", -60, -1},      {"2", 120, 1},       {" - 1 ", -60, -1},  {"0", 0, 1},
        {"+01:00", 60, 1},   {"+1:00", 60, 1},      {"+14:00", 840, 1},  {"-13:00", -780, -1}, {"-5.5", -330, -1},
        {"5,75", 345, 1},    {"-5.25", -315, -1},   {"-1 30", -90, -1},  {"-0130", -90, -1},  {"530", 330, 1},
        // clang-format on
        {"-01:00 uur", -60, -1},
        // Texts that name the international convention: hours ahead of Greenwich.
        {"UTC+1", -60, -1},
        {"utc -03:30", 210, 1},
        {"GMT+2", -120, -1},
        {"UTC", 0, 1},
        {"UTC+5:45", -345, -1},
        {"UTC 7", -420, -1},
        {"GMT-5.5", 330, 1},
    };
    for (const Zone& z : zones) {
        std::int16_t sign = 0;
        EXPECT_EQ(parseZone(z.text, sign), std::optional<std::int16_t>(z.offset)) << z.text;
        EXPECT_EQ(sign, z.sign) << z.text;
    }
    for (const char* text : {"CET", "nonsense", "", "-", "+", "UTC+", "utcx", "+ uur"}) {
        // Neither 1 nor -1, the two signs a successful reading gives, so a write on failure would
        // show.
        std::int16_t sign = 7;
        EXPECT_EQ(parseZone(text, sign), std::nullopt) << text;
        EXPECT_EQ(sign, 7) << text;  // left as it was
    }
    // What the zone label needs to know besides the offset.
    EXPECT_TRUE(readZone("+07:00").plusSign);
    EXPECT_FALSE(readZone("07:00").plusSign);
    // The plus in UTC+7 belongs to the international notation and is reported through
    // namedConvention instead.
    EXPECT_FALSE(readZone("UTC+7").plusSign);
    EXPECT_TRUE(readZone("UTC+7").namedConvention);
}

TEST_F(TextForms, Formatting) {
    struct Shown {
        int value;
        const char* text;
    };
    // The upper end is 1500 minutes, still shown as 25:00; one minute more gives an empty text.
    const Shown clock[] = {{0, "00:00"},  {735, "12:15"},  {870, "14:30"}, {1439, "23:59"}, {720, "12:00"},
                           {30, "00:30"}, {1500, "25:00"}, {1501, ""},     {30000, ""}};
    for (const Shown& s : clock) EXPECT_EQ(formatClockTime(s.value), String(s.text)) << s.value;

    const Shown angle[] = {{3125, "52'05"}, {300, "05'00"}, {10800, "180'00"}, {0, "00'00"}, {30000, ""}};
    for (const Shown& s : angle) EXPECT_EQ(formatAngle(s.value), String(s.text)) << s.value;
    // East is negative and west positive, in line with the zone offsets; 293 is 4 * 60 + 53. Zero
    // is written as west.
    const Shown longitude[] = {{-293, "04'53 OL"}, {293, "04'53 WL"}, {0, "00'00 WL"}, {30000, ""}};
    for (const Shown& s : longitude) EXPECT_EQ(formatLongitude(s.value), String(s.text)) << s.value;
    const Shown latitude[] = {{3122, "52'02 NB"}, {-2000, "33'20 ZB"}, {30000, ""}};
    for (const Shown& s : latitude) EXPECT_EQ(formatLatitude(s.value), String(s.text)) << s.value;

    const Shown zone[] = {
        {-60, "-01:00"}, {0, "00:00"},   {120, "02:00"},   {-90, "-01:30"}, {30000, ""},
        {-30000, ""},    {720, "12:00"}, {-780, "-13:00"}, {-840, "-14:00"}};  // hours of 13 and more kept
    for (const Shown& s : zone) EXPECT_EQ(formatZone(s.value), String(s.text)) << s.value;
    // The sign is turned round from the stored offset, and minutes appear only when they are not
    // zero: 210 becomes UTC-3:30 and -60 becomes UTC+1.
    const Shown international[] = {{-60, "UTC+1"},  {0, "UTC"},      {210, "UTC-3:30"}, {-345, "UTC+5:45"},
                                   {-420, "UTC+7"}, {720, "UTC-12"}, {-840, "UTC+14"},  {30000, ""}};
    for (const Shown& s : international) EXPECT_EQ(internationalZone(s.value), String(s.text)) << s.value;

    EXPECT_EQ(pad2(5), String("05"));
    EXPECT_EQ(pad2(0), String("00"));
    EXPECT_EQ(pad2(12), String("12"));
    // Zero counts as positive, which agrees with the sign that parseZone reports for a plain 0.
    EXPECT_EQ(signOf(0), 1);
    EXPECT_EQ(signOf(-1), -1);

    EXPECT_EQ(formatDate(5, 5, 1950, monthNames), String("5 Mei 1950"));
    EXPECT_EQ(formatDate(12, 10, 2001, monthNames), String("12 Oktober 2001"));
    // A negative day gives no text at all, while a month outside 1 to 12 is drawn to the nearest
    // end in the cases below.
    EXPECT_EQ(formatDate(-1, 0, 0, monthNames), String(""));
    EXPECT_EQ(formatDate(12, 13, 1970, monthNames), String("12 December 1970"));  // half-typed month
    EXPECT_EQ(formatDate(1, 0, 1970, monthNames), String("1 Januari 1970"));
}

TEST_F(TextForms, ShownFormsReadBack) {
    for (int t = 0; t < 1440; ++t)
        ASSERT_EQ(readClockTime(formatClockTime(t)).value, std::optional<std::int16_t>(t)) << t;
    // Steps of 7 share no factor with 60, so each minute from 00 to 59 occurs somewhere in the
    // range while only a seventh of the angles is tried.
    for (int v = 0; v <= 180 * 60; v += 7)
        ASSERT_EQ(readAngle(formatAngle(v)).value, std::optional<TypedAngle>(TypedAngle{v, false})) << v;
    // Starting at -1439 keeps the offsets off whole hours, so the minutes are always written. One
    // of them is -14, where the hours are zero and the sign alone tells it from 14.
    for (int z = -1439; z <= 1439; z += 15) {
        std::int16_t sign = 0;
        ASSERT_EQ(parseZone(formatZone(z), sign), std::optional<std::int16_t>(z)) << z;
        ASSERT_EQ(parseZone(internationalZone(z), sign), std::optional<std::int16_t>(z)) << z;
    }
    // Day 28 exists in each month, so the loop tests the month names and not the month lengths.
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(readDate(formatDate(28, month, 1999, monthNames), monthNames).value,
                  std::optional<TypedDate>(TypedDate{28, month, 1999}));
}

}  // namespace
}  // namespace velmaroon

#include "text/text_forms.h"

#include "engine/calendar.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/numbers.h"

namespace velmaroon {
namespace {

// The character at position p, or 0 past the end of the text.
unsigned char at(std::string_view t, int p) {
    return p >= 0 && p < static_cast<int>(t.size()) ? static_cast<unsigned char>(t[p]) : 0;
}

bool isDigitAt(std::string_view t, int p) {
    const unsigned char c = at(t, p);
    return c >= '0' && c <= '9';
}

int digitAt(std::string_view t, int p) { return isDigitAt(t, p) ? at(t, p) - '0' : 0; }

// The one or two digits at the start of a clock time or an angle; p becomes the
// position after them.
int readLeadingNumber(std::string_view t, int& p) {
    int n = digitAt(t, 0);
    p = 1;
    if (isDigitAt(t, 1)) {
        n = n * 10 + digitAt(t, 1);
        p = 2;
    }
    return n;
}

// Moves p to the next digit; false when none is found before position limit.
bool skipToDigit(std::string_view t, int& p, int limit) {
    while (!isDigitAt(t, p)) {
        ++p;
        if (p > limit) return false;
    }
    return true;
}

// One or two digits from p on.
int readOneOrTwoDigits(std::string_view t, int p) {
    int m = digitAt(t, p);
    ++p;
    if (isDigitAt(t, p)) m = m * 10 + digitAt(t, p);
    return m;
}

}  // namespace

String pad2(int n) {
    std::string text = std::to_string(n);
    if (n < 10) text.insert(0, 1, '0');
    return String(std::move(text));
}

namespace {

// The month a name at position p gives, or 0: the first three letters of the word
// there against those of monthNames and the usual Dutch abbreviations.
int monthNamedAt(std::string_view t, int p, const String (&monthNames)[12]) {
    const std::string_view word = t.substr(std::min<std::size_t>(static_cast<std::size_t>(p), t.size()), 3);
    int month = 0;
    for (int j = 0; j < 12; ++j) {
        const String prefix = monthNames[j].lower().left(3);
        if (prefix.length() == 3 && word == prefix.view()) month = j + 1;
    }
    if (month != 0) return month;
    struct Abbreviation {
        const char* text;
        int month;
    };
    static constexpr Abbreviation dutch[] = {{"jan", 1},  {"feb", 2},  {"mrt", 3},  {"maa", 3}, {"apr", 4},
                                             {"mei", 5},  {"jun", 6},  {"jul", 7},  {"aug", 8}, {"sep", 9},
                                             {"okt", 10}, {"oct", 10}, {"nov", 11}, {"dec", 12}};
    for (const Abbreviation& a : dutch)
        if (word == a.text) return a.month;
    return 0;
}

// Separators: everything that sorts below '0'. False when none of them ends
// before position 50.
bool skipSeparators(std::string_view t, int& p) {
    while (at(t, p) < '0') {
        ++p;
        if (p > 50) return false;
    }
    return true;
}

// The month at p, as one or two digits (p moves past them) or as a name (p
// stays), stored in the chart; a word that names no month leaves it as it was.
void readMonth(std::string_view t, int& p, ChartRecord& chart, const String (&monthNames)[12]) {
    if (isDigitAt(t, p)) {
        chart.month = static_cast<std::int16_t>(readOneOrTwoDigits(t, p));
        p += isDigitAt(t, p + 1) ? 2 : 1;
    } else if (const int month = monthNamedAt(t, p, monthNames); month != 0) {
        chart.month = static_cast<std::int16_t>(month);
    }
}

void clampDate(ChartRecord& chart) {
    if (chart.day < 1) chart.day = 1;
    if (chart.month < 1) chart.month = 1;
    if (chart.month > 12) chart.month = 12;
    const int length = daysInMonth(chart.month, chart.year);
    if (chart.day > length) chart.day = static_cast<std::int16_t>(length);
}

// Year, month and day, as in "1950-05-12": four digits of the year, then the
// month and the day. Nothing is stored until the day has been found, so that a
// half-typed date changes nothing; then the date is clamped.
void parseYearFirstDate(std::string_view t, ChartRecord& chart, const String (&monthNames)[12]) {
    ChartRecord read = chart;
    read.year = static_cast<std::int16_t>(readWholeNumber(t.substr(0, 4)));
    int p = 4;
    if (!skipSeparators(t, p)) return;
    readMonth(t, p, read, monthNames);
    if (!skipToDigit(t, p, 50)) return;
    chart.day = static_cast<std::int16_t>(readOneOrTwoDigits(t, p));
    chart.month = read.month;
    chart.year = read.year;
    clampDate(chart);
}

}  // namespace

void parseDate(const String& text, ChartRecord& chart, const String (&monthNames)[12]) {
    if (text.length() <= 4) return;
    const String lowered = text.trimmed().lower();
    const std::string_view t = lowered.view();

    // A day has at most two digits: four at the start can only be a year.
    if (isDigitAt(t, 0) && isDigitAt(t, 1) && isDigitAt(t, 2) && isDigitAt(t, 3) && !isDigitAt(t, 4)) {
        parseYearFirstDate(t, chart, monthNames);
        return;
    }

    int p = 0;
    const int day = readLeadingNumber(t, p);
    chart.day = static_cast<std::int16_t>(day);

    if (!skipSeparators(t, p)) return;
    readMonth(t, p, chart, monthNames);

    if (!skipToDigit(t, p, 50)) return;
    int year = readWholeNumber(t.substr(static_cast<std::size_t>(p), 4));
    if (year < 100) year += 1900;
    chart.year = static_cast<std::int16_t>(year);
    clampDate(chart);
}

String formatDate(int day, int month, int year, const String (&monthNames)[12]) {
    if (day < 0) return String("");
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    return wholeNumberText(day) + String(" ") + monthNames[month - 1] + String(" ") + wholeNumberText(year);
}

std::int16_t parseClockTime(const String& text) {
    const String lowered = text.trimmed().lower();
    const std::string_view t = lowered.view();
    int p = 0;
    int h = readLeadingNumber(t, p);
    if (h < 12 && lowered.find(String("pm"), 1) >= 0) h += 12;
    int result = h * 60;
    // Past midnight is 0, with or without minutes: "25" as well as "25:00".
    if (skipToDigit(t, p, 10)) result += readOneOrTwoDigits(t, p);
    if (result >= 1440) result = 0;
    return static_cast<std::int16_t>(result);
}

String formatClockTime(int minutes) {
    if (minutes > minutesBound || minutes < -minutesBound) return String("");
    return pad2(minutes / 60) + String(":") + pad2(minutes % 60);
}

namespace {

// How many digits follow one another from position p on.
int digitRun(std::string_view t, int p) {
    int n = 0;
    while (isDigitAt(t, p + n)) ++n;
    return n;
}

// The number the count digits from p on make.
int digitsAt(std::string_view t, int p, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n = n * 10 + digitAt(t, p + i);
    return n;
}

}  // namespace

std::int16_t parseAngle(const String& text) {
    const String lowered = text.trimmed().lower();
    const std::string_view t = lowered.view();
    int p = 0;
    // Three digits of degrees alone or followed by two of minutes; any other
    // number of digits starts with one or two digits of degrees.
    const int run = digitRun(t, 0);
    int degrees = 0;
    if (run == 3 || run == 5) {
        degrees = digitsAt(t, 0, 3);
        p = 3;
    } else {
        degrees = readLeadingNumber(t, p);
    }
    int result = degrees * 60;
    if (skipToDigit(t, p, 10)) result += readOneOrTwoDigits(t, p);
    return static_cast<std::int16_t>(std::min(result, largestAngleRead));
}

String formatAngle(int arcMinutes) {
    if (arcMinutes > coordinateBound || arcMinutes < -coordinateBound) return String("");
    return pad2(arcMinutes / 60) + String("'") + pad2(arcMinutes % 60);
}

namespace {

String withHemisphere(int arcMinutes, const char* negative, const char* positive) {
    const String text = formatAngle(arcMinutes < 0 ? -arcMinutes : arcMinutes);
    if (text.length() == 0) return text;
    return text + String(arcMinutes < 0 ? negative : positive);
}

}  // namespace

// Two letters, apart from the digits: a lone "O" after the minutes reads as a zero.
String formatLongitude(int arcMinutes) { return withHemisphere(arcMinutes, " OL", " WL"); }
String formatLatitude(int arcMinutes) { return withHemisphere(arcMinutes, " ZB", " NB"); }

ZoneReading readZone(const String& text) {
    ZoneReading reading;
    const String lowered = text.trimmed().lower();
    const std::string_view t = lowered.view();
    int p = 0;
    const auto skipBlanks = [&] {
        while (at(t, p) == ' ') ++p;
    };
    if (t.substr(0, 3) == "utc" || t.substr(0, 3) == "gmt") {
        reading.namedConvention = true;
        p = 3;
        skipBlanks();
        if (at(t, p) == 0) {  // Greenwich itself
            reading.isZone = true;
            return reading;
        }
    }
    int sign = 1;
    if (at(t, p) == '-' || at(t, p) == '+') {
        sign = at(t, p) == '-' ? -1 : 1;
        reading.plusSign = sign == 1 && !reading.namedConvention;
        ++p;
        skipBlanks();
    }
    if (!isDigitAt(t, p)) return reading;

    int minutes = 0;
    const int run = digitRun(t, p);
    if (run == 3 || run == 4) {
        // Hours and minutes run together: "130", "0130".
        minutes = digitsAt(t, p, run - 2) * 60 + digitsAt(t, p + run - 2, 2);
    } else {
        minutes = readOneOrTwoDigits(t, p) * 60;
        int q = p + std::min(run, 2);
        if ((at(t, q) == '.' || at(t, q) == ',') && isDigitAt(t, q + 1)) {
            // A fraction of an hour, to four decimals, rounded to whole minutes.
            int fraction = 0, scale = 1;
            for (int i = q + 1; i <= q + 4 && isDigitAt(t, i); ++i) {
                fraction = fraction * 10 + digitAt(t, i);
                scale *= 10;
            }
            minutes += (fraction * 60 + scale / 2) / scale;
        } else if (skipToDigit(t, q, p + 10)) {
            minutes += readOneOrTwoDigits(t, q);
        }
    }
    // International texts count the hours ahead of Greenwich, the program the
    // minutes to add to reach it.
    const int offset = reading.namedConvention ? -sign * minutes : sign * minutes;
    reading.isZone = true;
    reading.offset = static_cast<std::int16_t>(offset);
    return reading;
}

std::optional<std::int16_t> parseZone(const String& text, std::int16_t& zoneSign) {
    const ZoneReading reading = readZone(text);
    if (!reading.isZone) return std::nullopt;
    zoneSign = static_cast<std::int16_t>(signOf(reading.offset));
    return reading.offset;
}

String internationalZone(int zoneOffset) {
    if (zoneOffset > minutesBound || zoneOffset < -minutesBound) return String("");  // unset
    if (zoneOffset == 0) return String("UTC");
    const int ahead = -zoneOffset;
    const int magnitude = ahead < 0 ? -ahead : ahead;
    String text = String(ahead > 0 ? "UTC+" : "UTC-") + wholeNumberText(magnitude / 60);
    if (magnitude % 60 != 0) text += String(":") + pad2(magnitude % 60);
    return text;
}

String formatZone(int zoneOffset) {
    // Hours and minutes of the magnitude, as a clock time is shown: a zone of 13
    // or 14 hours shows as 13:00 or 14:00.
    const int magnitude = zoneOffset < 0 ? -zoneOffset : zoneOffset;
    if (magnitude > minutesBound) return String("");  // unset
    const String shown = pad2(magnitude / 60) + String(":") + pad2(magnitude % 60);
    return signOf(zoneOffset) == -1 ? String("-") + shown : shown;
}

const String (&dutchMonthNames())[12] {
    static const String names[12] = {"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                                     "Juli",    "Augustus", "September", "Oktober", "November", "December"};
    return names;
}

const char* houseSystemName(std::int32_t houseSystem) {
    static constexpr const char* names[houseSystemCount] = {
        "Meridian", "Regiomontanus", "Porphyry", "Equal", "Morinus", "Koch", "Topocentric", "Campanus", "Placidus"};
    const int system = houseSystemOf(houseSystem);
    return system < houseSystemCount ? names[system] : "";
}

const char* zodiacName(std::int32_t houseSystem) { return isSidereal(houseSystem) ? "Siderisch" : "Tropisch"; }

String universalTimeText(int localTime, int zoneOffset) {
    if (!isTimeSet(localTime) || localTime < 0 || !isZoneSet(zoneOffset)) return String("");
    const int universal = localTime + zoneOffset;
    const int minutes = ((universal % 1440) + 1440) % 1440;
    String text = String("UT ") + formatClockTime(minutes);
    if (universal < 0) text += String(" (vorige dag)");
    if (universal >= 1440) text += String(" (volgende dag)");
    return text + String(", zone ") + formatZone(zoneOffset) + String(" = ") + internationalZone(zoneOffset);
}

}  // namespace velmaroon

#include "data/text_forms.h"

#include "engine/calendar.h"

#include <string>
#include <string_view>

#include "runtime/numbers.h"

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

void parseDate(const String& text, ChartRecord& chart, const String (&monthNames)[12]) {
    if (text.length() <= 4) return;
    const String lowered = text.trimmed().lower();
    const std::string_view t = lowered.view();

    int p = 0;
    const int day = readLeadingNumber(t, p);
    chart.day = static_cast<std::int16_t>(day);

    // Separators: everything that sorts below '0'.
    while (at(t, p) < '0') {
        ++p;
        if (p > 50) return;
    }

    if (isDigitAt(t, p)) {
        int month = digitAt(t, p);
        if (isDigitAt(t, p + 1)) {
            month = month * 10 + digitAt(t, p + 1);
            p += 2;
        } else {
            p += 1;
        }
        chart.month = static_cast<std::int16_t>(month);
    } else {
        const std::string_view word = t.substr(static_cast<std::size_t>(p) < t.size() ? p : t.size(), 3);
        for (int j = 0; j < 12; ++j) {
            const String prefix = monthNames[j].lower().left(3);
            if (prefix.length() == 3 && word == prefix.view()) chart.month = static_cast<std::int16_t>(j + 1);
        }
        if (word == "oct") chart.month = 10;  // as typed when the month was shown as "October"
    }

    if (!skipToDigit(t, p, 50)) return;
    int year = readWholeNumber(t.substr(static_cast<std::size_t>(p), 4));
    if (year < 100) year += 1900;
    chart.year = static_cast<std::int16_t>(year);

    if (chart.day < 1) chart.day = 1;
    if (chart.month < 1) chart.month = 1;
    if (chart.month > 12) chart.month = 12;
    const int length = daysInMonth(chart.month, chart.year);
    if (chart.day > length) chart.day = static_cast<std::int16_t>(length);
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
    if (minutes > 1500 || minutes < -1500) return String("");
    return pad2(minutes / 60) + String(":") + pad2(minutes % 60);
}

std::int16_t parseAngle(const String& text) {
    const String lowered = text.trimmed().lower();
    const std::string_view t = lowered.view();
    int p = 0;
    const int degrees = readLeadingNumber(t, p);
    int result = degrees * 60;
    if (!skipToDigit(t, p, 10)) return static_cast<std::int16_t>(result);
    result += readOneOrTwoDigits(t, p);
    return static_cast<std::int16_t>(result);
}

String formatAngle(int arcMinutes) {
    if (arcMinutes > 20000 || arcMinutes < -20000) return String("");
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

std::int16_t parseZone(const String& text, std::int16_t& zoneSign) {
    String t = text.trimmed();
    int sign = 1;
    if (t.first() == '-') {
        sign = -1;
        t = t.mid(1, t.length());
    }
    zoneSign = static_cast<std::int16_t>(sign);
    return static_cast<std::int16_t>(parseClockTime(t) * sign);
}

String formatZone(int zoneOffset) {
    // The clock-time form without its "Am"/"Pm", but with the hours kept as
    // they are: a zone of 13 or 14 hours must not show as 1 or 2.
    const int magnitude = zoneOffset < 0 ? -zoneOffset : zoneOffset;
    if (magnitude > 1500) return String("");  // unset
    const String shown = pad2(magnitude / 60) + String(":") + pad2(magnitude % 60);
    return signOf(zoneOffset) == -1 ? String("-") + shown : shown;
}

}  // namespace velmaroon

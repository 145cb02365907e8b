#include "text/text_forms.h"

#include "engine/calendar.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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

// One piece of a typed date, time or angle: a run of digits (with the digits of
// a decimal fraction after a point or comma, where the caller reads those) or a
// run of letters. What stands between pieces is a separator the caller allows,
// or the text is refused.
struct Piece {
    std::string_view digits;    // the digits before a fraction; empty for a word
    std::string_view fraction;  // the digits after the point or comma
    bool hasFraction = false;
    std::string_view word;  // letters, lower case
};

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0xA5); }

// A word of the lowered text as the user typed it, in quotes: "Mei", not "mei".
String typedWord(std::string_view word, const String& lowered, const String& typed) {
    const auto at = static_cast<std::size_t>(word.data() - lowered.view().data());
    return String("\"") + String(typed.view().substr(at, word.size())) + String("\"");
}

// A character of the text in quotes, for a message.
String characterText(unsigned char c) { return String("\"") + String(static_cast<char>(c)) + String("\""); }

// Splits t (lower case) into pieces; separators are the characters of allowed.
// With fractions, a point or comma between digits joins them into one number.
// Returns the first character that is neither, or 0.
unsigned char splitPieces(std::string_view t, std::string_view allowed, bool fractions, std::vector<Piece>& pieces) {
    std::size_t i = 0;
    while (i < t.size()) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c >= '0' && c <= '9') {
            Piece piece;
            const std::size_t start = i;
            while (i < t.size() && isDigitAt(t, static_cast<int>(i))) ++i;
            piece.digits = t.substr(start, i - start);
            if (fractions && i + 1 < t.size() && (t[i] == '.' || t[i] == ',') &&
                isDigitAt(t, static_cast<int>(i + 1))) {
                const std::size_t from = ++i;
                while (i < t.size() && isDigitAt(t, static_cast<int>(i))) ++i;
                piece.fraction = t.substr(from, i - from);
                piece.hasFraction = true;
            }
            pieces.push_back(piece);
        } else if (isLetter(c)) {
            const std::size_t start = i;
            while (i < t.size() && isLetter(static_cast<unsigned char>(t[i]))) ++i;
            pieces.push_back(Piece{{}, {}, false, t.substr(start, i - start)});
        } else if (allowed.find(static_cast<char>(c)) != std::string_view::npos) {
            ++i;
        } else {
            return c;
        }
    }
    return 0;
}

// The number a run of at most nine digits makes.
long digitValue(std::string_view digits) {
    long n = 0;
    for (char c : digits.substr(0, 9)) n = n * 10 + (c - '0');
    return n;
}

// The month a word names, or 0: its first three letters against those of
// monthNames and the usual Dutch abbreviations.
int monthNamed(std::string_view word, const String (&monthNames)[12]) {
    if (word.size() < 3) return 0;
    const std::string_view start = word.substr(0, 3);
    for (int j = 0; j < 12; ++j) {
        const String prefix = monthNames[j].lower().left(3);
        if (prefix.length() == 3 && start == prefix.view()) return j + 1;
    }
    struct Abbreviation {
        const char* text;
        int month;
    };
    static constexpr Abbreviation dutch[] = {{"jan", 1},  {"feb", 2},  {"mrt", 3},  {"maa", 3}, {"apr", 4},
                                             {"mei", 5},  {"jun", 6},  {"jul", 7},  {"aug", 8}, {"sep", 9},
                                             {"okt", 10}, {"oct", 10}, {"nov", 11}, {"dec", 12}};
    for (const Abbreviation& a : dutch)
        if (start == a.text) return a.month;
    return 0;
}

const String typeDateLikeThis("typ bijvoorbeeld 12 mei 1950 of 12-5-1950");

}  // namespace

Reading<TypedDate> readDate(const String& text, const String (&monthNames)[12]) {
    using R = Reading<TypedDate>;
    const String trimmed = text.trimmed();
    const String lowered = trimmed.lower();
    std::vector<Piece> pieces;
    if (const unsigned char wrong = splitPieces(lowered.view(), " -./,", false, pieces))
        return R::refused(String("het teken ") + characterText(wrong) + String(" hoort niet in een datum; ") +
                          typeDateLikeThis);
    if (pieces.empty()) return R::refused(String("er staat geen datum; ") + typeDateLikeThis);
    if (pieces.size() != 3)
        return R::refused(String("een datum heeft een dag, een maand en een jaar; ") + typeDateLikeThis);
    // Four digits first can only be a year: year, month, day.
    const bool yearFirst = pieces[0].digits.size() >= 3;
    const Piece& dayPiece = yearFirst ? pieces[2] : pieces[0];
    const Piece& monthPiece = pieces[1];
    const Piece& yearPiece = yearFirst ? pieces[0] : pieces[2];
    if (dayPiece.digits.empty())
        return R::refused(typedWord(dayPiece.word, lowered, trimmed) + String(" is geen dag; ") + typeDateLikeThis);
    if (yearPiece.digits.empty())
        return R::refused(typedWord(yearPiece.word, lowered, trimmed) + String(" is geen jaar; ") + typeDateLikeThis);
    TypedDate date;
    if (monthPiece.digits.empty()) {
        date.month = monthNamed(monthPiece.word, monthNames);
        if (date.month == 0)
            return R::refused(typedWord(monthPiece.word, lowered, trimmed) + String(" is geen maand; ") +
                              typeDateLikeThis);
    } else {
        date.month = monthPiece.digits.size() <= 2 ? static_cast<int>(digitValue(monthPiece.digits)) : 13;
    }
    if (dayPiece.digits.size() > 2) return R::refused(String("een dag heeft hoogstens twee cijfers"));
    if (yearPiece.digits.size() > 4) return R::refused(String("een jaar heeft hoogstens vier cijfers"));
    date.day = static_cast<int>(digitValue(dayPiece.digits));
    date.year = static_cast<int>(digitValue(yearPiece.digits));
    if (yearPiece.digits.size() <= 2) date.year += 1900;
    if (date.month < 1 || date.month > 12) return R::refused(String("een maand gaat van 1 tot en met 12"));
    const int length = daysInMonth(date.month, date.year);
    if (date.day < 1 || date.day > length)
        return R::refused(monthNames[date.month - 1] + String(" ") + wholeNumberText(date.year) + String(" heeft ") +
                          wholeNumberText(length) + String(" dagen"));
    return R::of(date);
}

String formatDate(int day, int month, int year, const String (&monthNames)[12]) {
    if (day < 0) return String("");
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    return wholeNumberText(day) + String(" ") + monthNames[month - 1] + String(" ") + wholeNumberText(year);
}

Reading<std::int16_t> readClockTime(const String& text) {
    using R = Reading<std::int16_t>;
    const String trimmed = text.trimmed();
    const String lowered = trimmed.lower();
    const String typeTimeLikeThis("typ bijvoorbeeld 14:30");
    std::vector<Piece> pieces;
    if (const unsigned char wrong = splitPieces(lowered.view(), " :.,", false, pieces))
        return R::refused(String("het teken ") + characterText(wrong) + String(" hoort niet in een tijd; ") +
                          typeTimeLikeThis);
    // Words: "u", "uur" and "h" stand between hours and minutes, "am" or "pm"
    // at the end.
    int half = 0;  // 1 am, 2 pm
    std::vector<std::string_view> numbers;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (!piece.digits.empty()) {
            if (half != 0) return R::refused(String("am of pm staat achter de tijd"));
            numbers.push_back(piece.digits);
        } else if (piece.word == "am" || piece.word == "pm") {
            if (numbers.empty() || half != 0) return R::refused(String("am of pm staat achter de tijd"));
            half = piece.word == "am" ? 1 : 2;
        } else if (piece.word != "u" && piece.word != "uur" && piece.word != "h" && piece.word != "uurs") {
            return R::refused(typedWord(piece.word, lowered, trimmed) + String(" hoort niet in een tijd; ") +
                              typeTimeLikeThis);
        }
    }
    if (numbers.empty()) return R::refused(String("er staat geen tijd; ") + typeTimeLikeThis);
    if (numbers.size() > 2) return R::refused(String("seconden worden niet gelezen; typ uren en minuten"));
    std::string_view hours = numbers[0], minutes = numbers.size() == 2 ? numbers[1] : std::string_view();
    if (numbers.size() == 1 && (hours.size() == 3 || hours.size() == 4)) {
        minutes = hours.substr(hours.size() - 2);
        hours = hours.substr(0, hours.size() - 2);
    }
    if (hours.size() > 2) return R::refused(String("te veel cijfers; ") + typeTimeLikeThis);
    if (!minutes.empty() && minutes.size() != 2)
        return R::refused(String("de minuten hebben twee cijfers (14:05 of 14:50)"));
    int h = static_cast<int>(digitValue(hours));
    const int m = static_cast<int>(digitValue(minutes));
    if (half != 0) {
        if (h < 1 || h > 12) return R::refused(String("met am of pm gaat het uur van 1 tot en met 12"));
        if (h == 12) h = 0;
        if (half == 2) h += 12;
    }
    if (h > 23)
        return R::refused(String("een uur gaat van 0 tot en met 23") +
                          String(h == 24 && m == 0 ? " (middernacht is 00:00 van de volgende dag)" : ""));
    if (m > 59) return R::refused(String("de minuten gaan van 00 tot en met 59"));
    return R::of(static_cast<std::int16_t>(h * 60 + m));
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

Reading<TypedAngle> readAngle(const String& text) {
    using R = Reading<TypedAngle>;
    const String trimmed = text.trimmed();
    const String lowered = trimmed.lower();
    const String typeAngleLikeThis("typ graden en minuten (4 54) of decimale graden (4,9)");
    std::vector<Piece> pieces;
    if (const unsigned char wrong = splitPieces(lowered.view(), " ':\"\xF8", true, pieces)) {
        if (wrong == '-' || wrong == '+')
            return R::refused(String("zonder teken: de richting kiest u met de knoppen eronder"));
        return R::refused(String("het teken ") + characterText(wrong) + String(" hoort niet in een hoek; ") +
                          typeAngleLikeThis);
    }
    for (const Piece& piece : pieces) {
        if (!piece.digits.empty()) continue;
        // "52 05 N", "4 54 O": the hemisphere is chosen beside the field, and a
        // letter in it that disagreed would be a silent misreading.
        static constexpr std::string_view hemispheres[] = {"n", "z", "s", "o", "e", "w", "nb", "zb", "ol", "wl", "ob"};
        if (std::find(std::begin(hemispheres), std::end(hemispheres), piece.word) != std::end(hemispheres))
            return R::refused(typedWord(piece.word, lowered, trimmed) +
                              String(" hoort niet in het veld: de richting kiest u met de knoppen eronder"));
        return R::refused(typedWord(piece.word, lowered, trimmed) + String(" is geen getal; ") + typeAngleLikeThis);
    }
    if (pieces.empty()) return R::refused(String("er staat geen hoek; ") + typeAngleLikeThis);
    if (pieces.size() > 3) return R::refused(String("te veel getallen; ") + typeAngleLikeThis);
    const Piece& first = pieces[0];
    const auto tooManyDigits = [&] { return R::refused(String("te veel cijfers; ") + typeAngleLikeThis); };
    const auto minutesTooLarge = [] { return R::refused(String("de minuten gaan van 0 tot en met 59")); };
    TypedAngle angle;
    if (pieces.size() == 1 && first.hasFraction) {
        if (first.digits.size() > 3) return tooManyDigits();
        const long degrees = digitValue(first.digits);
        if (first.fraction.size() == 2) {
            // "52.05": degrees and minutes, as the program has always read them.
            const long minutes = digitValue(first.fraction);
            if (minutes > 59) return minutesTooLarge();
            angle.arcMinutes = static_cast<int>(degrees * 60 + minutes);
            return R::of(angle);
        }
        // Decimal degrees, rounded to the arc minute.
        const std::string_view fraction = first.fraction.substr(0, 9);
        long scale = 1;
        for (std::size_t i = 0; i < fraction.size(); ++i) scale *= 10;
        const long minutes = (digitValue(fraction) * 120 + scale) / (2 * scale);
        angle.arcMinutes = static_cast<int>(degrees * 60 + minutes);
        angle.decimalDegrees = true;
        return R::of(angle);
    }
    if (pieces.size() == 1) {
        const std::string_view d = first.digits;
        if (d.size() > 5) return tooManyDigits();
        // Four or five digits: the last two are minutes ("1234", "17400").
        const std::size_t degreeDigits = d.size() <= 3 ? d.size() : d.size() - 2;
        const long minutes = d.size() <= 3 ? 0 : digitValue(d.substr(degreeDigits));
        if (minutes > 59) return minutesTooLarge();
        angle.arcMinutes = static_cast<int>(digitValue(d.substr(0, degreeDigits)) * 60 + minutes);
        return R::of(angle);
    }
    if (first.hasFraction) return R::refused(String("decimale graden en ook minuten; ") + typeAngleLikeThis);
    if (first.digits.size() > 3) return tooManyDigits();
    const Piece& minutePiece = pieces[1];
    if (minutePiece.digits.size() > 2) return tooManyDigits();
    long minutes = digitValue(minutePiece.digits);
    if (minutes > 59) return minutesTooLarge();
    int rounding = 0;  // half arc minutes and more count as a whole one
    if (minutePiece.hasFraction) {
        if (pieces.size() == 3)
            return R::refused(String("decimale minuten en ook seconden; typ graden, minuten en seconden"));
        rounding = minutePiece.fraction[0] >= '5' ? 1 : 0;
    }
    if (pieces.size() == 3) {
        const Piece& secondPiece = pieces[2];
        if (secondPiece.digits.size() > 2) return tooManyDigits();
        const long seconds = digitValue(secondPiece.digits);
        if (seconds > 59) return R::refused(String("de seconden gaan van 0 tot en met 59"));
        rounding = seconds >= 30 ? 1 : 0;
    }
    angle.arcMinutes = static_cast<int>(digitValue(first.digits) * 60 + minutes + rounding);
    return R::of(angle);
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
    static constexpr const char* names[houseSystemCount] = {"Meridian", "Regiomontanus", "Porphyry",    "Equal",
                                                            "Morinus",  "Koch",          "Topocentric", "Campanus",
                                                            "Placidus", "Hele tekens"};
    const int system = houseSystemOf(houseSystem);
    return system < houseSystemCount ? names[system] : "";
}

const char* zodiacName(std::int32_t houseSystem) {
    static constexpr const char* names[zodiacCount] = {"Tropisch",
                                                       "Siderisch",
                                                       "Siderisch Lahiri",
                                                       "Siderisch Raman",
                                                       "Siderisch Krishnamurti",
                                                       "Siderisch Gal. centrum"};
    return names[static_cast<int>(zodiacOf(houseSystem))];
}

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

#pragma once
// The codes of the program's stroke-font symbols and the names that go with
// them. Every view and the legend read these tables, so a planet, sign or aspect
// looks and is called the same everywhere.
//
//   32..125   ordinary characters
//   127       retrograde mark
//   128..146  points 0..18 of ChartRecord::points (point 19, the mean node, has none)
//   147, 148  the extra points Chiron and Lilith (ids 20 and 21 of point_sets.h)
//   150..161  zodiac signs 0..11
//   165..176  aspect rows 0..11 of the aspect table
//   178..183  the minor aspects 0..5 (kinds 13..18 of a match)
#include <cstdint>

#include "aspects/aspects.h"
#include "engine/chart_record.h"
#include "engine/point_sets.h"
#include "base/strings.h"

namespace velmaroon {

// A character code of the stroke font. In a String a symbol is the byte of its code.
using GlyphCode = std::uint8_t;

inline constexpr GlyphCode retrogradeGlyph = 127;
inline constexpr GlyphCode firstPointGlyph = 128;
inline constexpr GlyphCode firstSignGlyph = 150;
inline constexpr GlyphCode firstAspectGlyph = 165;
inline constexpr GlyphCode chironGlyph = 147;
inline constexpr GlyphCode lilithGlyph = 148;
inline constexpr GlyphCode firstMinorAspectGlyph = 178;
inline constexpr GlyphCode noGlyph = 0;  // a point without a symbol

inline constexpr int symbolPointCount = 19;  // points 0..18 have a symbol and a legend name

// Legend names of points 0..18, in PointIndex order.
inline constexpr const char* pointNames[symbolPointCount] = {
    "Zon",       "Maan",         "Mercurius", "Venus",      "Mars",   "Jupiter", "Saturnus",
    "Uranus",    "Neptunus",     "Pluto",     "Persephone", "Hermes", "Demeter", "Node",
    "Ascendant", "Medium Coeli", "Eastpoint", "Vertex",     "Pars",
};

// Legend names of the extra points Chiron and Lilith, by ExtraPointIndex.
inline constexpr const char* extraPointNames[extraPointCount] = {"Chiron", "Lilith"};

// What a view says once when it is to show the extra points and the chart lacks Chiron.
inline constexpr char chironMissingText[] = "Chiron alleen met Swiss Ephemeris";

// Latin and Dutch names of the signs 0 (Aries) .. 11 (Pisces).
inline constexpr const char* signLatinNames[12] = {
    "Aries", "Taurus",  "Gemini",      "Cancer",      "Leo",      "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricornus", "Aquarius", "Pisces",
};
inline constexpr const char* signDutchNames[12] = {
    "Ram",        "Stier",      "Tweelingen",   "Kreeft",   "Leeuw",    "Maagd",
    "Weegschaal", "Schorpioen", "Boogschutter", "Steenbok", "Waterman", "Vissen",
};

// Legend names of the aspect rows 0..11.
inline constexpr const char* aspectNames[searchedAspectRows] = {
    "Conjunctie",
    "Uitgaande conjunctie",
    "Uitgaande sextielaspect",
    "Uitgaande vierkantsaspect",
    "Uitgaande driehoeksaspect",
    "Oppositie",
    "Uitgaande oppositie",
    "Ingaande oppositie",
    "Ingaande driehoeksaspect",
    "Ingaande vierkantsaspect",
    "Ingaande sextielaspect",
    "Ingaande conjunctie",
};

// Legend names of the minor aspects, by MinorAspect.
inline constexpr const char* minorAspectNames[minorAspectCount] = {
    "Halfsextiel", "Quincunx", "Halfvierkant", "Anderhalfvierkant", "Quintiel", "Biquintiel",
};

// The name of a match's kind: a row 0..11 or a minor aspect 13..18; "" otherwise.
inline constexpr const char* aspectKindName(int kind) {
    if (kind >= 0 && kind < searchedAspectRows) return aspectNames[kind];
    if (isMinorKind(kind)) return minorAspectNames[kind - firstMinorKind];
    return "";
}

// True for the points that have a symbol (0..18, and the extra points 20 and 21).
inline constexpr bool hasPointGlyph(int point) {
    return (point >= 0 && point < symbolPointCount) || isExtraPoint(point);
}

// The symbol of point j: 128 + j for 0..18, 147 for Chiron (20), 148 for Lilith
// (21), noGlyph otherwise. Sun gives 128.
inline constexpr GlyphCode pointGlyph(int point) {
    if (point == chironPoint) return chironGlyph;
    if (point == lilithPoint) return lilithGlyph;
    return hasPointGlyph(point) ? static_cast<GlyphCode>(firstPointGlyph + point) : noGlyph;
}

// The legend name of point j: pointNames for 0..18, extraPointNames for 20, 21, "" otherwise.
inline constexpr const char* pointNameOf(int point) {
    if (isExtraPoint(point)) return extraPointNames[point - pointCount];
    return point >= 0 && point < symbolPointCount ? pointNames[point] : "";
}

// The zodiac sign 0..11 of a longitude in 1/100 degree: (p / 100) / 30.
// 2999 gives 0 (Aries), 3000 gives 1 (Taurus), 35999 gives 11 (Pisces). A value
// outside 0..35999 is first brought into that range.
inline constexpr int zodiacSignOf(std::int32_t longitude) {
    std::int32_t p = longitude % 36000;
    if (p < 0) p += 36000;
    return (p / 100) / 30;
}

// The symbol of sign s (0..11): 150 + s. Aries gives 150.
inline constexpr GlyphCode signGlyph(int sign) { return static_cast<GlyphCode>(firstSignGlyph + sign); }

// The symbol of aspect row k (0..11): 165 + k, and of a minor aspect's kind
// (13..18): 178..183. Conjunction gives 165, firstMinorKind + Quincunx 179.
inline constexpr GlyphCode aspectGlyph(int kind) { return static_cast<GlyphCode>(firstAspectGlyph + kind); }
static_assert(firstAspectGlyph + firstMinorKind == firstMinorAspectGlyph, "minor kinds follow the rows' codes");

// A text of one symbol, to put among other text: glyphText(pointGlyph(Sun))
// + " - " gives the Sun's symbol followed by " - ".
inline String glyphText(GlyphCode code) { return String(static_cast<char>(code)); }

}  // namespace velmaroon

/*
 * Checks sample entries of the symbol tables, from glyph codes and names to glyph text, and the
 * zodiac sign a longitude falls in, including both ends of the circle.
 */
#include "aspects/symbols.h"

#include <string_view>

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

TEST(Symbols, Codes) {
    EXPECT_EQ(pointGlyph(Sun), 128);
    EXPECT_EQ(pointGlyph(Pars), 146);
    EXPECT_EQ(pointGlyph(MeanNode), noGlyph);
    EXPECT_FALSE(hasPointGlyph(MeanNode));
    EXPECT_EQ(std::string_view(pointNames[Ascendant]), "Ascendant");
    EXPECT_EQ(std::string_view(pointNames[Midheaven]), "Medium Coeli");
    EXPECT_EQ(aspectGlyph(Conjunction), 165);
    EXPECT_EQ(aspectGlyph(IncomingConjunction), 176);
    EXPECT_EQ(std::string_view(aspectNames[IncomingConjunction]), "Ingaande conjunctie");
    EXPECT_EQ(std::string_view(signLatinNames[8]), "Sagittarius");
    // Where char is signed, codes above 127 come back negative (169 as -87), hence the casts.
    EXPECT_EQ(static_cast<unsigned char>(glyphText(retrogradeGlyph).first()), 127);
    EXPECT_EQ(static_cast<unsigned char>((glyphText(aspectGlyph(OutgoingTrine)) + " - ").first()), 169);
}

TEST(Symbols, SignOfLongitude) {
    struct Case {
        std::int32_t longitude;
        int sign;
    };
    // A sign spans 3000 units and the circle 36000, so 36000 wraps to sign 0 and -1 to sign 11.
    const Case cases[] = {{0, 0}, {2999, 0}, {3000, 1}, {35999, 11}, {36000, 0}, {-1, 11}};
    for (const Case& c : cases) EXPECT_EQ(zodiacSignOf(c.longitude), c.sign) << c.longitude;
    EXPECT_EQ(std::string_view(signDutchNames[zodiacSignOf(35999)]), "Vissen");
}

}  // namespace
}  // namespace velmaroon

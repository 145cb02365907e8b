// User texts drawn in the stroke font: accented letters as their base letters,
// never as the symbols that share their codes.
#include "analysis/user_text.h"
#include "view_inputs/view_inputs.h"

#include <gtest/gtest.h>

#include "view_recorder.h"
#include "base/strings.h"

namespace velmaroon {
namespace {

TEST(UserText, AccentedLettersBecomeTheirBaseLetters) {
    struct Case {
        const char* cp437;
        const char* plain;
    } cases[] = {
        {"Dani\x89lle", "Danielle"},  // ë
        {"Fran\x87ois", "Francois"},  // ç
        {"\x80\x82\x90\x8E\x99\x9A", "CeEAOU"},
        {"Stra\xE1"
         "e",
         "Strasse"},  // ß
        {"\x91\x92", "aeAE"},
        {"Espa\xA4"
         "a",
         "Espana"},                     // ñ
        {"\xC9\xCD\xBB", "???"},        // box drawing
        {"O`Brien \x7F", "O'Brien ?"},  // no backquote in the font; 127 is the retrograde mark
        {"Gewoon 12-3", "Gewoon 12-3"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plainUserText(c.cp437), c.plain) << c.plain;
    for (int b = 0; b < 256; ++b) {
        const std::string plain = plainUserText(std::string(1, char(b)));
        for (char c : plain) EXPECT_LT(static_cast<unsigned char>(c), 127) << b;
    }
}

TEST(UserText, DrawsTheNameWithoutSymbols) {
    ViewRecorder view;
    view.state.settings.colourMode = 1;
    drawUserText(drawContextOf(view.state), 100, 200, String("Dani\x89lle"));
    const std::vector<DrawOp> drawn = view.target.all(DrawOp::Line);
    const std::vector<DrawOp> plain = ViewRecorder::strokeLines(100, 200, "Danielle");
    ASSERT_EQ(drawn.size(), plain.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].x1, plain[i].x1);
        EXPECT_EQ(drawn[i].y2, plain[i].y2);
        EXPECT_EQ(drawn[i].colour, textGlyphColour);  // letters, not a planet's colour
    }
    ViewRecorder absent;
    drawUserText(drawContextOf(absent.state), 0, 0, String());
    EXPECT_TRUE(absent.target.ops.empty());
}

}  // namespace
}  // namespace velmaroon

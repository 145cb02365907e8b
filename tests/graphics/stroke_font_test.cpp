// The stroke font's table and drawGlyph.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "graphics/stroke_font.h"
#include "view_inputs/view_inputs.h"
#include "support/recording_target.h"
#include "aspects/symbols.h"
#include "graphics/draw_surface.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

// The advance of every character, as the report layouts rely on them.
const std::map<int, int> advances = {
    {32, 6},   {33, 5},   {34, 8},   {35, 12},  {36, 11},  {37, 10},  {38, 15},  {39, 4},   {40, 8},   {41, 8},
    {42, 9},   {43, 14},  {44, 5},   {45, 14},  {46, 5},   {47, 13},  {48, 12},  {49, 7},   {50, 11},  {51, 11},
    {52, 12},  {53, 11},  {54, 11},  {55, 11},  {56, 11},  {57, 11},  {58, 5},   {59, 5},   {60, 9},   {61, 14},
    {62, 9},   {63, 10},  {64, 10},  {65, 13},  {66, 13},  {67, 12},  {68, 14},  {69, 12},  {70, 14},  {71, 13},
    {72, 16},  {73, 9},   {74, 9},   {75, 16},  {76, 12},  {77, 20},  {78, 15},  {79, 13},  {80, 16},  {81, 12},
    {82, 15},  {83, 11},  {84, 13},  {85, 15},  {86, 13},  {87, 19},  {88, 15},  {89, 13},  {90, 12},  {91, 6},
    {92, 10},  {93, 5},   {94, 7},   {95, 5},   {97, 10},  {98, 8},   {99, 7},   {100, 10}, {101, 6},  {102, 8},
    {103, 9},  {104, 9},  {105, 4},  {106, 6},  {107, 8},  {108, 5},  {109, 15}, {110, 11}, {111, 8},  {112, 11},
    {113, 9},  {114, 8},  {115, 7},  {116, 5},  {117, 9},  {118, 9},  {119, 13}, {120, 10}, {121, 9},  {122, 8},
    {123, 5},  {125, 5},  {127, 14}, {128, 14}, {129, 10}, {130, 14}, {131, 14}, {132, 15}, {133, 12}, {134, 11},
    {135, 10}, {136, 12}, {137, 13}, {138, 14}, {139, 11}, {140, 14}, {141, 12}, {142, 11}, {143, 11}, {144, 10},
    {145, 10}, {146, 14}, {147, 12}, {148, 12}, {150, 14}, {151, 13}, {152, 11}, {153, 15}, {154, 13}, {155, 19},
    {156, 15}, {157, 20}, {158, 16}, {159, 14}, {160, 15}, {161, 13}, {165, 7},  {166, 9},  {167, 12}, {168, 13},
    {169, 12}, {170, 7},  {171, 9},  {172, 8},  {173, 11}, {174, 12}, {175, 13}, {176, 6},  {178, 10}, {179, 10},
    {180, 11}, {181, 12}, {182, 11}, {183, 14},
};

// Lowest and highest y a character of the code's class may reach.
std::pair<int, int> extentOf(int code) {
    if (code >= 165) return {8, 19};
    if (code >= 150) return {6, 19};
    if (code >= 128) return {4, 22};
    return {1, 19};
}

TEST(StrokeFontTable, ExactlyTheListedCodesHaveCharactersWithTheirAdvances) {
    ASSERT_EQ(advances.size(), 144u);
    for (int code = 0; code < 256; ++code) {
        const StrokeGlyph& g = strokeFont()[GlyphCode(code)];
        const auto listed = advances.find(code);
        if (listed == advances.end()) {
            EXPECT_EQ(g.count, 0) << "code " << code << " has no character";
            continue;
        }
        EXPECT_EQ(g.advance, listed->second) << "code " << code;
        if (code == ' ') continue;
        int lines = 0;
        for (int i = 0; i < g.count; ++i) lines += g.x(i) >= 128;
        EXPECT_GT(lines, 0) << "code " << code << " draws strokes";
    }
}

TEST(StrokeFontTable, EveryStrokeLiesWithinItsClassAndNearItsAdvance) {
    for (const auto& [code, advance] : advances) {
        if (code == ' ') continue;
        const StrokeGlyph& g = strokeFont()[GlyphCode(code)];
        const auto [low, high] = extentOf(code);
        ASSERT_LT(g.x(0), 128) << "code " << code << " starts with a move";
        for (int i = 0; i < g.count; ++i) {
            const int x = g.x(i) >= 128 ? g.x(i) - 128 : g.x(i);
            EXPECT_GE(g.y(i), low) << "code " << code << " point " << i;
            EXPECT_LE(g.y(i), high) << "code " << code << " point " << i;
            EXPECT_LE(x, advance + 1) << "code " << code << " point " << i;
        }
    }
}

TEST(StrokeFontTable, TheFixedExampleEntries) {
    struct Entry {
        int code, advance;
        std::vector<std::pair<int, int>> points;
    };
    const Entry entries[] = {
        {32, 6, {{6, 0}}},
        {45, 14, {{4, 13}, {142, 13}}},
        {49, 7, {{2, 17}, {131, 18}, {133, 19}, {133, 8}}},
    };
    for (const Entry& e : entries) {
        const StrokeGlyph& g = strokeFont()[GlyphCode(e.code)];
        EXPECT_EQ(g.advance, e.advance);
        ASSERT_EQ(g.count, int(e.points.size())) << "code " << e.code;
        for (int i = 0; i < g.count; ++i) EXPECT_EQ(std::make_pair(g.x(i), g.y(i)), e.points[std::size_t(i)]);
    }
}

// The strokes of a character as segments (x1, y1, x2, y2).
std::vector<std::array<int, 4>> segments(int code) {
    const StrokeGlyph& g = strokeFont()[GlyphCode(code)];
    std::vector<std::array<int, 4>> out;
    int px = 0, py = 0;
    for (int i = 0; i < g.count; ++i) {
        const int x = g.x(i) >= 128 ? g.x(i) - 128 : g.x(i), y = g.y(i);
        if (g.x(i) >= 128) out.push_back({px, py, x, y});
        px = x, py = y;
    }
    return out;
}

TEST(StrokeFontTable, OutgoingAspectsCarryTheirBarOnTheRightIncomingOnTheLeft) {
    // Outgoing rows 1..4 and 6, incoming rows 7..11 (codes 165 + row).
    for (int row : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}) {
        const int code = 165 + row;
        const bool outgoing = row <= 6;
        const auto all = segments(code);
        int left = 255, right = 0;
        for (const auto& s : all) left = std::min({left, s[0], s[2]}), right = std::max({right, s[0], s[2]});
        bool bar = false;
        for (const auto& s : all) {
            const bool horizontal = s[1] == s[3] && s[1] >= 11 && s[1] <= 16;
            const int lo = std::min(s[0], s[2]), hi = std::max(s[0], s[2]);
            // The bar stands apart: the outermost stroke on its side, touching nothing else.
            bar |= horizontal && (outgoing ? hi == right : lo == left) && all.size() > 1;
        }
        EXPECT_TRUE(bar) << "aspect row " << row;
    }
    // The exact rows have no bar: their leftmost and rightmost strokes are not horizontal bars alone.
    for (int code : {165, 170}) {
        for (const auto& s : segments(code))
            EXPECT_FALSE(s[1] == s[3] && s[1] >= 11 && s[1] <= 16 && std::abs(s[0] - s[2]) <= 3);
    }
}

// Chiron, Lilith and the six minor aspects each have a shape of their own: no two
// of them, and none of them and a symbol of their class before them, draw the same strokes.
TEST(StrokeFontTable, TheNewSymbolsDrawShapesOfTheirOwn) {
    const int added[] = {147, 148, 178, 179, 180, 181, 182, 183};
    for (int code : added) {
        EXPECT_GE(segments(code).size(), 2u) << "code " << code;
        const int first = code < 150 ? 128 : 165;
        for (int other = first; other < 184; ++other) {
            if (other != code && strokeFont().has(GlyphCode(other))) {
                EXPECT_NE(segments(code), segments(other)) << "codes " << code << " and " << other;
            }
        }
    }
}

struct GlyphFixture : ::testing::Test {
    RecordingTarget target;
    AppState state;
    void SetUp() override {
        state.drawSurface = &target;
        state.page.scaleTenths = 10;
        state.page.toolbarWidth = 0;
        state.settings.colourMode = 0;
    }
};

TEST_F(GlyphFixture, DrawsTheStrokesRelativeToThePenAndAdvances) {
    VirtualPoint pen{100, 200};
    drawGlyph(drawContextOf(state), pen, '1');
    EXPECT_EQ(pen, (VirtualPoint{107, 200}));
    const auto lines = target.all(DrawOp::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(target.hasLine(102, 217, 103, 218));
    EXPECT_TRUE(target.hasLine(103, 218, 105, 219));
    EXPECT_TRUE(target.hasLine(105, 219, 105, 208));
}

TEST_F(GlyphFixture, ACodeWithoutCharacterDrawsNothingAndKeepsThePen) {
    state.settings.colourMode = 1;
    for (int code : {0, 96, 124, 126, 149, 162, 177, 184, 255}) {
        VirtualPoint pen{50, 60};
        drawGlyph(drawContextOf(state), pen, GlyphCode(code));
        EXPECT_EQ(pen, (VirtualPoint{50, 60})) << code;
    }
    EXPECT_TRUE(target.ops.empty());
}

TEST_F(GlyphFixture, ColourModeDrawsInTheClassColourAndRestores) {
    state.settings.colourMode = 1;
    target.setColour(0x000000);
    VirtualPoint pen{0, 0};
    for (int code : {65, 128, 150, 165}) drawGlyph(drawContextOf(state), pen, GlyphCode(code));
    for (const DrawOp& op : target.all(DrawOp::Line)) EXPECT_NE(op.colour, 0u);
    const auto colours = target.all(DrawOp::SetColour);
    ASSERT_EQ(colours.size(), 9u);  // the initial black, then class colour and restore for each
    EXPECT_EQ(colours[1].value, 0x800080);
    EXPECT_EQ(colours[3].value, 0x000080);
    EXPECT_EQ(colours[5].value, 0x800000);
    EXPECT_EQ(colours[7].value, 0x008000);
    EXPECT_EQ(target.colour(), 0u);
}

TEST_F(GlyphFixture, StrokeTextDrawsByteAfterByte) {
    drawStrokeText(drawContextOf(state), 10, 20, std::string("1-") + char(128));
    // "1" at 10, "-" at 17, the Sun symbol at 31.
    EXPECT_TRUE(target.hasLine(12, 37, 13, 38));
    EXPECT_TRUE(target.hasLine(21, 33, 31, 33));
    EXPECT_EQ(strokeTextWidth(std::string("1-") + char(128)), 7 + 14 + 14);
    EXPECT_EQ(strokeTextWidth(std::string("a") + char(96)), 10);
}

}  // namespace
}  // namespace velmaroon

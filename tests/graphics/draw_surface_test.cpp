// The virtual page: the integer mapping onto device units and the grid-line colour.
#include <gtest/gtest.h>

#include "graphics/draw_surface.h"
#include "view_inputs/view_inputs.h"
#include "support/recording_target.h"
#include "base/draw_target.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

TEST(VirtualPage, MapsWithTruncatingIntegerArithmetic) {
    struct Case {
        int originX, originY, toolbar, scale;
        VirtualPoint p;
        DevicePoint expected;
    };
    const Case cases[] = {
        {0, 0, 60, 20, {320, 260}, {700, 520}},
        {0, 0, 60, 10, {0, 0}, {60, 0}},
        {7, 3, 60, 15, {719, 599}, {7 + 60 + 1078, 3 + 898}},  // 10785 / 10 and 8985 / 10 truncate
        {0, 0, 0, 15, {-7, -7}, {-10, -10}},                   // -105 / 10 truncates toward zero
        {0, 0, 0, 13, {1, 1}, {1, 1}},
        {0, 0, 0, 1000, {400, 0}, {-25536, 0}},  // 40000 taken as a 16-bit value
    };
    for (const Case& c : cases) {
        AppState state;
        state.page.originX = c.originX, state.page.originY = c.originY, state.page.toolbarWidth = c.toolbar,
        state.page.scaleTenths = c.scale;
        EXPECT_EQ(toDevice(drawContextOf(state), c.p), c.expected) << c.p.x << "," << c.p.y << " at scale " << c.scale;
    }
    AppState state;
    state.page.scaleTenths = 15;
    state.page.toolbarWidth = 60;
    EXPECT_EQ(toDeviceRadius(drawContextOf(state), 250), 375);  // no offset for a radius
    EXPECT_EQ(toDeviceRadius(drawContextOf(state), 125), 187);
}

TEST(VirtualPage, GridLinesUseTheGridColourOnlyInColourMode) {
    for (int mode : {1, 0}) {
        RecordingTarget target;
        target.setColour(0x123456);
        target.clear();
        AppState state;
        state.drawSurface = &target;
        state.page.scaleTenths = 10;
        state.page.toolbarWidth = 0;
        state.settings.colourMode = std::int16_t(mode);
        drawGridLine(drawContextOf(state), {20, 33}, {630, 33});
        const auto lines = target.all(DrawOp::Line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(target.hasLine(20, 33, 630, 33));
        EXPECT_EQ(lines[0].colour, mode ? gridColour : 0x123456u);
        EXPECT_EQ(target.colour(), 0x123456u) << "the colour is restored";
    }
}

TEST(VirtualPage, ColourClasses) {
    EXPECT_EQ(glyphColour('A'), 0x800080u);
    EXPECT_EQ(glyphColour(127), 0x800080u);
    EXPECT_EQ(glyphColour(128), 0x000080u);
    EXPECT_EQ(glyphColour(149), 0x000080u);
    EXPECT_EQ(glyphColour(150), 0x800000u);
    EXPECT_EQ(glyphColour(164), 0x800000u);
    EXPECT_EQ(glyphColour(165), 0x008000u);
    const std::uint32_t byType[] = {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0xB05A00,
                                    0x008A00, 0x008A00, 0xD00000, 0xD00000};
    for (int t = 0; t <= 8; ++t) EXPECT_EQ(aspectLineColour(t), byType[t]) << "line type " << t;
}

TEST(VirtualPage, NoSurfaceDrawsNothing) {
    AppState state;
    state.page.scaleTenths = 10;
    drawLine(drawContextOf(state), {0, 0}, {10, 10});
    drawGridLine(drawContextOf(state), {0, 0}, {10, 10});
    SUCCEED();
}

}  // namespace
}  // namespace velmaroon
